/*
 * Tests the rail grind in a simulated world: how he gets onto a rail, how fast he rides, what
 * takes him off, and what remains afterwards. Tests lay their rails first, then build the
 * character, step fixed frames until he grinds, and read state off the grind, the mover's request
 * groups and event recorders. The fixture keeps raw pointers to his components, which the helpers
 * and tests share, so nothing on him may be touched before he is built. Parameterised suites
 * derive from the same fixture and vary facing, carried speed, scale, rail shape or the way the
 * ride ends.
 */
#include "player/traversal/actor_rail_grind.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "combat/damage/actor_health_and_death.h"
#include "combat/damage/damage_info.h"
#include "engine/scene/path_component.h"
#include "engine/scene/transform.h"
#include "forms/abilities/actor_super_speed.h"
#include "player/actor/actor_teleport.h"
#include "player/camera/actor_camera2.h"
#include "player/camera/camera_source.h"
#include "player/input/actor_input.h"
#include "player/input/input_system_character.h"
#include "player/movement/character_world.h"
#include "player/movement/gravity_freeze.h"
#include "player/movement/movement_source.h"
#include "player/movement/rotation_source.h"
#include "player/traversal/grind_rail.h"
#include "player/traversal/trigger_object_grinding.h"
#include "story/interaction/actor_button_prompt.h"
#include "story/interaction/button_prompt.h"
#include "story/missions/missions.h"
#include "support/event_recorder.h"
#include "support/printers.h"

namespace {

using engine::Vector3;
using veyran::testing::EventRecorder;
using veyran::testing::PrintTo;

// Build puts both limits on the grind, so the expected speeds below follow from these numbers
// rather than from its defaults: 10 at the start, 17.5 after a second, 20 at the cap.
constexpr float kMin = 10;  // m/s
constexpr float kMax = 20;  // m/s

// `count` vertices evenly from `from` to `to`.
std::vector<Vector3> Line(const Vector3& from, const Vector3& to, int count) {
    // Both ends are included, so `count` must be at least 2: the step divides by count - 1. With
    // 61 vertices over 60 m they lie 1 m apart, and vertex 30 falls on the middle.
    std::vector<Vector3> vertices;
    for (int i = 0; i < count; ++i)
        vertices.push_back(from + (to - from) * (static_cast<float>(i) / (count - 1)));
    return vertices;
}

// False for a NaN as well as for an infinity in one of the components.
bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The rails an event was raised with, in order.
std::vector<GrindRail*> Rails(const EventRecorder<GrindRail*>& raised) {
    // The recorder keeps wrapped arguments, so they are unwrapped here to compare with plain rail
    // pointers.
    std::vector<GrindRail*> rails;
    for (const auto& rail : raised.all()) rails.push_back(rail.Get());
    return rails;
}

// How a rail differs from a plain one; a test names the fields it changes and the rest keep these
// defaults.
struct RailOptions {
    bool closed = false;
    bool forced = false;
    // Uniform scale of the rail's object. It moves the vertices too: a rail given at height 2 lies
    // at height 4 with a scale of 2.
    float scale = 1;
};

// The speed form on a floor (top at 0) with his rail grind, input written by the tests, prompts, a
// teleport, a health and a super speed. Rails are vertex paths placed in the world as given.
class RailGrindTest : public movement_test::CharacterWorld {
protected:
    void SetUp() override { Floor(); }
    // Shutting the world down ends the grind, which still calls the tests' listeners.
    void TearDown() override { runtime.reset(); }

    // The returned pointer is not owned by the test: the component lives on an object of the world
    // and goes with it, or earlier if a test destroys that object.
    GrindRail* Rail(const std::string& name, std::vector<Vector3> vertices, const RailOptions& options = {}) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->transform().SetLocalScale({options.scale, options.scale, options.scale});
        object->AddComponent<engine::PathComponent>()->SetPath(
            engine::BezierPath::FromVertices(std::move(vertices), options.closed));
        auto* rail = object->AddComponent<GrindRail>();
        rail->SetForcedRail(options.forced);
        return rail;
    }
    // The standard rail: 60 m along x at a height of 2 m.
    GrindRail* LongRail(const RailOptions& options = {}) {
        // Since the line starts at x = -30 and he rides it unscaled, distance along it is x + 30:
        // above the origin he is at distance 30.
        return Rail("Rail", Line({-30, 2, 0}, {30, 2, 0}, 61), options);
    }

    // Facing `yaw` degrees (90: along +x).
    void Build(const Vector3& feet, float yaw = 90, bool cameraRig = false) {
        // MakeCharacter hands over the object so that the components can be added and listed as
        // his behaviours. `hero` itself is assigned when the call returns, which is why the facing
        // request is added to the mover after it and not inside.
        hero = MakeCharacter(feet, [&](engine::GameObject& object, std::vector<ActorBehaviour*>& list) {
            object.transform().SetEulerAngles({0, yaw, 0});
            const veyran::content::HeroInput sets = veyran::content::AddHeroInput(object, false);
            character = sets.character;
            prompts = object.AddComponent<Actor_ButtonPrompt>();
            teleport = object.AddComponent<Actor_Teleport>();
            health = object.AddComponent<Actor_HealthAndDeath>();
            superSpeed = object.AddComponent<Actor_SuperSpeed>();
            grind = object.AddComponent<Actor_RailGrind>();
            // The limits are set before the first step, so the very first landing already uses
            // them.
            grind->SetMinGrindSpeed(kMin);
            grind->SetMaxGrindSpeed(kMax);
            list.insert(list.end(), {sets.input, prompts, teleport, health, superSpeed, grind});
            // Off the rail nothing else turns him: he keeps the facing he was built with.
            facing = std::make_unique<RotationSource>(yaw, RotationPriorityLevel::UserInput, "Facing", 0);
            if (cameraRig) {
                // Without a rig there is nothing to hold camera requests, so tests that look at
                // the camera have to ask for one.
                rig = object.AddComponent<Actor_Camera2>();
                rig->SetYawRotator(engine::GameObject::Create("Yaw Rotator"));
                rig->SetCameraHolder(engine::GameObject::Create("Camera Holder"));
                list.push_back(rig);
            }
        });
        // The group is given a bare pointer while the fixture owns the request. TearDown shuts the
        // world down before the fixture's members are destroyed, so the pointer outlives its use.
        hero.mover->yawRotationGroup().AddRotationSource(facing.get());
    }
    // Builds him in the air just above the standard rail's middle and steps until he grinds.
    void MountLongRail(float yaw = 90, bool cameraRig = false, const RailOptions& options = {}) {
        // The rail has to exist before he is stepped, or he would simply fall to the floor.
        rail = LongRail(options);
        Build({0, 2.5f, 0}, yaw, cameraRig);
        // A failed assertion here leaves this helper, not the test that called it. The result must
        // be above 0, since StepUntil gives the number of frames it took.
        ASSERT_GT(StepUntil([&] { return grind->grinding(); }, 20), 0);
    }

    Vector3 Feet() const { return hero.object->transform().position(); }
    void PressJump() {
        // The button is down for exactly one fixed step. The release is written after that step,
        // so the next one sees it up and a second call makes a fresh press.
        character->jump.UpdateButton(true);
        StepFrames(1);
        character->jump.UpdateButton(false);
    }
    // Counts requests with this tag over movement, yaw and gravity together. A running grind holds
    // one in each group, so 3 means the body is fully taken over and 0 means nothing was left.
    size_t Tagged(const char* tag) const {
        size_t count = 0;
        for (const MovementSource* s : hero.mover->movementGroup().movementSources())
            count += s->tag() == tag;
        for (const RotationSource* s : hero.mover->yawRotationGroup().rotationSources())
            count += s->tag() == tag;
        for (const GravityFreeze* s : hero.mover->gravityFreezeGroup().gravityFreezes())
            count += s->tag() == tag;
        return count;
    }

    // The pointers below are null until Build has run; `rig` stays null unless a camera rig was
    // asked for, and `rail` is null until a test or MountLongRail lays one.
    movement_test::Character hero;
    InputSystem_Character* character = nullptr;
    Actor_ButtonPrompt* prompts = nullptr;
    Actor_Teleport* teleport = nullptr;
    Actor_HealthAndDeath* health = nullptr;
    Actor_SuperSpeed* superSpeed = nullptr;
    Actor_RailGrind* grind = nullptr;
    Actor_Camera2* rig = nullptr;
    GrindRail* rail = nullptr;
    std::unique_ptr<RotationSource> facing;
};

// ---- attaching --------------------------------------------------------------------------------------

TEST_F(RailGrindTest, OnTheGroundBesideARailHeSeesThePromptAndStaysOff) {
    rail = LongRail();
    // He stands 2 m below the rail and 0.4 m along it from the middle. The prompt is expected at
    // the rail's nearest point, straight above him, not at his own position.
    Build({0.4f, 0, 0});
    StepSeconds(0.5f);
    EXPECT_FALSE(grind->grinding());
    EXPECT_EQ(grind->hoverRail(), rail);
    ASSERT_NE(grind->railButtonPrompt(), nullptr);
    EXPECT_EQ(grind->railButtonPrompt()->tag(), "Grind Rail");
    EXPECT_EQ(grind->railButtonPrompt()->buttonID(), "Character.Jump");
    EXPECT_EQ(grind->railButtonPrompt()->priorityLevel(), ButtonPromptPriorityLevel::GrindRail);
    EXPECT_NEAR(glm::distance(grind->railButtonPrompt()->position(), Vector3(0.4f, 2, 0)), 0, 1e-3f);

    // Out of reach the prompt goes; back in reach it comes again.
    hero.object->transform().SetPosition({0, 0, 5});
    StepFrames(2);
    EXPECT_EQ(grind->railButtonPrompt(), nullptr);
    EXPECT_EQ(grind->hoverRail(), nullptr);
    hero.object->transform().SetPosition({0, 0, 0});
    StepFrames(2);
    EXPECT_NE(grind->railButtonPrompt(), nullptr);
    EXPECT_FALSE(grind->grinding());
}

TEST_F(RailGrindTest, InTheAirHeSnapsOntoTheRailAndBlendsOntoItOverAQuarterSecond) {
    rail = LongRail();
    // He starts 2.5 m above the rail, far enough that the blend onto it can be told apart from
    // already being there.
    Build({0, 4.5f, 0});
    // Both recorders have to listen before the first step, as the landing raises its events during
    // the stepping below.
    EventRecorder<GrindRail*> started(grind->grindStartedEvent());
    EventRecorder attached(rail->grindEvent());
    ASSERT_GT(StepUntil([&] { return grind->grinding(); }, 20), 0);
    EXPECT_EQ(Rails(started), std::vector<GrindRail*>{rail});
    EXPECT_EQ(attached.count(), 1u);
    EXPECT_TRUE(hero.actor->gates().Holds(GateState::GrindingRail));
    EXPECT_EQ(grind->railButtonPrompt(), nullptr) << "the prompt is for a rail he is not on";
    EXPECT_NEAR(grind->distanceAlongPath(), 30, 0.05f);

    StepFrames(1);  // the first step on the rail takes the body over
    ASSERT_NE(grind->movementSource(), nullptr);
    EXPECT_EQ(grind->movementSource()->priorityLevel(), MovementPriorityLevel::RailGrind);
    EXPECT_EQ(grind->movementSource()->motionType(), MovementSource::MotionType::Override);
    EXPECT_EQ(Tagged("Rail grind"), 3u) << "movement, yaw and gravity";
    EXPECT_NEAR(grind->rotationSource()->rotation(), 90, 1e-3f);
    EXPECT_GT(Feet().y, 2.5f) << "still blending from where he was";

    // Longer than the quarter second of the blend, so by now he must be exactly on the rail's
    // line. He still does not count as grounded there.
    StepSeconds(0.3f);
    EXPECT_NEAR(Feet().y, 2, 1e-3f);
    EXPECT_NEAR(Feet().z, 0, 1e-3f);
    EXPECT_FALSE(hero.mover->IsGrounded());
}

// One facing and the direction of travel it must lead to. The sign of the facing's part along the
// rail decides: yaw 30 has sin 30 = 0.5 along +x and goes forward, yaw 200 has about -0.34 and
// goes in reverse, and yaw 0 has none, which goes in reverse too.
struct DirectionCase {
    const char* name;
    float yaw;        // his facing as he lands
    bool reverse;     // against the path
    float travelYaw;  // the yaw request's
};

class RailGrindDirectionTest : public RailGrindTest, public ::testing::WithParamInterface<DirectionCase> {};

TEST_P(RailGrindDirectionTest, HeRidesTheWayHeFaces) {
    MountLongRail(GetParam().yaw);
    EXPECT_EQ(grind->grindingInReverse(), GetParam().reverse);
    // Reverse is carried in the sign of the speed, so the distance along the path falls while he
    // rides that way.
    EXPECT_EQ(grind->currentGrindSpeed() < 0, GetParam().reverse);
    const float start = grind->distanceAlongPath();
    StepSeconds(0.5f);
    const float travelled = grind->distanceAlongPath() - start;
    // Half a second from 10 m/s, gaining 7.5 m/s per second, covers about 5.9 m; 4 is a loose
    // lower bound that still rules out standing still.
    EXPECT_GT(std::fabs(travelled), 4.0f);
    EXPECT_EQ(travelled < 0, GetParam().reverse);
    // He landed at x = 0, so the sign of x alone tells which way he went in the world.
    EXPECT_EQ(Feet().x < 0, GetParam().reverse);
    EXPECT_NEAR(grind->rotationSource()->rotation(), GetParam().travelYaw, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Facings, RailGrindDirectionTest,
                         ::testing::Values(DirectionCase{"AlongThePath", 90, false, 90},
                                           DirectionCase{"HalfTurnedAlongIt", 30, false, 90},
                                           DirectionCase{"AgainstThePath", 270, true, 270},
                                           DirectionCase{"HalfTurnedAgainstIt", 200, true, 270},
                                           DirectionCase{"SquareOnCountsAsAgainst", 0, true, 270}),
                         veyran::testing::CaseName());

// ---- speed ----------------------------------------------------------------------------------------

TEST_F(RailGrindTest, TheGrindSpeedOnlyGrowsTowardTheMaximum) {
    MountLongRail();
    EXPECT_NEAR(grind->currentGrindSpeed(), kMin, 1e-4f);
    StepSeconds(1);
    // At this pace the 10 m/s up to the maximum take 10 / 7.5 = 1.33 s, so the next check, at two
    // seconds, is already at the cap and the last one shows that it holds.
    EXPECT_NEAR(grind->currentGrindSpeed(), kMin + 7.5f, 0.01f);
    StepSeconds(1);
    EXPECT_NEAR(grind->currentGrindSpeed(), kMax, 1e-4f);
    StepSeconds(0.5f);
    EXPECT_NEAR(grind->currentGrindSpeed(), kMax, 1e-4f);
}

// The landing takes the larger of 10 and the carried speed. Carrying 14 starts him at 14, and a
// second later 21.5 is cut to 20; carrying 30 is neither cut to the maximum nor raised further.
struct CarriedCase {
    const char* name;
    float carried;  // m/s along the rail as he lands
    float start;    // the grind speed he starts at
    float after;    // ... and has a second later
};

class RailGrindCarriedTest : public RailGrindTest, public ::testing::WithParamInterface<CarriedCase> {};

TEST_P(RailGrindCarriedTest, HeStartsAtTheLargerOfTheMinimumAndTheSpeedHeCarried) {
    rail = LongRail();
    Build({0, 2.5f, 0});
    // A push along the rail and across it: only the part along it counts.
    MovementSource push({GetParam().carried, 0, 3}, nullptr, MovementPriorityLevel::Wind,
                        MovementSource::MotionType::Additive, "Push");
    // With 3 m/s across, the whole speed for a carried 14 would be 14.32, so the tolerance of 1e-3
    // below tells the part along the rail from the full length.
    hero.mover->movementGroup().AddMovementSource(&push);
    ASSERT_GT(StepUntil([&] { return grind->grinding(); }, 20), 0);
    // The push ends once he has landed, so the speed a second later comes from the grind alone.
    push.Destroy();
    EXPECT_NEAR(grind->currentGrindSpeed(), GetParam().start, 1e-3f);
    StepSeconds(1);
    EXPECT_NEAR(grind->currentGrindSpeed(), GetParam().after, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, RailGrindCarriedTest,
                         ::testing::Values(CarriedCase{"SlowerThanTheMinimum", 4, kMin, kMin + 7.5f},
                                           CarriedCase{"BetweenTheLimits", 14, 14, kMax},
                                           CarriedCase{"PastTheMaximumStays", 30, 30, 30}),
                         veyran::testing::CaseName());

// What one frame should advance him. Scale 2 gives half the distance in path units, which the
// scale doubles again in the world, so the factor is 0.5 but his world speed is unchanged; the
// first super speed tier multiplies by 1.45 in both.
struct RateCase {
    const char* name;
    bool superSpeed;  // ability 1 held from the start: the first tier once on the rail
    float scale;      // of the rail object
    float factor;     // path units per metre of grind speed
};

class RailGrindRateTest : public RailGrindTest, public ::testing::WithParamInterface<RateCase> {};

// A rail scaled by 2 is crossed at half the rate in its own units, so he moves at the grind speed
// in the world; super speed's first tier alone speeds him up.
TEST_P(RailGrindRateTest, TheDistanceAdvancesByTheGrindSpeedOverTheScale) {
    rail = Rail("Rail", Line({-30, 2, 0}, {30, 2, 0}, 61), {.scale = GetParam().scale});
    // Half a metre above the rail as scaled: 2.5 m for scale 1 and 4.5 m for scale 2.
    Build({0, 2 * GetParam().scale + 0.5f, 0});
    if (GetParam().superSpeed) {
        character->alienAbility1.UpdateButton(true);
        StepFrames(1);
        character->alienAbility1.UpdateButton(true);  // held on, past its down edge
    }
    ASSERT_GT(StepUntil([&] { return grind->grinding(); }, 20), 0);
    StepSeconds(0.5f);  // on the rail
    // Makes sure the case really tests what it says, as a tier that never came on would make the
    // factor meaningless.
    ASSERT_EQ(superSpeed->superSpeedState() == Actor_SuperSpeed::SuperSpeedState::Tier1,
              GetParam().superSpeed);
    const float before = grind->distanceAlongPath();
    const float x = Feet().x;
    StepFrames(1);
    // Read after the step: the speed still grows from frame to frame, and the distance is advanced
    // with the grown value.
    const float speed = grind->currentGrindSpeed();
    EXPECT_NEAR(grind->distanceAlongPath() - before, kFrame * speed * GetParam().factor, 1e-4f);
    EXPECT_NEAR(Feet().x - x, kFrame * speed * GetParam().factor * GetParam().scale, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Rates, RailGrindRateTest,
                         ::testing::Values(RateCase{"Plain", false, 1, 1},
                                           RateCase{"ScaledByTwo", false, 2, 0.5f},
                                           RateCase{"SuperSpeedFirstTier", true, 1, 1.45f}),
                         veyran::testing::CaseName());

// ---- leaving ------------------------------------------------------------------------------------------

class RailGrindEndTest : public RailGrindTest, public ::testing::WithParamInterface<DirectionCase> {};

// He starts in the middle of a 6 m rail, so either end is 3 m away. In reverse the end is at
// distance 0, which must count as an end just like the full length.
TEST_P(RailGrindEndTest, AtTheEndOfAnOpenRailHeIsLaunched) {
    rail = Rail("Short", Line({-3, 2, 0}, {3, 2, 0}, 7));
    Build({0, 2.5f, 0}, GetParam().yaw);
    EventRecorder<GrindRail*> ended(grind->grindEndedEvent());
    ASSERT_GT(StepUntil([&] { return grind->grinding(); }, 20), 0);
    ASSERT_GT(StepUntil([&] { return !grind->grinding(); }, 100), 0);
    EXPECT_EQ(Rails(ended), std::vector<GrindRail*>{rail});
    // A positive fall speed points upward: the end of the rail throws him up at 6 m/s, half of
    // what the jump button gives.
    EXPECT_NEAR(hero.controller->fallSpeed(), 6, 1e-3f);
    EXPECT_NEAR(Feet().x, GetParam().reverse ? -3 : 3, 0.3f);
    // The distance is cleared on leaving. The forward case proves it, since he leaves at about 6
    // there.
    EXPECT_EQ(grind->distanceAlongPath(), 0);
}

INSTANTIATE_TEST_SUITE_P(Ends, RailGrindEndTest,
                         ::testing::Values(DirectionCase{"Forward", 90, false, 90},
                                           DirectionCase{"InReverseAtDistanceZero", 270, true, 270}),
                         veyran::testing::CaseName());

TEST_F(RailGrindTest, AClosedRailIsNeverLeftAtItsEnd) {
    // A 4 m square, 16 m round: ridden for well over its length, both ways.
    rail = Rail("Loop", {{-2, 2, -2}, {2, 2, -2}, {2, 2, 2}, {-2, 2, 2}}, {.closed = true});
    // He lands halfway along the first side, at distance 2 and facing along it, so he passes the
    // closing point after 14 m. The distance has to wrap there and stay between 0 and 16.
    Build({0, 2.5f, -2});
    ASSERT_GT(StepUntil([&] { return grind->grinding(); }, 20), 0);
    for (int i = 0; i < 150; ++i) {
        StepFrames(1);
        ASSERT_TRUE(grind->grinding()) << "frame " << i;
        ASSERT_GE(grind->distanceAlongPath(), 0);
        ASSERT_LE(grind->distanceAlongPath(), 16 + 1e-3f);
    }
}

TEST_F(RailGrindTest, TheJumpButtonLeavesTheRailOnlyAfterAMoment) {
    MountLongRail();
    EventRecorder<GrindRail*> ended(grind->grindEndedEvent());
    // The delay must fall between the two presses, the first about 0.2 s into the ride and the
    // second a little over 0.5 s.
    StepSeconds(0.2f);
    PressJump();
    EXPECT_TRUE(grind->grinding()) << "too soon";

    StepSeconds(0.3f);
    // Taken while he still rides, to compare with the movement left after the jump.
    const Vector3 direction = grind->railDirection();
    PressJump();
    const float speed = grind->currentGrindSpeed();
    EXPECT_FALSE(grind->grinding());
    EXPECT_EQ(ended.count(), 1u);
    EXPECT_FALSE(hero.actor->gates().Holds(GateState::GrindingRail));
    EXPECT_NEAR(hero.controller->fallSpeed(), 12, 1e-3f);
    // The rail's velocity is kept until the next fixed step takes the request away.
    ASSERT_NE(grind->movementSource(), nullptr);
    EXPECT_NEAR(glm::distance(grind->movementSource()->movement(), direction * speed), 0, 1e-3f);
    // Gravity must come back at once so that the upward 12 m/s can act, although the movement
    // request stays for one more step.
    EXPECT_EQ(grind->gravityFreeze(), nullptr);
    StepFrames(1);
    EXPECT_EQ(Tagged("Rail grind"), 0u);
    EXPECT_GT(Feet().y, 2.1f);
}

TEST_F(RailGrindTest, AForcedRailIgnoresTheJumpButtonButNotAJumpOfTheBody) {
    MountLongRail(90, false, {.forced = true});
    // Both presses come later than the delay after which an ordinary rail lets go, so it is the
    // forced rail that holds him.
    StepSeconds(0.6f);
    PressJump();
    EXPECT_TRUE(grind->grinding());
    StepSeconds(0.6f);
    PressJump();
    EXPECT_TRUE(grind->grinding());
    hero.mover->Jump(5);  // any jump of the controller (a bounce, a script) takes him off
    // No step lies between the jump and this check: the grind ends inside the call to Jump.
    EXPECT_FALSE(grind->grinding());
}

// While hovering in place (his own gravity freeze) he stays within reach of the rail he left.
TEST_F(RailGrindTest, TheRailsJustLeftCountAgainOnlyAfterThreeQuartersOfASecond) {
    GrindRail* near = LongRail();
    GrindRail* beside = Rail("Beside", Line({-30, 2, 1.5f}, {30, 2, 1.5f}, 61));
    Build({0, 2.5f, 0});
    GravityFreeze hover("Hover");
    // Without this he would drop away while no rail accepts him, and the wait measured below could
    // not end on a rail.
    hero.mover->gravityFreezeGroup().AddGravityFreeze(&hover);
    ASSERT_GT(StepUntil([&] { return grind->grinding(); }, 20), 0);
    // He is 0.5 m from this rail and about 1.58 m from the one beside it, so it takes him first.
    ASSERT_EQ(grind->currentRail(), near);
    StepSeconds(0.3f);

    grind->Dismount();  // the rail left goes out of the search: the one beside takes him
    StepFrames(1);
    EXPECT_EQ(grind->currentRail(), beside);
    StepSeconds(0.3f);
    grind->Dismount();  // both rails are the last two now
    const int frames = StepUntil([&] { return grind->grinding(); }, 100);
    // The wait is counted in whole steps, hence slightly over 0.75 s and the tolerance.
    EXPECT_NEAR(frames * kFrame, 0.76f, 0.03f);
    EXPECT_EQ(grind->currentRail(), beside) << "the nearer of the two";
}

TEST_F(RailGrindTest, LandingOnASecondRailWithoutTouchingGroundKeepsTheGrindSpeed) {
    // At 4.6 m it is 2.1 m above his start, while the standard rail is 0.5 m below it, so the
    // lower one takes him first and the jump then carries him up to this one.
    GrindRail* above = Rail("Above", Line({-30, 4.6f, 0}, {30, 4.6f, 0}, 61));
    MountLongRail();
    ASSERT_EQ(grind->currentRail(), rail);
    StepSeconds(0.6f);
    const float speed = grind->currentGrindSpeed();
    // After 0.6 s he is near 14.5 m/s, so dropping back to the minimum of 10 would be far outside
    // the 0.2 tolerance at the end.
    ASSERT_GT(speed, kMin + 3);
    PressJump();
    ASSERT_GT(StepUntil([&] { return grind->grinding(); }, 20), 0);
    EXPECT_EQ(grind->currentRail(), above);
    EXPECT_NEAR(grind->currentGrindSpeed(), speed, 0.2f);
}

TEST_F(RailGrindTest, TouchingTheGroundBringsTheGrindSpeedBackToTheMinimum) {
    rail = LongRail();
    Build({0, 0, 0});
    StepSeconds(0.2f);
    hero.mover->Jump(8);
    ASSERT_GT(StepUntil([&] { return grind->grinding(); }, 30), 0);
    StepSeconds(1);
    ASSERT_GT(grind->currentGrindSpeed(), kMin + 5);
    grind->Dismount();
    ASSERT_GT(StepUntil([&] { return hero.mover->IsGrounded(); }, 100), 0);
    StepFrames(1);
    EXPECT_FALSE(grind->grinding()) << "on the ground he stays off the rail he left";
    // Ten is not measured time; the ride ended much more recently. Being grounded puts the clock
    // there, which is past both the wait for the rail just left and the span in which speed is
    // kept.
    EXPECT_GE(grind->timeSinceGrinding(), 10) << "standing counts as long ago";
    EXPECT_LT(grind->timeSinceGrinding(), 10.1f);
    hero.mover->Jump(8);  // the rail just left counts again once he has touched ground
    ASSERT_GT(StepUntil([&] { return grind->grinding(); }, 30), 0);
    EXPECT_NEAR(grind->currentGrindSpeed(), kMin, 1e-3f);
}

// The detector's call: a volume on the rail fires for a rider, not for the same actor off the rail,
// and for an actor that cannot grind at all.
TEST_F(RailGrindTest, ARidersVolumeFiresOnlyForGrindingActorsAndThoseThatCannotGrind) {
    auto* volume = engine::GameObject::Create("Rail Volume")->AddComponent<TriggerObject_Grinding>();
    EventRecorder<TriggerObject*> fired(volume->triggerEvent());
    rail = LongRail();
    Build({0.4f, 0, 0});
    StepFrames(2);
    // He has a rail grind but is not on the rail, so the volume must stay silent.
    volume->Trigger(hero.actor);
    EXPECT_EQ(fired.count(), 0u);

    hero.mover->Jump(8);
    ASSERT_GT(StepUntil([&] { return grind->grinding(); }, 30), 0);
    volume->Trigger(hero.actor);
    EXPECT_EQ(fired.count(), 1u);

    // A bare actor without a rail grind component: the volume lets it through although it never
    // grinds.
    auto* walker = engine::GameObject::Create("Walker")->AddComponent<Actor>();
    volume->Trigger(walker);
    EXPECT_EQ(fired.count(), 2u);
}

// The farther rail comes first in the search, but only the nearer one, which he rides, is told of
// the landing (and told once, though several of its segments come nearer in turn).
TEST_F(RailGrindTest, OfTwoRailsInReachTheNearerWinsAndOnlyItsStartIsRaised) {
    // Laid before the nearer rail on purpose: the search then has to replace a candidate it
    // already holds. He is about 2.5 m from this one and 1.04 m from the other.
    GrindRail* far = Rail("Far", Line({-30, 2, 2.5f}, {30, 2, 2.5f}, 61));
    GrindRail* near = Rail("Near", Line({-30, 2, -1}, {30, 2, -1}, 61));
    Build({0, 2.3f, 0});
    EventRecorder<GrindRail*> started(grind->grindStartedEvent());
    EventRecorder farAttached(far->grindEvent());
    ASSERT_GT(StepUntil([&] { return grind->grinding(); }, 20), 0);
    EXPECT_EQ(grind->currentRail(), near);
    EXPECT_EQ(Rails(started), std::vector<GrindRail*>{near});
    EXPECT_EQ(farAttached.count(), 0u);
}

// Coincident vertices make a segment of no length; remapping onto it would divide by zero.
struct DegenerateCase {
    const char* name;
    std::vector<Vector3> vertices;
    // Chosen so that the closest point of the rail is the doubled vertex, which leads the search
    // straight to the segment of no length.
    Vector3 feet;
};

class RailGrindDegenerateTest : public RailGrindTest, public ::testing::WithParamInterface<DegenerateCase> {};

TEST_P(RailGrindDegenerateTest, ASegmentOfNoLengthNeverGivesANaN) {
    rail = Rail("Rail", GetParam().vertices);
    Build(GetParam().feet);
    bool attached = false;
    for (int i = 0; i < 60; ++i) {
        StepFrames(1);
        // Remembered over the frames because the ride may be over before the loop is: the rail of
        // 8 m is shorter than what 60 frames can cover, and the other has no length at all.
        attached = attached || grind->grinding();
        ASSERT_TRUE(std::isfinite(grind->distanceAlongPath())) << "frame " << i;
        ASSERT_TRUE(Finite(Feet())) << "frame " << i;
        ASSERT_TRUE(Finite(grind->railDirection())) << "frame " << i;
    }
    EXPECT_TRUE(attached);
}

INSTANTIATE_TEST_SUITE_P(
    Segments, RailGrindDegenerateTest,
    ::testing::Values(DegenerateCase{"AtTheStart", {{0, 2, 0}, {0, 2, 0}, {8, 2, 0}}, {-1, 2.3f, 0}},
                      DegenerateCase{"ARailOfOnePoint", {{0, 2, 0}, {0, 2, 0}}, {0, 2.3f, 0}}),
    veyran::testing::CaseName());

// ---- every ending leaves nothing behind ----------------------------------------------------------

struct EndingCase {
    const char* name;
    std::function<void(RailGrindTest&)> end;
};

class RailGrindEndingTest : public RailGrindTest, public ::testing::WithParamInterface<EndingCase> {
public:
    // Public access to protected members, since the ending lambdas are written outside the class.
    Actor_RailGrind* Grind() { return grind; }
    Actor_HealthAndDeath* Health() { return health; }
    Actor_Teleport* Teleport() { return teleport; }
    movement_test::Character& Hero() { return hero; }
};

TEST_P(RailGrindEndingTest, NoMovementYawGravityOrCameraRequestIsLeftBehind) {
    MountLongRail(90, true);
    StepSeconds(0.3f);
    ASSERT_EQ(Tagged("Rail grind"), 3u);
    ASSERT_EQ(rig->cameraSources().size(), 1u);
    EXPECT_EQ(rig->cameraSources().front()->tag, "Grind");
    EXPECT_EQ(rig->cameraSources().front()->priorityLevel(), CameraPriorityLevel::Grinding);
    // Listens from here on, so the count below belongs to the ending alone and must be exactly
    // one.
    EventRecorder<GrindRail*> ended(grind->grindEndedEvent());

    GetParam().end(*this);
    StepFrames(2);
    // Still read after the behaviour has been removed, so that removal must leave the component
    // itself alive.
    EXPECT_FALSE(grind->grinding());
    EXPECT_EQ(ended.count(), 1u);
    EXPECT_EQ(Tagged("Rail grind"), 0u);
    // The grind lets go of its camera request at once, while the rig keeps it until it has faded
    // out.
    EXPECT_EQ(grind->cameraSource(), nullptr);
    StepSeconds(0.6f);  // the camera's fade-out
    EXPECT_TRUE(rig->cameraSources().empty());
    EXPECT_EQ(Tagged("Rail grind"), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, RailGrindEndingTest,
    ::testing::Values(
        EndingCase{"BehaviourRemoved",
                   [](RailGrindTest& t) {
                       // The rail he rides is looked up at the moment of the ending, and its whole
                       // object is destroyed, so the rail pointer must not be followed afterwards.
                       auto& test = static_cast<RailGrindEndingTest&>(t);
                       test.Hero().actor->RemoveBehaviour(test.Grind());
                   }},
        EndingCase{
            "Death",
            [](RailGrindTest& t) { static_cast<RailGrindEndingTest&>(t).Health()->Die(DamageInfo{}); }},
        EndingCase{"Teleport",
                   [](RailGrindTest& t) {
                       static_cast<RailGrindEndingTest&>(t).Teleport()->Teleport({6, 0, -4}, 0);
                   }},
        EndingCase{"MissionFail", [](RailGrindTest&) { Missions::missionFailEvent().Invoke(nullptr); }},
        EndingCase{"MissionQuit", [](RailGrindTest&) { Missions::missionQuitEvent().Invoke(nullptr); }},
        EndingCase{"RailDestroyed",
                   [](RailGrindTest& t) {
                       auto& test = static_cast<RailGrindEndingTest&>(t);
                       engine::Destroy(&test.Grind()->currentRail()->gameObject());
                   }}),
    veyran::testing::CaseName());

TEST_F(RailGrindTest, TheGrindCameraLooksAlongTheRailFromBehindAndAbove) {
    MountLongRail(270, true);
    // Long enough for the camera's weight to reach 1, so the pose below is not a mixture with
    // another camera.
    StepSeconds(1.2f);
    const CameraSource* camera = grind->cameraSource();
    ASSERT_NE(camera, nullptr);
    EXPECT_NEAR(camera->weight, 1, 1e-4f);
    EXPECT_EQ(camera->fov, 60);
    EXPECT_FALSE(camera->raycastBlocking);
    const Vector3 angles = engine::math::EulerAngles(camera->rotation);
    EXPECT_NEAR(angles.x, 15, 0.5f);
    EXPECT_NEAR(angles.y, 270, 0.5f);
    // Behind him (he rides toward -x) and 3 m up, trailing a little at this speed.
    EXPECT_GT(camera->position.x, Feet().x + 4);
    EXPECT_NEAR(camera->position.y, Feet().y + 3, 0.5f);
}

}  // namespace
