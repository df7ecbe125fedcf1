/*
 * Puts a lead and a second player on a flat floor and checks what the second one's tether does
 * about the distance between them: nothing when near, a waypoint on the lead in the warning band,
 * and a pull-back by fade and teleport beyond that. The tests move a hero by writing its
 * transform, step frames or seconds, then read the tether, the waypoint list, the recorded fades
 * and the log. The player made first is the lead, so the order of the Make calls matters. Several
 * checks fall between two moments of a pull-back, so the lengths of the steps matter too.
 */
#include "player/multiplayer/actor_multiplayer_tether.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/scene/data_asset.h"
#include "engine/scene/game_object.h"
#include "engine/ui/sprite.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/utility/global_references.h"
#include "player/actor/actor_player.h"
#include "player/actor/actor_teleport.h"
#include "player/movement/actor_movement.h"
#include "player/movement/character_world.h"
#include "player/movement/movement_source.h"
#include "story/missions/waypoint.h"
#include "story/missions/waypoints.h"
#include "support/allocation_counter.h"
#include "support/event_recorder.h"
#include "support/printers.h"

namespace tether_test {
namespace {

using Corvo::Common::GameEvents::GameEventData;
using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventManager;
using Corvo::Common::GameEvents::GameEventTrigger;
using engine::LogLevel;
using engine::Vector3;
using movement_test::Character;
using veyran::testing::EventRecorder;
using DistanceState = Actor_MultiplayerTether::DistanceState;

// Horizontal metres, given to each tether by Make. The tests place players by them: 5 m apart is
// normal, 15 m a warning and 25 m too far.
constexpr float kWarning = 10;
constexpr float kTeleport = 20;

// The pointers are good only while the hero's object lives. Removing a behaviour or destroying
// just the actor leaves the tether and the mover readable, which the stop tests rely on.
struct Player {
    Character hero;
    Actor_Teleport* teleport = nullptr;
    Actor_MultiplayerTether* tether = nullptr;

    Vector3 position() const { return hero.position(); }
    // True if either sign of a hold is there: a movement source tagged "Tether" or frozen gravity.
    // A false result therefore proves that both are gone, while a true one may rest on just one of
    // them.
    bool held() const {
        for (const MovementSource* source : hero.mover->movementGroup().movementSources())
            if (source->tag() == "Tether") return true;
        return hero.mover->gravityFreezeGroup().GravityFrozen();
    }
};

// The lead player and a second one, each with the teleport and the tether, on a wide floor; the
// second player's fast fades are events counted here.
class TetherTest : public movement_test::CharacterWorld {
protected:
    TetherTest() {
        globals = engine::Assets::Create<GlobalReferences>("GlobalReferences");
        globals->teleportPlayerToObjectEvent =
            engine::Assets::Create<GameEventData>("TeleportPlayerToObject");
        globals->teleportPlayerToPositionEvent =
            engine::Assets::Create<GameEventData>("TeleportPlayerToPosition");
        globals->fadeToBlackFastP2Trigger =
            GameEventTrigger(engine::Assets::Create<GameEventData>("ToBlackP2"));
        globals->fadeFromBlackFastP2Trigger =
            GameEventTrigger(engine::Assets::Create<GameEventData>("FromBlackP2"));
        // Each raised trigger adds one word, so the list gives the order of the fades as well as
        // their number.
        GameEventManager::AddListener(
            globals->fadeToBlackFastP2Trigger.gameEventData.Get(),
            GameEventManager::Handler([this](const GameEventInfo&) { fades.push_back("out"); }));
        GameEventManager::AddListener(
            globals->fadeFromBlackFastP2Trigger.gameEventData.Get(),
            GameEventManager::Handler([this](const GameEventInfo&) { fades.push_back("in"); }));
        sprite = engine::Assets::Create<engine::Sprite>("Jory Icon");
        arrow = engine::Assets::Create<engine::Sprite>("Jory Arrow");
        // Centred at y = -0.5 and 1 m thick, the floor has its top at y = 0, which is why feet
        // positions use y = 0.
        Box("Floor", {0, -0.5f, 0}, {200, 1, 200});
    }

    // Builds a hero with the teleport and the tether. The hook writes into the local p by
    // reference, so BuildHero has to run it before returning; if it were kept and run later, it
    // would write to a dead variable.
    Player Make(const std::string& name, const Vector3& feet) {
        Player p;
        veyran::content::HeroOptions options;
        options.name = name;
        options.position = feet;
        options.player = false;
        options.camera = false;
        options.extra = [&](engine::GameObject& o, std::vector<ActorBehaviour*>& list) {
            list.push_back(o.AddComponent<Actor_Player>());
            list.push_back(p.teleport = o.AddComponent<Actor_Teleport>());
            list.push_back(p.tether = o.AddComponent<Actor_MultiplayerTether>());
            p.tether->SetWarningRadius(kWarning);
            p.tether->SetTeleportRadius(kTeleport);
            p.tether->SetSprites(sprite, arrow);
        };
        p.hero = veyran::content::BuildHero(options);
        return p;
    }

    // The lead has to be made first. Two frames have already run on return, so a second player
    // placed beyond the teleport radius may be in a pull-back before the test takes its own first
    // step.
    void MakeBoth(const Vector3& secondFeet) {
        lead = Make("Lead", {0, 0, 0});
        second = Make("Second", secondFeet);
        StepFrames(2);
    }

    // Changes the position at once instead of through the mover, so a player can jump from one
    // band to another between two frames.
    static void Place(Player& p, const Vector3& feet) { p.hero.object->transform().SetPosition(feet); }

    GlobalReferences* globals = nullptr;
    engine::Sprite* sprite = nullptr;
    engine::Sprite* arrow = nullptr;
    std::vector<std::string> fades;
    Player lead, second;
};

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 0.02f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// ---- bands ------------------------------------------------------------------------------------------

struct BandCase {
    std::string name;
    Vector3 offset;  // of the second player from the lead
    DistanceState expected;
};
// GoogleTest finds this by argument-dependent lookup and prints the name for a failing case
// instead of the bytes of the struct.
void PrintTo(const BandCase& c, std::ostream* os) {
    *os << c.name;
}

class TetherBandTest : public TetherTest, public ::testing::WithParamInterface<BandCase> {};

// Only the horizontal distance counts; each radius belongs to the band above it.
TEST_P(TetherBandTest, TheHorizontalDistanceToTheLeadPicksTheBand) {
    const BandCase& c = GetParam();
    lead = Make("Lead", {0, 0, 0});
    second = Make("Second", c.offset);
    // GetDistanceState measures when called, so no frame is needed. None is stepped, which also
    // keeps gravity from moving the players placed high or low.
    EXPECT_EQ(second.tether->GetDistanceState(), c.expected);
    EXPECT_EQ(lead.tether->GetDistanceState(), DistanceState::Normal) << "the lead measures from himself";
}

// Whole-number triangles land exactly on the radii: {6, 0, 8} is 10 m away and {12, 0, -16} is 20
// m. {3, 40, 4} is only 5 m away because its height is ignored, and {0, -30, 25} counts as 25 m.
INSTANTIATE_TEST_SUITE_P(
    Bands, TetherBandTest,
    ::testing::Values(BandCase{"Near", {3, 0, 4}, DistanceState::Normal},
                      BandCase{"JustInsideWarning", {0, 0, 9.99f}, DistanceState::Normal},
                      BandCase{"AtTheWarningRadius", {6, 0, 8}, DistanceState::Warning},
                      BandCase{"HighAboveButNear", {3, 40, 4}, DistanceState::Normal},
                      BandCase{"JustInsideTeleport", {-19.99f, 0, 0}, DistanceState::Warning},
                      BandCase{"AtTheTeleportRadius", {12, 0, -16}, DistanceState::TooFar},
                      BandCase{"FarBelow", {0, -30, 25}, DistanceState::TooFar}),
    [](const auto& info) { return info.param.name; });

// ---- the waypoint -------------------------------------------------------------------------------------

TEST_F(TetherTest, InTheWarningBandTheSecondPlayerSeesAWaypointOnTheLeadThatFollowsHimAndGoesWhenNear) {
    MakeBoth({0, 0, 15});
    StepFrames(1);
    EXPECT_EQ(second.tether->distanceState(), DistanceState::Warning);
    // The test keeps its own reference, so the first waypoint stays allocated after the tether
    // drops it. Otherwise the fresh one could get the same address and the comparison at the end
    // would mean nothing.
    const std::shared_ptr<Waypoint> shown = second.tether->waypoint();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(Waypoints::Contains(shown.get()));
    EXPECT_EQ(Waypoints::waypoints().size(), 1u);
    ExpectNear(shown->position, lead.position());
    EXPECT_EQ(shown->displayType, Waypoint::DisplayType::Player2);
    EXPECT_EQ(shown->overrideSprite.Get(), sprite);
    EXPECT_EQ(shown->overrideArrowSprite.Get(), arrow);
    const engine::Color grey(0.75f, 0.75f, 0.75f, 1), white(1, 1, 1, 1);
    EXPECT_EQ(shown->overrideVertexGradient, engine::VertexGradient(grey, grey, white, white));

    Place(lead, {4, 0, 2});
    StepFrames(1);
    EXPECT_EQ(second.tether->waypoint(), shown) << "the same waypoint, moved";
    ExpectNear(shown->position, {4, 0, 2});

    // With the lead at z = 2, z = 7 is 5 m away and ends the warning, while z = 14 below is 12 m
    // away and starts another.
    Place(second, {4, 0, 7});
    StepFrames(1);
    EXPECT_EQ(second.tether->distanceState(), DistanceState::Normal);
    EXPECT_FALSE(second.tether->waypoint());
    EXPECT_TRUE(Waypoints::waypoints().empty());

    Place(second, {4, 0, 14});  // and back into the band: a fresh one
    StepFrames(1);
    ASSERT_TRUE(second.tether->waypoint());
    EXPECT_NE(second.tether->waypoint(), shown);
    EXPECT_EQ(Waypoints::waypoints().size(), 1u);
    EXPECT_EQ(lead.tether->waypoint(), nullptr);
}

TEST_F(TetherTest, TheLeadPlayerAndALonePlayerAreNeverTethered) {
    lead = Make("Lead", {0, 0, 0});
    StepFrames(2);
    // Far past the teleport radius from where he started, but with nobody else to measure from he
    // is his own lead and stays at distance zero.
    Place(lead, {0, 0, 100});
    StepFrames(30);
    EXPECT_FALSE(lead.tether->waypoint());
    EXPECT_FALSE(lead.tether->tethering());
    EXPECT_TRUE(fades.empty());

    second = Make("Second", {0, 0, 115});  // the second is in the lead's warning band, not the other way
    StepFrames(2);
    EXPECT_FALSE(lead.tether->waypoint());
    EXPECT_TRUE(second.tether->waypoint());
    // The lead is gone before the next step, so a single frame must be enough for the second
    // player to drop the waypoint. The pointers in lead may not be used after this.
    engine::DestroyImmediate(lead.hero.object);  // the second player now leads, alone
    StepFrames(1);
    EXPECT_FALSE(second.tether->waypoint());
    EXPECT_TRUE(Waypoints::waypoints().empty());
}

// ---- the pull-back ------------------------------------------------------------------------------------

// Beyond the teleport radius: the tether event, held still, faded out, teleported beside the lead
// (1.5 m to his right, plus the teleport's one metre along +x), faded in, then let go.
TEST_F(TetherTest, TooFarTheSecondPlayerIsHeldFadedOutBroughtBesideTheLeadAndFadedIn) {
    MakeBoth({0, 0, 15});
    StepFrames(1);
    // Attached while the second player is still in the warning band, so that it sees the pull-back
    // begin.
    EventRecorder tethers(second.tether->tetherEvent());
    Place(second, {0, 0, 25});
    StepFrames(1);
    EXPECT_EQ(tethers.count(), 1u);
    EXPECT_TRUE(second.tether->tethering());
    EXPECT_EQ(fades, (std::vector<std::string>{"out"}));
    EXPECT_TRUE(second.held());
    EXPECT_TRUE(second.tether->waypoint()) << "the waypoint stays while too far";

    // The first 0.2 s end within the fade-out, before the teleport. By 0.4 s he has been moved and
    // the fade-in has begun, and after another 0.35 s the hold is over. If the fades change
    // length, these steps have to change with them.
    StepSeconds(0.2f);
    ExpectNear(second.position(), {0, 0, 25});  // held, not falling or walking
    StepSeconds(0.2f);
    EXPECT_EQ(fades, (std::vector<std::string>{"out", "in"}));
    ExpectNear(second.position(), {2.5f, 0, 0});
    EXPECT_TRUE(second.held()) << "still held during the fade-in";
    EXPECT_FALSE(second.tether->waypoint()) << "removed while the teleport ran";

    StepSeconds(0.35f);
    EXPECT_FALSE(second.tether->tethering());
    EXPECT_FALSE(second.held());
    EXPECT_EQ(second.tether->distanceState(), DistanceState::Normal);
    EXPECT_EQ(tethers.count(), 1u);
    // Both heroes carry a teleport, so this and the position below show that only the second
    // player was moved.
    EXPECT_FALSE(lead.teleport->teleporting());
    ExpectNear(lead.position(), {0, 0, 0});
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(TetherTest, ALeadWhoRunsOnDuringTheFadesStartsTheNextPullBackAfterTheFirstEnds) {
    MakeBoth({0, 0, 25});
    StepFrames(1);
    // The first pull-back has already raised its event during the frames above, so the recorder
    // counts from the second one on.
    EventRecorder tethers(second.tether->tetherEvent());
    StepSeconds(0.4f);  // teleported beside him, fading in
    // This puts the lead about 40 m away while the first pull-back is still fading in. The next
    // one has to wait for its end, which falls in the second of the two 0.2 s steps below.
    Place(lead, {0, 0, -40});
    StepSeconds(0.2f);
    EXPECT_EQ(tethers.count(), 0u) << "never two at once";
    StepSeconds(0.2f);
    EXPECT_EQ(tethers.count(), 1u);
    StepSeconds(1);
    ExpectNear(second.position(), {2.5f, 0, -40});
    EXPECT_EQ(fades, (std::vector<std::string>{"out", "in", "out", "in"}));
}

// ---- the free spot ------------------------------------------------------------------------------------

struct SpotCase {
    std::string name;
    std::vector<Vector3> walls;  // centres of walls 1.5 m from the lead (he faces +z, his right is +x)
    Vector3 landing;             // where the second player lands, the teleport's offset included
};
void PrintTo(const SpotCase& c, std::ostream* os) {
    *os << c.name;
}

class TetherSpotTest : public TetherTest, public ::testing::WithParamInterface<SpotCase> {};

TEST_P(TetherSpotTest, LandsOnTheFirstFreeSideRightLeftBehindFrontOrAboveWhenWalledIn) {
    const SpotCase& c = GetParam();
    int index = 0;
    for (const Vector3& centre : c.walls) {
        // Walls beside the lead differ from him in x and are thin along x; those in front and
        // behind are thin along z. Raising the centre by 1.5 m stands the 3 m wall on the floor,
        // and the 4 m length reaches past the corners, so four walls close a box.
        const bool alongX = centre.x != 0;
        Box("Wall " + std::to_string(index++), centre + Vector3(0, 1.5f, 0),
            alongX ? Vector3(0.4f, 3, 4) : Vector3(4, 3, 0.4f));
    }
    MakeBoth({0, 0, 30});
    StepSeconds(1.5f);
    // One fade-out and one fade-in mean a single pull-back: each landing is close enough to the
    // lead not to start another.
    EXPECT_EQ(fades.size(), 2u);
    if (c.landing.y > 0) {
        // Walled in: he appears above the lead and falls between the walls.
        StepSeconds(0.5f);
        // He has been falling since the teleport, so his height is not compared, and x only
        // loosely.
        EXPECT_NEAR(second.position().x, c.landing.x, 0.3f);
    } else {
        ExpectNear(second.position(), c.landing, 0.05f);
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// Each landing is the free spot plus the teleport's metre along +x. The right side at 1.5 gives
// 2.5, the left at -1.5 gives -0.5, and behind or in front x goes from 0 to 1 while z stays at
// -1.5 or 1.5. Above the lead, {0, 3, 0} becomes {1, 3, 0}.
INSTANTIATE_TEST_SUITE_P(
    Spots, TetherSpotTest,
    ::testing::Values(
        SpotCase{"OpenGroundRight", {}, {2.5f, 0, 0}},
        SpotCase{"WallRightGoesLeft", {{1.5f, 0, 0}}, {-0.5f, 0, 0}},
        SpotCase{"WallsRightAndLeftGoBehind", {{1.5f, 0, 0}, {-1.5f, 0, 0}}, {1, 0, -1.5f}},
        SpotCase{"OnlyTheFrontIsOpen", {{1.5f, 0, 0}, {-1.5f, 0, 0}, {0, 0, -1.5f}}, {1, 0, 1.5f}},
        SpotCase{"WalledInGoesAbove", {{1.5f, 0, 0}, {-1.5f, 0, 0}, {0, 0, -1.5f}, {0, 0, 1.5f}}, {1, 3, 0}}),
    [](const auto& info) { return info.param.name; });

TEST_F(TetherTest, TheFreeSpotFollowsTheLeadsFacing) {
    MakeBoth({0, 0, 5});
    lead.hero.object->transform().SetRotation(engine::math::YawRotation(90));  // facing +x, right is -z
    Box("Wall", {0, 1.5f, -1.5f}, {4, 3, 0.4f});
    // The wall at z = -1.5 blocks his right, so the left at z = 1.5 is chosen. The finder is
    // called directly, so the teleport's extra metre is not in the result.
    ExpectNear(second.tether->FindSafeTeleportPosition(), {0, 0, 1.5f}, 1e-3f);
}

// ---- stopped midway -------------------------------------------------------------------------------

enum class Stop { TetherDisabled, TetherRemoved, ObjectDeactivated, ActorDestroyed, TeleportRemoved };

struct StopCase {
    std::string name;
    Stop stop;
    // Counted from the end of the setup frames, when the pull-back is already running: 0.1 falls
    // in the fade-out and 0.4 in the fade-in.
    float after;  // seconds into the pull-back
};
void PrintTo(const StopCase& c, std::ostream* os) {
    *os << c.name;
}

class TetherStopTest : public TetherTest, public ::testing::WithParamInterface<StopCase> {};

// A pull-back ended early lets the second player go and fades his view back in, once.
TEST_P(TetherStopTest, APullBackStoppedMidwayLetsGoAndFadesTheViewBackIn) {
    const StopCase& c = GetParam();
    MakeBoth({0, 0, 25});
    StepFrames(1);
    StepSeconds(c.after);
    // If the pull-back were already over, the stop below would prove nothing.
    ASSERT_TRUE(second.tether->tethering());
    switch (c.stop) {
        case Stop::TetherDisabled:
            second.tether->SetEnabled(false);
            break;
        case Stop::TetherRemoved:
            second.hero.actor->RemoveBehaviour(second.tether);
            break;
        case Stop::ObjectDeactivated:
            second.hero.object->SetActive(false);
            break;
        case Stop::ActorDestroyed:
            engine::DestroyImmediate(second.hero.actor);
            break;
        case Stop::TeleportRemoved:
            second.hero.actor->RemoveBehaviour(second.teleport);
            break;
    }
    // Taking the teleport away does not stop the tether itself, so that case is not expected to
    // let go at once. It is judged after the longer run below.
    if (c.stop != Stop::TeleportRemoved) {
        EXPECT_FALSE(second.tether->tethering());
        EXPECT_FALSE(second.held());
        EXPECT_EQ(fades, (std::vector<std::string>{"out", "in"}));
        EXPECT_FALSE(second.tether->waypoint());
        EXPECT_TRUE(Waypoints::waypoints().empty());
    }
    // With the tether off the actor, or the actor destroyed, no later pull-back can be expected.
    if (c.stop == Stop::TetherRemoved || c.stop == Stop::ActorDestroyed) return;

    // A later pull-back is not refused.
    if (c.stop == Stop::ObjectDeactivated) second.hero.object->SetActive(true);
    second.tether->SetEnabled(true);
    // A player stopped during the fade-in is already beside the lead, so he has to be moved 30 m
    // away for a new pull-back to start.
    Place(second, {0, 0, -30});
    StepSeconds(2);
    EXPECT_FALSE(second.tether->tethering());
    EXPECT_FALSE(second.held());
    // The stop may already have added a pair and the number differs between cases, so only pairing
    // is checked. Together with the last entry being "in", it shows that the view is not left
    // black.
    EXPECT_EQ(fades.size() % 2, 0u) << "every fade-out has its fade-in";
    EXPECT_EQ(fades.back(), "in");
    // Without a teleport nothing brings him beside the lead, so no landing is expected for that
    // case.
    if (c.stop != Stop::TeleportRemoved) ExpectNear(second.position(), {2.5f, 0, 0});
}

INSTANTIATE_TEST_SUITE_P(Stops, TetherStopTest,
                         ::testing::Values(StopCase{"DisabledDuringFadeOut", Stop::TetherDisabled, 0.1f},
                                           StopCase{"RemovedDuringFadeOut", Stop::TetherRemoved, 0.1f},
                                           StopCase{"DeactivatedDuringFadeOut", Stop::ObjectDeactivated,
                                                    0.1f},
                                           StopCase{"ActorDestroyedDuringFadeIn", Stop::ActorDestroyed, 0.4f},
                                           StopCase{"DisabledDuringFadeIn", Stop::TetherDisabled, 0.4f},
                                           StopCase{"WithoutItsTeleport", Stop::TeleportRemoved, 0.1f}),
                         [](const auto& info) { return info.param.name; });

TEST_F(TetherTest, MeasuringEveryFrameAllocatesNothing) {
    MakeBoth({0, 0, 15});  // in the warning band: the waypoint is made once, then only moved
    // The lead moves 1 cm a frame, sideways to the line between the players. Over both walks he
    // goes from 0 to 0.99 m and the distance grows only from 15 m to about 15.03 m, so the band
    // never changes.
    auto walk = [&](int from) {
        for (int frame = from; frame < from + 50; ++frame) {
            Place(lead, {0.01f * frame, 0, 0});
            StepFrames(1);
        }
    };
    walk(0);  // the physics world has grown its working storage for the lead's moves
    veyran::testing::AllocationCounter counter;
    walk(50);
    EXPECT_EQ(counter.count(), 0);
    // The last frame is 99, hence 0.99 m. This shows that the waypoint really was being moved
    // while allocations were counted.
    ExpectNear(second.tether->waypoint()->position, {0.99f, 0, 0});
}

}  // namespace
}  // namespace tether_test
