/*
 * Puts crates on a small board and checks which moves the board allows, how an accepted move plays
 * out over time, and how a crate answers questions about its grab points. A move takes effect in
 * two stages: the cell changes hands inside TryMove, and the crate then glides there over the
 * following frames. Each test builds the board and its crates first and steps a frame so that they
 * settle on their cells. Only then are moves tried or positions read.
 */
#include "player/traversal/push_pull_box.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/runtime/time.h"
#include "push_pull_world.h"

namespace push_pull_test {
namespace {

// ---- Moves on a 3 x 3 board ---------------------------------------------------------------------

struct MoveCase {
    // The name also serves as the test's suffix, so it has to be unique and made of letters,
    // digits or underscores.
    const char* name;
    Vector2Int crate;                // the crate asked to move
    std::vector<Vector2Int> others;  // crates standing around it
    Vector2Int direction;
    MoveType type;
    // One flag covers four checks: the answer of CanMove, the answer of TryMove, whether the
    // coordinates change and whether a glide begins.
    bool allowed;
    friend void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }
};

class CanMoveTest : public PushPullWorld, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(CanMoveTest, TheBoardAndItsCratesDecide) {
    const MoveCase& c = GetParam();
    Board({3, 3});
    PushPullBox* crate = CrateAt("Crate", c.crate);
    for (size_t i = 0; i < c.others.size(); ++i) CrateAt("Other " + std::to_string(i), c.others[i]);
    StepFrames(1);

    // CanMove has to be asked first, because a successful TryMove changes the crate's cell and
    // starts the glide.
    EXPECT_EQ(crate->CanMove(c.direction, c.type, true), c.allowed);
    EXPECT_EQ(crate->TryMove(c.direction, c.type), c.allowed);
    EXPECT_EQ(crate->currentCoords(), c.allowed ? c.crate + c.direction : c.crate);
    EXPECT_EQ(crate->moving(), c.allowed);  // a refused move changes nothing
}

// A pull needs two free cells in its direction, a push only one. Pulling from (2, 1) by (-1, 0)
// brings the crate to (1, 1) and the actor to (0, 1), so a crate standing there forbids it, while
// the same push is allowed. The actor's cell may lie off the board, but the crate's may not.
const MoveCase kMoveCases[] = {
    {"PushOffTheRightEdge", {2, 1}, {}, {1, 0}, MoveType::Push, false},
    {"PushBackAcross", {2, 1}, {}, {-1, 0}, MoveType::Push, true},
    {"PushOntoACrate", {2, 1}, {{1, 1}}, {-1, 0}, MoveType::Push, false},
    {"PushOffTheTop", {1, 2}, {}, {0, 1}, MoveType::Push, false},
    {"PushOffTheBottom", {1, 0}, {}, {0, -1}, MoveType::Push, false},
    {"PushDownTheBoard", {1, 2}, {{1, 0}}, {0, -1}, MoveType::Push, true},
    {"PullIntoTheActorsFreeCell", {1, 1}, {}, {-1, 0}, MoveType::Pull, true},  // he backs off the board
    {"PullOntoACrate", {1, 1}, {{0, 1}}, {-1, 0}, MoveType::Pull, false},
    {"PullWithACrateBehindTheActor", {2, 1}, {{0, 1}}, {-1, 0}, MoveType::Pull, false},
    {"PushWithACrateBeyondTheTarget", {2, 1}, {{0, 1}}, {-1, 0}, MoveType::Push, true},
    {"NoDirection", {1, 1}, {}, {0, 0}, MoveType::Push, false},
};

INSTANTIATE_TEST_SUITE_P(Moves, CanMoveTest, ::testing::ValuesIn(kMoveCases),
                         [](const ::testing::TestParamInfo<MoveCase>& info) {
                             return std::string(info.param.name);
                         });

class PushPullBoxTest : public PushPullWorld {
protected:
    // Reads the first mesh renderer found on the crate or below it, which stands for the whole
    // crate in these tests.
    static engine::Color ColorOf(PushPullBox* crate) {
        return crate->gameObject().GetComponentInChildren<engine::MeshRenderer>()->material()->GetColor(
            "_Color");
    }
};

// The move lasts half a second and the timer runs from 0 to 1, so it gains 0.04 in each frame of
// 0.02 seconds. Twelve frames make 0.48, and cells are 2 apart, so the crate is at x = 0.96.
// Thirteen more frames complete the 25.
TEST_F(PushPullBoxTest, AMoveTakesItsCellAtOnceAndGlidesThereOverTheMoveLength) {
    Board({3, 3});
    PushPullBox* crate = CrateAt("Crate", {0, 1}, 0.5f);
    PushPullBox* above = CrateAt("Above", {1, 2});
    StepFrames(1);

    ASSERT_TRUE(crate->TryMove({1, 0}, MoveType::Push));
    EXPECT_EQ(grid->BoxAtCoords(1, 1), crate);
    EXPECT_EQ(grid->BoxAtCoords(0, 1), nullptr);
    EXPECT_EQ(crate->previousCoords(), Vector2Int(0, 1));
    EXPECT_FALSE(crate->TryMove({1, 0}, MoveType::Push));  // still gliding
    // With false as the last argument the running glide does not count against the move. Only the
    // cells decide, and (2, 1) is free.
    EXPECT_TRUE(crate->CanMove({1, 0}, MoveType::Push, false));
    EXPECT_FALSE(above->TryMove({0, -1}, MoveType::Push));  // (1, 1) is taken from the move's start

    StepSeconds(0.24f);  // 12 frames of a 25-frame move, on the board's linear curve
    EXPECT_NEAR(crate->moveTimer(), 0.48f, 1e-4f);
    EXPECT_NEAR(crate->transform().position().x, 2 * 0.48f, 1e-3f);
    engine::Time::SetTimeScale(0);
    // Frames still run at time scale zero, so this tells a timer driven by game time from one that
    // counts frames.
    StepFrames(10);
    EXPECT_NEAR(crate->moveTimer(), 0.48f, 1e-4f);  // game time stopped: so does the glide
    engine::Time::SetTimeScale(1);
    StepFrames(13);
    EXPECT_FALSE(crate->moving());
    EXPECT_NEAR(crate->transform().position().x, 2, 1e-4f);
    StepSeconds(5);                                                   // two timer units a second
    EXPECT_NEAR(crate->moveTimer(), PushPullBox::kRestTimer, 1e-4f);  // capped
    EXPECT_TRUE(crate->TryMove({1, 0}, MoveType::Push));
}

// Progress is elapsed time over length, and the length here is zero. The crate must still land on
// (0, 2), at z = 4, and the timer must stay a real number, or later moves would compare against
// NaN.
TEST_F(PushPullBoxTest, AMoveOfNoLengthIsOverInItsFirstFrame) {
    Board({3, 3});
    PushPullBox* crate = CrateAt("Crate", {0, 1}, 0);
    StepFrames(1);
    ASSERT_TRUE(crate->TryMove({0, 1}, MoveType::Push));
    StepFrames(1);
    EXPECT_FALSE(crate->moving());
    EXPECT_NEAR(crate->transform().position().z, 4, 1e-4f);
    EXPECT_FALSE(std::isnan(crate->moveTimer()));
}

// At half a second the timer is at 0.5 and the curve has already reached 1, so the crate stands on
// the far cell and yet still counts as moving. The timer ends a move, not the position.
TEST_F(PushPullBoxTest, TheMotionCurveShapesTheGlide) {
    Board({3, 3});
    grid->SetBoxMotionCurve(engine::AnimationCurve::Linear(0, 0, 0.5f, 1));  // there in half the move
    PushPullBox* crate = CrateAt("Crate", {0, 0}, 1);
    StepFrames(1);
    crate->TryMove({1, 0}, MoveType::Push);
    StepSeconds(0.5f);
    EXPECT_TRUE(crate->moving());
    EXPECT_NEAR(crate->transform().position().x, 2, 1e-3f);  // clamped at the far cell
}

// The request has to be repeated for every frame in which the crate should be see-through. Without
// a new one, the next frame puts the alpha back from 0.5 to 1.
TEST_F(PushPullBoxTest, TransparencyAskedForLastsOneFrame) {
    Board({3, 3});
    PushPullBox* crate = CrateAt("Crate", {1, 1});
    StepFrames(1);
    EXPECT_EQ(ColorOf(crate), engine::Color(1, 1, 1, 1));
    crate->SetTransparent();
    StepFrames(1);
    EXPECT_EQ(ColorOf(crate), engine::Color(1, 1, 1, 0.5f));
    StepFrames(1);
    EXPECT_EQ(ColorOf(crate), engine::Color(1, 1, 1, 1));

    auto* renderer = crate->gameObject().GetComponentInChildren<engine::MeshRenderer>();
    crate->SetTransparent();
    StepFrames(1);
    renderer->SetEnabled(false);  // a disabled part keeps what it had
    StepFrames(1);
    EXPECT_EQ(ColorOf(crate), engine::Color(1, 1, 1, 0.5f));
}

// Many parts on one crate give many draws from a single start. The seed makes the draws
// repeatable, and the renderers have to be handed over before the first frame, in which they are
// turned.
TEST_F(PushPullBoxTest, ARandomTurnIsAQuarterTurnWithTheEndTurnsHalfAsLikely) {
    engine::Random::Seed(7);
    Board({3, 3});
    PushPullBox* crate = CrateAt("Crate", {1, 1});
    std::vector<engine::Ref<engine::Renderer>> renderers;
    for (int i = 0; i < 600; ++i) {
        engine::GameObject* part = engine::GameObject::Create("Part");
        part->transform().SetParent(&crate->transform(), false);
        renderers.emplace_back(part->AddComponent<engine::MeshRenderer>());
    }
    crate->SetRenderers(renderers);
    crate->SetRandomizeRotation(true);
    StepFrames(1);

    // These are the shares of a uniform number from 0 to 3 rounded to a whole one: 0 and 3 each
    // collect half an interval, 1 and 2 a full one. Of 600 parts that is 100, 200, 200 and 100.
    // The margins are close to four standard deviations, which are about 9 and 12.
    int counts[4] = {};
    for (const engine::Ref<engine::Renderer>& renderer : renderers) {
        const float yaw = renderer->transform().localEulerAngles().y;
        const float quarter = std::round(yaw / 90);
        ASSERT_NEAR(yaw, quarter * 90, 1e-2f);
        // A yaw read as just under 360 rounds to 4, and the remainder counts it as no turn.
        ++counts[static_cast<int>(quarter) % 4];
    }
    // Expected 100, 200, 200, 100.
    EXPECT_NEAR(counts[0], 100, 35);
    EXPECT_NEAR(counts[1], 200, 45);
    EXPECT_NEAR(counts[2], 200, 45);
    EXPECT_NEAR(counts[3], 100, 35);
}

// ---- Grab points --------------------------------------------------------------------------------

TEST_F(PushPullBoxTest, AGrabPointNeedsRoomBehindItAndALineOfSight) {
    // The faces lie 0.95 from the crate's centre, so a hero at 1.95 stands one metre off. The
    // neighbour on (0, 1) fills the space at the -x face and leaves the other two free.
    Board({4, 3});
    PushPullBox* crate = CrateAt("Crate", {1, 1});
    CrateAt("Neighbour", {0, 1});
    StepFrames(1);
    const Vector3 at = crate->transform().position();

    // From one metre outside each face.
    EXPECT_TRUE(crate->CanGrabPoint(GrabPoint(crate, kPlusZ), at + Vector3(0, 0, 1.95f)));
    EXPECT_TRUE(crate->CanGrabPoint(GrabPoint(crate, kPlusX), at + Vector3(1.95f, 0, 0)));
    EXPECT_FALSE(
        crate->CanGrabPoint(GrabPoint(crate, kMinusX), at + Vector3(-1.95f, 0, 0)));  // the neighbour
    // From the far side the crate itself is in the way.
    EXPECT_FALSE(crate->CanGrabPoint(GrabPoint(crate, kPlusZ), at + Vector3(0, 0, -1.95f)));

    // This wall spans 1.0 to 1.2 from the centre and so takes the room at the face itself. The
    // next one spans 1.55 to 1.65, leaving the face clear, and only the line of sight can find it.
    Wall(at + Vector3(1.1f, 1, 0), {0.2f, 2, 4});  // right behind the +x face
    EXPECT_FALSE(crate->CanGrabPoint(GrabPoint(crate, kPlusX), at + Vector3(1.95f, 0, 0)));
    Wall(at + Vector3(0, 1, 1.6f), {4, 2, 0.1f});  // between the hero and the +z face, beyond the ray
    EXPECT_FALSE(crate->CanGrabPoint(GrabPoint(crate, kPlusZ), at + Vector3(0, 0, 1.95f)));
}

// ---- Push directions ----------------------------------------------------------------------------

struct DirectionCase {
    const char* name;
    float boardYaw;
    int face;
    Vector3 stick;  // in the board's space; turned into the world for the call
    Vector2Int expected;
    friend void PrintTo(const DirectionCase& c, std::ostream* os) { *os << c.name; }
};

class PushDirectionTest : public PushPullWorld, public ::testing::WithParamInterface<DirectionCase> {};

// The stick is given in board space and turned into the world before the call, so the expected
// direction stays the same however the board is turned.
TEST_P(PushDirectionTest, OnlyTheHeldFacesAxisMovesTheCrate) {
    const DirectionCase& c = GetParam();
    Board({3, 3}, {3, 0, -2}, c.boardYaw);
    PushPullBox* crate = CrateAt("Crate", {1, 1});
    StepFrames(1);
    const Vector3 world = grid->transform().TransformDirection(c.stick);
    EXPECT_EQ(crate->WorldDirectionToPushDirection(world, GrabPoint(crate, c.face)), c.expected);
}

// The stronger horizontal axis decides. With 0.8 toward the crate and 0.6 along the face it moves;
// with the two swapped it stays, although 0.6 alone would round to 1. Leading is not enough
// either: 0.3 beside a steep 2 upward gives no move.
const DirectionCase kDirectionCases[] = {
    {"TowardTheCrate", 0, kMinusX, {1, 0, 0}, {1, 0}},
    {"AwayFromTheCrate", 0, kMinusX, {-1, 0, 0}, {-1, 0}},
    {"AlongTheHeldFace", 0, kMinusX, {0, 0, 1}, {0, 0}},
    {"MostlyToward", 0, kMinusX, {0.8f, 0, 0.6f}, {1, 0}},
    {"MostlyAlong", 0, kMinusX, {0.6f, 0, 0.8f}, {0, 0}},
    {"SteepRoundsToNothing", 0, kMinusX, {0.3f, 2, 0}, {0, 0}},
    {"OtherAxisToward", 0, kPlusZ, {0, 0, -1}, {0, -1}},
    {"OtherAxisAlong", 0, kPlusZ, {1, 0, 0}, {0, 0}},
    {"TurnedBoardToward", 90, kMinusX, {1, 0, 0}, {1, 0}},
    {"TurnedBoardAway", 135, kPlusZ, {0, 0, 1}, {0, 1}},
};

INSTANTIATE_TEST_SUITE_P(Sticks, PushDirectionTest, ::testing::ValuesIn(kDirectionCases),
                         [](const ::testing::TestParamInfo<DirectionCase>& info) {
                             return std::string(info.param.name);
                         });

// The direction points outward from the crate to the held face, so it is the opposite of a push:
// holding the -x face gives (-1, 0), and pushing there moves the crate by (1, 0). The board's
// quarter turn must not show in the result.
TEST_F(PushPullBoxTest, AGrabPointsGridDirectionIsItsFaceOnTheBoard) {
    Board({3, 3}, {0, 0, 0}, 90);
    PushPullBox* crate = CrateAt("Crate", {1, 1});
    StepFrames(1);
    EXPECT_EQ(crate->GrabPointToGridDirection(GrabPoint(crate, kMinusX)), Vector2Int(-1, 0));
    EXPECT_EQ(crate->GrabPointToGridDirection(GrabPoint(crate, kPlusX)), Vector2Int(1, 0));
    EXPECT_EQ(crate->GrabPointToGridDirection(GrabPoint(crate, kMinusZ)), Vector2Int(0, -1));
    EXPECT_EQ(crate->GrabPointToGridDirection(GrabPoint(crate, kPlusZ)), Vector2Int(0, 1));
}

}  // namespace
}  // namespace push_pull_test
