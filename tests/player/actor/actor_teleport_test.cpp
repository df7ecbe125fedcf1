/*
 * Drives teleports from request to release on a full character with mover, controller and
 * colliders. A request comes as a direct Teleport call or through one of two global game events;
 * the actor is then frozen, moved and turned, held while regions load, and set free. The tests
 * step frames to advance that routine and read the outcome through Teleportee, whose released()
 * gathers what must be back to normal. Region loading is imitated by filling a static set, so a
 * test that starts it has to stop it before it can expect a release.
 */
#include "player/actor/actor_teleport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/data_asset.h"
#include "engine/scene/game_object.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_info.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/utility/global_references.h"
#include "foundation/utility/position_data.h"
#include "player/actor/actor_player.h"
#include "player/movement/actor_movement.h"
#include "player/movement/character_world.h"
#include "player/movement/custom_character_controller.h"
#include "player/movement/rotation_source.h"
#include "support/allocation_counter.h"
#include "support/event_recorder.h"
#include "support/printers.h"
#include "world/streaming/region_loading.h"

namespace teleport_test {
namespace {

using Corvo::Common::GameEvents::GameEventData;
using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventManager;
using Corvo::OpenWorld::RegionLoading::Region;
using Corvo::OpenWorld::RegionLoading::RegionLoading;
using engine::LogLevel;
using engine::Vector3;
using movement_test::Character;
using veyran::testing::EventRecorder;

// Joins the captured log entries into one text, so that a failed error count also shows what was
// logged.
std::string Lines(const engine::LogCapture& log) {
    std::string text;
    for (const engine::LogEntry& entry : log.entries()) text += entry.text + "\n";
    return text;
}

// Listens for the test's length, tied to `owner`.
template <class Event, class F>
void Listen(Event& event, const engine::Object* owner, F&& call) {
    // The callbacks capture test locals by reference, so they must not be called after the test
    // body has ended.
    event.AddListener(typename Event::Listener(owner, std::forward<F>(call)));
}

// One player (or a plain actor) that can be teleported: the hero's body and mover, a teleport with
// its beacon, and a yaw request that takes the aligned input yaw, as the movement control's does.
struct Teleportee {
    Character hero;
    Actor_Teleport* teleport = nullptr;
    engine::GameObject* beacon = nullptr;
    // Owned here, while the mover's yaw group and the align listener hold only the raw pointer.
    // Keeping it on the heap gives it a fixed address when the Teleportee is returned or moved.
    std::unique_ptr<RotationSource> facing;

    Vector3 position() const { return hero.position(); }
    float yaw() const { return engine::math::YawOf(hero.object->transform().forward()); }
    // Needs both a non-kinematic body and an enabled capsule, so a false answer means that at
    // least one of them is off.
    bool collidersOn() const { return !hero.body->isKinematic() && hero.capsule->enabled(); }
    // Nothing of a teleport is held any more: the character is whole again.
    bool released() const {
        // The flag and the routine are both tested because they differ during a delay: the routine
        // already exists while teleporting() is still false.
        return !teleport->teleporting() && !teleport->hasTeleportRoutine() && hero.controller->enabled() &&
               collidersOn() && hero.controller->snapToGround() &&
               !hero.mover->gravityFreezeGroup().GravityFrozen();
    }
};

class TeleportTest : public movement_test::CharacterWorld {
protected:
    TeleportTest() {
        // The global references and both event assets are in place before Make builds any
        // character.
        globals = engine::Assets::Create<GlobalReferences>("GlobalReferences");
        globals->teleportPlayerToObjectEvent =
            engine::Assets::Create<GameEventData>("TeleportPlayerToObject");
        globals->teleportPlayerToPositionEvent =
            engine::Assets::Create<GameEventData>("TeleportPlayerToPosition");
        Floor(0);
    }

    // `player`: with a player behaviour (the first one made leads).
    Teleportee Make(const std::string& name, const Vector3& feet, bool player = true) {
        Teleportee t;
        veyran::content::HeroOptions options;
        options.name = name;
        options.position = feet;
        options.player = false;
        options.camera = false;
        options.extra = [&](engine::GameObject& o, std::vector<ActorBehaviour*>& list) {
            // The player behaviour is added here, as options.player stays false. An actor without
            // it counts as no player and lands on the target without an offset.
            if (player) list.push_back(o.AddComponent<Actor_Player>());
            t.teleport = o.AddComponent<Actor_Teleport>();
            t.beacon = engine::GameObject::Create(name + " Beacon");
            t.beacon->transform().SetParent(&o.transform(), false);
            t.teleport->SetTeleportBeacon(t.beacon);
            list.push_back(t.teleport);
        };
        // BuildHero calls options.extra, which fills t.teleport and t.beacon through the captured
        // reference, so both are set from here on.
        t.hero = veyran::content::BuildHero(options);
        t.facing = std::make_unique<RotationSource>(0, RotationPriorityLevel::UserInput, "User Input", 0);
        t.hero.mover->yawRotationGroup().AddRotationSource(t.facing.get());
        // The listener captures this copy of the pointer by value. It outlives the call, so a
        // reference to the local t could dangle.
        RotationSource* facing = t.facing.get();
        Listen(t.hero.mover->alignYawInputEvent(), t.hero.actor,
               [facing](float yaw) { facing->SetRotation(yaw); });
        return t;
    }

    // An empty reference is enough: what makes a teleport wait is that the set has an entry, not
    // which region it is.
    static void StartLoading() { RegionLoading::regionsCurrentlyLoading().insert(engine::Ref<Region>()); }
    static void StopLoading() { RegionLoading::regionsCurrentlyLoading().clear(); }

    GlobalReferences* globals = nullptr;
};

// The default of one millimetre suits positions read before physics has run; checks made after
// stepped frames pass a wider tolerance.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// ---- where and how the players land ---------------------------------------------------------------

enum class Road { Direct, ThroughTheEvent, PositionEvent, ObjectEvent };

struct LandingCase {
    std::string name;
    Road road;
    bool second;  // the second player is the one asked (for the direct road), or both are moved
    // In degrees. It serves both as the yaw to face and as the direction in which the second
    // player is set aside.
    float angle;
    Actor_Teleport::SecondPlayerOffset offset = Actor_Teleport::SecondPlayerOffset::Beside;
};
using veyran::testing::PrintTo;
// GoogleTest finds this overload through the namespace of LandingCase and prints the name instead
// of the raw bytes.
void PrintTo(const LandingCase& c, std::ostream* os) {
    *os << c.name;
}

class TeleportLandingTest : public TeleportTest, public ::testing::WithParamInterface<LandingCase> {};

// The lead player lands exactly on the target, the second one metre along the yaw measured from +x,
// both facing the yaw, whichever road moved them; the offset depends on who moves, not on the road.
TEST_P(TeleportLandingTest, PlayersLandOnTheTargetFacingItsYawTheSecondOneMetreBeside) {
    const LandingCase& c = GetParam();
    Teleportee lead = Make("Lead", {0, 0, 0});
    Teleportee second = Make("Second", {2, 0, 0});
    // Lets both characters settle on the floor before anything is moved.
    StepFrames(3);
    const Vector3 target(10, 0, -4);
    // The direct road's caller may ask for the target itself; the event roads always set him beside.
    const bool exact = c.road == Road::Direct && c.offset == Actor_Teleport::SecondPlayerOffset::Exact;
    // At angle 0 the second player lands at (11, 0, -4), and at 90 at (10, 0, -3): cosine moves
    // him along x and sine along z, each time by one metre in total.
    const Vector3 beside =
        exact ? target
              : target + Vector3(std::cos(glm::radians(c.angle)), 0, std::sin(glm::radians(c.angle)));

    PositionData where("Where", target, c.angle);
    // The marker hangs under a turned parent: its world yaw is the angle, its local yaw is not.
    engine::GameObject* stand = engine::GameObject::Create("Marker Stand");
    // With the stand at 30 degrees and an angle of 45, the marker's local yaw is 15, so a teleport
    // that read the local value would face the wrong way.
    stand->transform().SetRotation(engine::math::YawRotation(30));
    engine::GameObject* marker = engine::GameObject::Create("Marker");
    marker->transform().SetParent(&stand->transform(), false);
    // The world pose is set after the parenting; done before, the stand's rotation would be added
    // to it.
    marker->transform().SetPositionAndRotation(target, engine::math::YawRotation(c.angle));
    GameEventInfo payload;
    switch (c.road) {
        case Road::Direct:
            (c.second ? second : lead).teleport->Teleport(target, c.angle, false, false, c.offset);
            break;
        case Road::ThroughTheEvent:
            // The third argument sends the request to every player. An offset of Exact does not
            // survive this road: the second player is still expected beside the target.
            lead.teleport->Teleport(target, c.angle, true, false, c.offset);
            break;
        case Road::PositionEvent:
            // The two events read different keys with different kinds of object: a PositionData
            // under Position, a GameObject under PositionObject.
            payload.PutObject("Position", &where);
            GameEventManager::Invoke(globals->teleportPlayerToPositionEvent.Get(), payload);
            break;
        case Road::ObjectEvent:
            payload.PutObject("PositionObject", marker);
            GameEventManager::Invoke(globals->teleportPlayerToObjectEvent.Get(), payload);
            break;
    }
    // Five frames are more than the two for which a teleport holds the actor when nothing is
    // loading.
    StepFrames(5);

    const bool both = c.road != Road::Direct;
    if (both || !c.second) {
        ExpectNear(lead.position(), target, 0.02f);
        // The remainder wraps the difference into -180 to 180, so a yaw read as -90 matches an
        // angle of 270: the difference of -360 becomes 0.
        EXPECT_NEAR(std::remainder(lead.yaw() - c.angle, 360.0f), 0, 0.1f);
    } else {
        // The player who was not asked has to stay where he was made.
        ExpectNear(lead.position(), {0, 0, 0}, 0.02f);
    }
    if (both || c.second) {
        ExpectNear(second.position(), beside, 0.02f);
        EXPECT_NEAR(std::remainder(second.yaw() - c.angle, 360.0f), 0, 0.1f);
    } else {
        ExpectNear(second.position(), {2, 0, 0}, 0.02f);
    }
    EXPECT_TRUE(lead.released());
    EXPECT_TRUE(second.released());
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << Lines(log);
}

// The flag for the second player matters on the direct road only; the other roads move both
// players whatever it says.
INSTANTIATE_TEST_SUITE_P(
    Roads, TeleportLandingTest,
    ::testing::Values(LandingCase{"DirectLead", Road::Direct, false, 0},
                      LandingCase{"DirectSecondAngle0", Road::Direct, true, 0},
                      LandingCase{"DirectSecondAngle90", Road::Direct, true, 90},
                      LandingCase{"DirectSecondExactAngle90", Road::Direct, true, 90,
                                  Actor_Teleport::SecondPlayerOffset::Exact},
                      LandingCase{"DirectLeadExact", Road::Direct, false, 30,
                                  Actor_Teleport::SecondPlayerOffset::Exact},
                      LandingCase{"ThroughTheEventAskedExactAngle0", Road::ThroughTheEvent, true, 0,
                                  Actor_Teleport::SecondPlayerOffset::Exact},
                      LandingCase{"ThroughTheEventAngle0", Road::ThroughTheEvent, true, 0},
                      LandingCase{"ThroughTheEventAngle135", Road::ThroughTheEvent, true, 135},
                      LandingCase{"PositionEventAngle270", Road::PositionEvent, true, 270},
                      LandingCase{"ObjectEventAngle45", Road::ObjectEvent, true, 45}),
    [](const auto& info) { return info.param.name; });

TEST_F(TeleportTest, AnActorThatIsNoPlayerLandsExactlyOnTheTarget) {
    // Made before the lead, yet it does not become a player: being first among the actors gives no
    // place in the player list.
    Teleportee crate = Make("Crate", {0, 0, 0}, false);
    Teleportee lead = Make("Lead", {3, 0, 0});
    StepFrames(3);
    crate.teleport->Teleport({-5, 0, 5}, 90);
    StepFrames(5);
    ExpectNear(crate.position(), {-5, 0, 5}, 0.02f);
}

// The shipped hero's movement control takes the aligned yaw as its stick's reference, so he keeps
// the new facing instead of swinging back to the old one.
TEST_F(TeleportTest, TheHeroKeepsTheFacingHeWasTeleportedTo) {
    Actor_Teleport* teleport = nullptr;
    veyran::content::HeroOptions options;
    options.camera = false;
    options.forms = false;
    options.extra = [&](engine::GameObject& o, std::vector<ActorBehaviour*>& list) {
        // The assignment inside the call keeps the new behaviour for the test and puts it in the
        // hero's list in one step.
        list.push_back(teleport = o.AddComponent<Actor_Teleport>());
    };
    Character hero = veyran::content::BuildHero(options);
    StepFrames(3);
    teleport->Teleport({3, 0, 3}, 120);
    // Two seconds would be ample for the movement control to turn him back, if it still aimed at
    // the yaw he had before.
    StepSeconds(2);
    EXPECT_NEAR(engine::math::YawOf(hero.object->transform().forward()), 120, 0.5f);
    ExpectNear(hero.position(), {3, 0, 3}, 0.02f);
}

// ---- the sequence -----------------------------------------------------------------------------------

// The start event comes before the body moves, the end event after body and yaw are set; in between
// nothing moves it: controller off, colliders off at every fixed step (the mover honours the
// teleport's disabler), gravity held, for as long as regions load and never fewer than two frames.
TEST_F(TeleportTest, HoldsTheActorFrozenWhileRegionsLoadAndSwitchesEverythingBackAfter) {
    Teleportee t = Make("Lead", {0, 0, 0});
    StepFrames(3);
    std::vector<std::string> seen;
    // The listener checks the state at the moment of the event: the flag and the gate are already
    // set, but the body has not left the origin.
    Listen(t.teleport->teleportStartEvent(), t.hero.actor, [&] {
        seen.push_back("start");
        ExpectNear(t.position(), {0, 0, 0}, 0.02f);
        EXPECT_TRUE(t.teleport->teleporting());
        EXPECT_TRUE(t.teleport->actor()->gates().Holds(GateState::Teleporting));
    });
    // The end event marks the end of the move, not of the hold: the controller is still off here,
    // and the wait for the regions follows.
    Listen(t.teleport->teleportEndEvent(), t.hero.actor, [&] {
        seen.push_back("end");
        ExpectNear(t.position(), {4, 3, 4});
        EXPECT_NEAR(t.yaw(), 90, 0.01f);
        EXPECT_FALSE(t.hero.controller->enabled());
    });

    StartLoading();
    // The height makes the hold visible: with gravity or ground snapping active, the body would
    // leave y = 3 during the ten frames.
    t.teleport->Teleport({4, 3, 4}, 90);  // three metres above the floor
    // Checked before any frame is stepped, which shows that without a delay both events fire
    // inside the Teleport call.
    EXPECT_EQ(seen, (std::vector<std::string>{"start", "end"}));
    for (int frame = 0; frame < 10; ++frame) {
        StepFrames(1);
        // Asserted rather than expected, so the loop ends at the first frame on which the teleport
        // has already let go.
        ASSERT_TRUE(t.teleport->teleporting()) << frame;
        EXPECT_FALSE(t.hero.controller->enabled());
        EXPECT_FALSE(t.collidersOn()) << "the mover switched them on at frame " << frame;
        EXPECT_FALSE(t.hero.controller->snapToGround());
        EXPECT_TRUE(t.hero.mover->gravityFreezeGroup().GravityFrozen());
        ExpectNear(t.position(), {4, 3, 4}, 0.01f);
    }
    // The first frame after the loading ends still holds the actor, and the second one releases
    // him.
    StopLoading();
    StepFrames(1);
    EXPECT_TRUE(t.teleport->teleporting()) << "one more frame after the loading ends";
    StepFrames(1);
    EXPECT_TRUE(t.released());
    StepSeconds(1.5f);
    EXPECT_NEAR(t.position().y, 0, 0.02f) << "falls once released";
}

TEST_F(TeleportTest, WithNothingLoadingItLastsTwoFramesAndTheDelayAddsATenthOfASecond) {
    Teleportee t = Make("Lead", {0, 0, 0});
    StepFrames(3);
    EventRecorder starts(t.teleport->teleportStartEvent());
    t.teleport->Teleport({1, 0, 1}, 0);
    StepFrames(1);
    EXPECT_TRUE(t.teleport->teleporting());
    StepFrames(1);
    EXPECT_TRUE(t.released());

    // The last argument asks for the delay. During it only the routine exists, so the actor stays
    // free and no start event is sent.
    t.teleport->Teleport({2, 0, 2}, 0, false, true);
    EXPECT_TRUE(t.teleport->hasTeleportRoutine());
    EXPECT_FALSE(t.teleport->teleporting()) << "nothing moves during the delay";
    // 0.08 seconds is still within the delay of a tenth. The next step brings the total to 0.18,
    // by when the actor has been moved.
    StepSeconds(0.08f);
    EXPECT_EQ(starts.count(), 1u);
    ExpectNear(t.position(), {1, 0, 1}, 0.02f);
    StepSeconds(0.1f);
    EXPECT_EQ(starts.count(), 2u);
    ExpectNear(t.position(), {2, 0, 2}, 0.02f);
}

// A request while one runs is dropped, not queued: the first target stands.
class TeleportDropTest : public TeleportTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TeleportDropTest, ASecondRequestDuringTheDelayOrTheRegionWaitIsDropped) {
    // True puts the later requests into the delay, before anything has moved; false puts them into
    // the region wait, after the move.
    const bool duringDelay = GetParam();
    Teleportee t = Make("Lead", {0, 0, 0});
    StepFrames(3);
    EventRecorder starts(t.teleport->teleportStartEvent());
    if (!duringDelay) StartLoading();
    t.teleport->Teleport({5, 0, 0}, 0, false, duringDelay);
    StepFrames(2);
    // Both forms are tried, for this actor alone and for every player, and neither may replace or
    // follow the running teleport.
    t.teleport->Teleport({-5, 0, 0}, 180);
    t.teleport->Teleport({-5, 0, 0}, 180, true);
    StopLoading();
    // Half a second covers the delay, the move and the hold, and leaves time for a queued request
    // to show itself.
    StepSeconds(0.5f);
    EXPECT_EQ(starts.count(), 1u);
    ExpectNear(t.position(), {5, 0, 0}, 0.02f);
    EXPECT_TRUE(t.released());
}

INSTANTIATE_TEST_SUITE_P(Phase, TeleportDropTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "DuringDelay" : "DuringRegionWait"; });

// ---- payloads and set-up ------------------------------------------------------------------------------

TEST_F(TeleportTest, PayloadsWithoutTheRightObjectAreIgnoredSilently) {
    Teleportee t = Make("Lead", {0, 0, 0});
    StepFrames(3);
    PositionData where("Where", {9, 0, 9}, 0);
    engine::GameObject* marker = engine::GameObject::Create("Marker");
    // Each key holds the kind of object that belongs under the other one, so a handler has to
    // check the type and not just the key.
    GameEventInfo wrongKinds;
    wrongKinds.PutObject("Position", marker);
    wrongKinds.PutObject("PositionObject", &where);
    GameEventInfo destroyed;
    engine::GameObject* gone = engine::GameObject::Create("Gone");
    destroyed.PutObject("PositionObject", gone);
    // Destroyed after it was put in, so the payload still has its entry but the object behind it
    // is gone.
    engine::DestroyImmediate(gone);
    const std::vector<const GameEventInfo*> payloads{nullptr, &wrongKinds, &destroyed};
    // Each payload goes to both events, so the third one also covers a missing key: it has nothing
    // under Position.
    for (const GameEventInfo* payload : payloads) {
        GameEventManager::Invoke(globals->teleportPlayerToPositionEvent.Get(), payload);
        GameEventManager::Invoke(globals->teleportPlayerToObjectEvent.Get(), payload);
    }
    // Read before any frame is stepped, since an accepted request would have started its routine
    // at once.
    EXPECT_FALSE(t.teleport->hasTeleportRoutine());
    StepFrames(3);
    ExpectNear(t.position(), {0, 0, 0}, 0.02f);
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << Lines(log);
}

TEST_F(TeleportTest, TheBeaconIsDetachedAtStartUpAndDestroyedWithTheBehaviour) {
    Teleportee t = Make("Lead", {1, 0, 1});
    StepFrames(1);
    // Once detached, the beacon is no longer below the hero in the hierarchy, so the behaviour has
    // to destroy it itself.
    EXPECT_EQ(t.beacon->transform().parent(), nullptr);
    const engine::Ref<engine::GameObject> beacon(t.beacon);  // the raw pointer dangles once it goes
    t.hero.actor->RemoveBehaviour(t.teleport);
    StepFrames(1);
    EXPECT_FALSE(beacon);
}

TEST_F(TeleportTest, ATeleportOfEveryPlayerWithoutABeaconLogsAndMovesThisActorAlone) {
    Teleportee lead = Make("Lead", {0, 0, 0});
    Teleportee second = Make("Second", {2, 0, 0});
    StepFrames(1);
    // Only the lead's beacon goes; the second player keeps his, so he stays put because the
    // request was never passed on to him.
    engine::DestroyImmediate(lead.beacon);
    lead.teleport->Teleport({6, 0, 6}, 0, true);
    StepFrames(3);
    ExpectNear(lead.position(), {6, 0, 6}, 0.02f);
    ExpectNear(second.position(), {2, 0, 0}, 0.02f);
    // Exactly one error: the lack of a beacon is reported once, and the move of this actor adds
    // none.
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << Lines(log);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "a teleport of every player needs a teleport beacon"));
}

// ---- stopped midway ---------------------------------------------------------------------------------

enum class Stop {
    BehaviourDisabled,
    BehaviourRemoved,
    ObjectDeactivated,
    ActorDestroyed,
    // Here a listener on the start event disables the behaviour, so the stop comes from inside the
    // running teleport.
    StoppedByItsOwnEvent
};

struct StopCase {
    std::string name;
    Stop stop;
    // True begins the teleport with the delay. Most of those cases stop it before anything is
    // frozen, but the stop by its own event still waits for the delay to pass.
    bool duringDelay;
};
void PrintTo(const StopCase& c, std::ostream* os) {
    *os << c.name;
}

class TeleportStopTest : public TeleportTest, public ::testing::WithParamInterface<StopCase> {};

// A teleport ended early leaves nothing held: the controller, its colliders and snap come back on,
// the gravity freeze goes, the flag and the routine clear; so a later teleport is not refused.
TEST_P(TeleportStopTest, ATeleportStoppedMidwayReleasesWhatItHeldAndTheNextOneRuns) {
    const StopCase& c = GetParam();
    Teleportee t = Make("Lead", {0, 0, 0});
    StepFrames(3);
    // Registered before Teleport is called, because without a delay the start event fires inside
    // that call.
    if (c.stop == Stop::StoppedByItsOwnEvent)
        Listen(t.teleport->teleportStartEvent(), t.hero.actor, [&] { t.teleport->SetEnabled(false); });
    StartLoading();
    t.teleport->Teleport({4, 2, 4}, 0, false, c.duringDelay);
    // Two frames leave the teleport inside its delay. Four put it well into the region wait, which
    // cannot end by itself while the set has an entry.
    StepFrames(c.duringDelay ? 2 : 4);

    switch (c.stop) {
        case Stop::BehaviourDisabled:
            t.teleport->SetEnabled(false);
            break;
        case Stop::BehaviourRemoved:
            t.hero.actor->RemoveBehaviour(t.teleport);
            break;
        case Stop::ObjectDeactivated:
            t.hero.object->SetActive(false);
            break;
        case Stop::ActorDestroyed:
            // Destroys the actor component only, not the game object, so the controller, body and
            // mover can still be read below.
            engine::DestroyImmediate(t.hero.actor);
            break;
        case Stop::StoppedByItsOwnEvent:
            // The start event has not fired yet after two frames of the delay. These 0.2 seconds
            // outlast it, so the listener gets to disable the behaviour.
            if (c.duringDelay) StepSeconds(0.2f);
            break;
    }
    // For a stop made in the switch no frame has run since, so the release has to happen in the
    // stop itself and not in some later update.
    EXPECT_FALSE(t.teleport->teleporting());
    EXPECT_FALSE(t.teleport->hasTeleportRoutine());
    EXPECT_TRUE(t.hero.controller->enabled());
    EXPECT_TRUE(t.collidersOn());
    EXPECT_TRUE(t.hero.controller->snapToGround());
    EXPECT_FALSE(t.hero.mover->gravityFreezeGroup().GravityFrozen());
    // The mover keeps its own account of the colliders. A disabler left behind there would switch
    // them off again at a later fixed step.
    EXPECT_TRUE(t.hero.mover->collidersEnabled());

    if (c.stop == Stop::ActorDestroyed || c.stop == Stop::BehaviourRemoved) return;  // nothing drives it now
    if (c.stop == Stop::ObjectDeactivated) t.hero.object->SetActive(true);
    t.teleport->SetEnabled(true);
    // Without this the listener would disable the behaviour again as soon as the next teleport
    // starts.
    if (c.stop == Stop::StoppedByItsOwnEvent) t.teleport->teleportStartEvent().RemoveAllListeners();
    // Loading ends before the next request, so that the three frames after it are enough for the
    // move and the two-frame hold.
    StopLoading();
    StepFrames(1);
    t.teleport->Teleport({-3, 0, 2}, 0);
    StepFrames(3);
    ExpectNear(t.position(), {-3, 0, 2}, 0.02f);
    EXPECT_TRUE(t.released());
}

INSTANTIATE_TEST_SUITE_P(
    Stops, TeleportStopTest,
    ::testing::Values(StopCase{"DisabledDuringRegionWait", Stop::BehaviourDisabled, false},
                      StopCase{"DisabledDuringDelay", Stop::BehaviourDisabled, true},
                      StopCase{"RemovedFromTheActor", Stop::BehaviourRemoved, false},
                      StopCase{"ObjectDeactivated", Stop::ObjectDeactivated, false},
                      StopCase{"ObjectDeactivatedDuringDelay", Stop::ObjectDeactivated, true},
                      StopCase{"ActorDestroyed", Stop::ActorDestroyed, false},
                      StopCase{"DisabledByItsOwnStartEvent", Stop::StoppedByItsOwnEvent, false},
                      StopCase{"DisabledByItsOwnStartEventAfterTheDelay", Stop::StoppedByItsOwnEvent, true}),
    [](const auto& info) { return info.param.name; });

TEST_F(TeleportTest, DestroyingTheWholeObjectMidwayLeavesNothingBehind) {
    Teleportee t = Make("Lead", {0, 0, 0});
    Teleportee other = Make("Other", {3, 0, 0});
    StepFrames(3);
    StartLoading();
    t.teleport->Teleport({4, 2, 4}, 0);
    StepFrames(2);
    // The object goes during the region wait, with the actor still frozen and the routine running.
    // The frames after it would bring out anything that still reached for him.
    engine::DestroyImmediate(t.hero.object);
    StopLoading();
    StepFrames(5);
    other.teleport->Teleport({4, 0, 4}, 0, true);  // the event now reaches the one who is left
    StepFrames(3);
    // As the only player left, Other now leads, so he lands on the target itself and not one metre
    // beside it.
    ExpectNear(other.position(), {4, 0, 4}, 0.02f);
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << Lines(log);
}

TEST_F(TeleportTest, AnIdleTeleportAllocatesNothingPerFrame) {
    Teleportee t = Make("Lead", {0, 0, 0});
    t.teleport->Teleport({1, 0, 0}, 30);
    // Fifty frames finish the teleport and let first-time allocations pass before the counter is
    // made.
    StepFrames(50);
    // The counter starts here, so it sees only the hundred idle frames. A single allocation in any
    // of them fails the test.
    veyran::testing::AllocationCounter counter;
    StepFrames(100);
    EXPECT_EQ(counter.count(), 0);
}

}  // namespace
}  // namespace teleport_test
