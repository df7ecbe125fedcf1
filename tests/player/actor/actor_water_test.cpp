/*
 * Runs heroes through water volumes and bouncy pads in a simulated world, and checks what the
 * player would notice: the blackout and return after a fall into a reset zone, the slowdown,
 * ripples and splashes of shallow water, enemies removed on contact, and the throw of a pad. The
 * fixture builds the land, the pool and the shared globals; tests add volumes and characters, move
 * them by a movement source or by setting the transform, step time and read state back. Every fade
 * trigger reports into one list of names, so a single comparison covers both the order of fades
 * and the view they went to.
 */
#include "player/actor/actor_water.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/enemies/actor_enemy.h"
#include "engine/audio/audio.h"
#include "engine/core/curve.h"
#include "engine/core/math.h"
#include "engine/render/particle_system.h"
#include "forms/abilities/actor_flame_boost.h"
#include "foundation/gameevents/actor_trigger_objects.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_info.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "foundation/utility/global_references.h"
#include "foundation/utility/position_data.h"
#include "player/actor/actor_player.h"
#include "player/actor/actor_safe_ground_detection.h"
#include "player/actor/actor_teleport.h"
#include "player/actor/trigger_object_bouncy_object.h"
#include "player/actor/water_zone.h"
#include "player/camera/actor_player_camera.h"
#include "player/input/action_sets.h"
#include "player/input/actor_input.h"
#include "player/input/input_system_character.h"
#include "player/movement/character_world.h"
#include "player/movement/movement_source.h"
#include "player/multiplayer/multiplayer.h"
#include "player/traversal/actor_ledge_grab.h"
#include "presentation/animation/anim_events_actor.h"
#include "support/event_recorder.h"
#include "support/gameplay_states.h"
#include "support/printers.h"

namespace {

using Corvo::Common::GameEvents::GameEventData;
using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventManager;
using Corvo::Common::GameEvents::GameEventTrigger;
using engine::Vector3;
using veyran::testing::EventRecorder;
using veyran::testing::PrintTo;

constexpr const char* kSplash = "event:/Player/Splash";

// Compares axis by axis, so a failure names the axis that is off. The default allows 5 cm on each,
// enough for ground contact and one frame of drift at low speed.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 0.05f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Shortcuts to one hero's components. The raw pointers belong to his game object and are usable
// only while it lives; `walk` is the one part owned here, which makes a Swimmer movable but not
// copyable.
struct Swimmer {
    movement_test::Character hero;
    Actor_Player* player = nullptr;
    Actor_Water* water = nullptr;
    Actor_Teleport* teleport = nullptr;
    Actor_SafeGroundDetection* ground = nullptr;
    Actor_PlayerCamera* camera = nullptr;
    Actor_LedgeGrab* ledge = nullptr;
    Actor_FlameBoost* boost = nullptr;
    AnimEvents_Actor* animEvents = nullptr;
    engine::ParticleSystem* ripples = nullptr;
    // Null while he stands. Tests reset it to end a walk.
    std::unique_ptr<MovementSource> walk;

    Actor* actor() const { return hero.actor; }
    Vector3 position() const { return hero.position(); }
};

// Land whose edge is at z = 5 (top at 0), a pool beyond it whose floor is 3 m down, and the fades
// each heard by name.
class WaterTest : public movement_test::CharacterWorld {
protected:
    // Land and pool floor meet here: the land box is centred at z = -5 and 20 long, so it spans
    // -15 to 5, and the pool floor runs from 5 to 25.
    static constexpr float kEdge = 5;
    static constexpr float kPoolFloor = -3;

    WaterTest() {
        globals = engine::Assets::Create<GlobalReferences>("GlobalReferences");
        globals->teleportPlayerToObjectEvent =
            engine::Assets::Create<GameEventData>("TeleportPlayerToObject");
        globals->teleportPlayerToPositionEvent =
            engine::Assets::Create<GameEventData>("TeleportPlayerToPosition");
        // One event per trigger, each heard under its own name. A P1 or P2 name in `fades`
        // therefore means one half of a split screen, a plain name the whole screen.
        globals->fadeToBlackFastTrigger = Heard("ToBlack");
        globals->fadeFromBlackFastTrigger = Heard("FromBlack");
        globals->fadeToBlackFastP1Trigger = Heard("ToBlackP1");
        globals->fadeFromBlackFastP1Trigger = Heard("FromBlackP1");
        globals->fadeToBlackFastP2Trigger = Heard("ToBlackP2");
        globals->fadeFromBlackFastP2Trigger = Heard("FromBlackP2");
        // Away from every spot the reset tests expect him back at, so a return to the start
        // position instead of a safe sample would fail their position checks.
        globals->gameStartPosition = engine::Assets::Create<PositionData>("Start", Vector3(2, 0, -3), 0);
        engine::Audio::LoadCatalog({{{kSplash, 300}}, {}});
        // Boxes are placed by their centre: half a metre below zero with a height of 1 puts the
        // walkable top at exactly 0.
        Box("Land", {0, -0.5f, kEdge - 10}, {20, 1, 20});
        Box("Pool floor", {0, kPoolFloor - 0.5f, kEdge + 10}, {20, 1, 20});
    }
    // A reset still running when the world goes gives the view back: the fades heard must still be here.
    ~WaterTest() override { runtime.reset(); }

    // The listener copies `name`, which is gone after the call, but keeps a plain pointer to the
    // fixture, so no fade may be raised once `fades` has been destroyed.
    GameEventTrigger Heard(const std::string& name) {
        GameEventData* event = engine::Assets::Create<GameEventData>(name);
        GameEventManager::AddListener(event, [this, name](const GameEventInfo&) { fades.push_back(name); });
        return GameEventTrigger(event);
    }

    // A trigger volume of `T` on "Trigger" around `centre`.
    template <class T>
    T* Volume(const std::string& name, const Vector3& centre, const Vector3& size) {
        // `centre` is the middle of the box, not its base: a centre at y = 0.25 with a height of
        // 0.5 gives water from 0 up to a surface at 0.5.
        engine::GameObject* object = engine::GameObject::Create(name);
        object->SetLayer(Layer("Trigger"));
        object->transform().SetPosition(centre);
        auto* box = object->AddComponent<engine::BoxCollider>();
        box->SetIsTrigger(true);
        box->SetSize(size);
        return object->AddComponent<T>();
    }

    // The deep pool: a reset zone over the pool's whole depth.
    WaterZone* ResetPool() {
        // Centred at y = -1.5 with height 3, so the water reaches from the floor at -3 up to 0,
        // level with the land, and starts at the edge, z = 5.
        WaterZone* pool = Volume<WaterZone>("Pool", {0, kPoolFloor / 2, kEdge + 10}, {20, -kPoolFloor, 20});
        pool->SetResetZone(true);
        return pool;
    }

    // Gives an object the trigger box by which zones notice it. The box is as wide and tall as the
    // hero and raised by half its height, so it starts at the feet and not below them.
    static engine::BoxCollider* Detector(engine::GameObject& o, std::vector<ActorBehaviour*>& list) {
        engine::GameObject* box = engine::GameObject::Create(o.name() + " Detector");
        box->transform().SetParent(&o.transform(), false);
        box->transform().SetLocalPosition({0, kHeight / 2, 0});
        auto* collider = box->AddComponent<engine::BoxCollider>();
        collider->SetIsTrigger(true);
        collider->SetSize({2 * kRadius, kHeight, 2 * kRadius});
        auto* detector = o.AddComponent<Actor_TriggerObjects>();
        detector->SetBoxCollider(collider);
        list.push_back(detector);
        return collider;
    }

    // A climber also has his own stick, written by the test, and a ledge grab that catches ledges.
    Swimmer MakeSwimmer(const std::string& name, const Vector3& feet, bool climber = false) {
        Swimmer s;
        veyran::content::HeroOptions options;
        options.name = name;
        options.position = feet;
        // Player and camera are switched off here because the hook below adds its own and keeps
        // the pointers to them.
        options.player = false;
        options.camera = false;
        // Captures the local `s` by reference, so it must run inside BuildHero, before this
        // function returns.
        options.extra = [&](engine::GameObject& o, std::vector<ActorBehaviour*>& list) {
            // Goes to the head of the list, before whatever is already there. The rest is
            // appended, which leaves the water behaviour behind the ground detection, teleport and
            // camera it works with.
            list.insert(list.begin(), s.player = o.AddComponent<Actor_Player>());
            list.push_back(s.ground = o.AddComponent<Actor_SafeGroundDetection>());
            list.push_back(s.teleport = o.AddComponent<Actor_Teleport>());
            engine::GameObject* beacon = engine::GameObject::Create(name + " Beacon");
            beacon->transform().SetParent(&o.transform(), false);
            s.teleport->SetTeleportBeacon(beacon);
            list.push_back(s.camera = veyran::content::AddHeroFreeRoamCamera(o).camera);
            list.push_back(s.ledge = o.AddComponent<Actor_LedgeGrab>());
            if (climber) {
                veyran::testing::AuthorLedgeGrab(o, *s.ledge);
                list.push_back(veyran::content::AddHeroInput(o, false).input);
            }
            list.push_back(s.boost = o.AddComponent<Actor_FlameBoost>());
            Detector(o, list);
            s.animEvents = o.AddComponent<AnimEvents_Actor>();
            // Not parented to the hero, so the ripples are found near him only if the water
            // behaviour moves them there.
            engine::GameObject* ripples = engine::GameObject::Create(name + " Ripples");
            s.ripples = ripples->AddComponent<engine::ParticleSystem>();
            list.push_back(s.water = o.AddComponent<Actor_Water>());
            s.water->SetWaterRipples(s.ripples);
            s.water->SetSplashEvent(kSplash);
            s.water->SetAnimEvents(s.animEvents);
        };
        s.hero = veyran::content::BuildHero(options);
        return s;
    }

    // Walks him at `speed` m/s along +z until Stop.
    static void Walk(Swimmer& s, float speed) {
        // The movement group receives only a raw pointer, so `s.walk` has to keep the source alive
        // for as long as he walks. It lives on the heap, so moving the Swimmer leaves that pointer
        // valid.
        s.walk =
            std::make_unique<MovementSource>(Vector3(0, 0, speed), nullptr, MovementPriorityLevel::UserInput,
                                             MovementSource::MotionType::Override, "Walk");
        s.hero.mover->movementGroup().AddMovementSource(s.walk.get());
    }

    GlobalReferences* globals = nullptr;
    // Names of the fades raised so far, oldest first.
    std::vector<std::string> fades;
};

// ---- the fall reset --------------------------------------------------------------------------------

TEST_F(WaterTest, AFallIntoDeepWaterFadesOutAndBringsHimBackToWhereHeStoodSafelyHalfASecondBefore) {
    // Timeline checked below, counted from the start of the reset: dark and still falling at 0.45
    // s, reset events and camera freed by 0.55 s, standing on land by 0.65 s, view back and
    // finished by 1.05 s.
    ResetPool();
    int resets = 0;
    GameEventTrigger onReset(engine::Assets::Create<GameEventData>("Resetting"));
    GameEventManager::AddListener(onReset.gameEventData.Get(), [&resets](const GameEventInfo&) { ++resets; });
    Swimmer jory = MakeSwimmer("Jory", {0, 0, 0});
    jory.water->SetEventsOnReset({onReset});
    EventRecorder finished(jory.water->fallResetEvent());
    // Told that the reset finished, a listener finds it over: the view back, no reset running (so one
    // may start the next at once).
    std::vector<std::string> whenTold;
    // Records two things at the moment of the call: whether a reset still runs, and the latest
    // fade. Reading `fades.back()` is fine because a reset cannot finish without having faded to
    // black first.
    jory.water->fallResetEvent().AddListener(Corvo::Common::Utility::Listener<>([&] {
        whenTold.push_back(jory.water->resetting() ? "still resetting" : "over");
        whenTold.push_back(fades.back());
    }));
    StepSeconds(0.5f);
    ExpectNear(jory.water->safeLandBuffer()[0], jory.position());  // sampled as soon as he stood

    const float speed = 2;
    Walk(jory, speed);
    // Updated by the predicate on every frame he is on safe ground, so it ends up as the last safe
    // spot before the fall and not the place where the reset began.
    float lastSafeZ = 0;
    const int frames = StepUntil([&] {
        if (jory.ground->onSafeGround()) lastSafeZ = jory.position().z;
        return jory.water->resetting();
    });
    ASSERT_GT(frames, 0);
    // Without this he would walk on after being put down: at 2 m/s, a tenth of a second is already
    // 0.2 m, four times the tolerance of the position check.
    jory.walk.reset();
    EXPECT_EQ(fades, std::vector<std::string>{"ToBlack"});
    EXPECT_TRUE(jory.camera->paused());
    // The buffer is a ring and `bufferIndex` is the slot written next, so the sample it points at
    // is the oldest one.
    const Vector3 oldest = jory.water->safeLandBuffer()[static_cast<size_t>(jory.water->bufferIndex())];
    // The oldest of three samples at least a quarter of a second apart: half a second to three
    // quarters (and a frame) before the last safe frame.
    EXPECT_GE(lastSafeZ - oldest.z, speed * 0.5f - 0.01f);
    // At 2 m/s the two bounds are 0.99 m and 1.5 m plus four frames' worth in metres. A nearer
    // sample would put him back too close to the edge, a farther one would mean a stale buffer.
    EXPECT_LE(lastSafeZ - oldest.z, speed * (0.75f + 2 * kFrame));

    StepSeconds(0.45f);  // still dark, still falling
    EXPECT_EQ(resets, 0);
    EXPECT_GT(jory.position().z, kEdge);
    StepSeconds(0.1f);
    EXPECT_EQ(resets, 1);
    EXPECT_FALSE(jory.camera->paused());
    StepSeconds(0.1f);  // the teleport has put him down
    ExpectNear(jory.position(), oldest);
    EXPECT_NEAR(engine::math::YawOf(jory.hero.object->transform().forward()), 0, 0.5f);
    // He is already back on land, yet the view must stay dark: fading in now would show the jump.
    EXPECT_EQ(fades.size(), 1u);
    StepSeconds(0.4f);
    EXPECT_EQ(fades, (std::vector<std::string>{"ToBlack", "FromBlack"}));
    EXPECT_FALSE(jory.water->resetting());
    EXPECT_EQ(finished.count(), 1u);
    // The fade back comes before the event, and the reset no longer counts as running when
    // listeners hear of it.
    EXPECT_EQ(whenTold, (std::vector<std::string>{"over", "FromBlack"}));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

// Covers samples taken before a teleport: if any survived, the fall would take him back to the
// place he had left.
TEST_F(WaterTest, RightAfterATeleportAFallBringsHimBackToTheTeleportTarget) {
    ResetPool();
    Swimmer jory = MakeSwimmer("Jory", {0, 0, -8});
    // Time enough to fill all three slots with samples from z = -8, so the check after the
    // teleport proves that each was overwritten.
    StepSeconds(1);
    const Vector3 target{1, 0, kEdge - 0.8f};
    jory.teleport->Teleport(target, 0);
    StepUntil([&] { return !jory.teleport->teleporting(); });
    for (const Vector3& sample : jory.water->safeLandBuffer()) ExpectNear(sample, target, 1e-4f);

    // At 4 m/s the 0.8 m to the edge take 0.2 s, less than the quarter second between samples, so
    // the oldest sample is still the target when he falls.
    Walk(jory, 4);
    ASSERT_GT(StepUntil([&] { return jory.water->resetting(); }), 0);
    jory.walk.reset();
    StepSeconds(1.2f);
    ExpectNear(jory.position(), target, 0.1f);
}

// A zone acts on the moment of entry, not on presence. An entry made during a teleport is used up,
// so ending the teleport inside the pool must not start a reset late.
TEST_F(WaterTest, ADeepPoolEnteredWhileTeleportingDoesNothingUntilEnteredAnew) {
    ResetPool();
    Swimmer jory = MakeSwimmer("Jory", {0, 0, 0});
    StepSeconds(0.5f);
    veyran::testing::StartTeleport(*jory.teleport);  // a tether teleport, say
    // On the pool floor, 3 m past the edge and well inside the zone.
    jory.hero.object->transform().SetPosition({0, kPoolFloor, kEdge + 3});
    veyran::testing::KeepTeleporting(*jory.teleport, 0.3f);
    EXPECT_FALSE(jory.water->resetting());
    veyran::testing::FinishTeleport(*jory.teleport);
    StepSeconds(0.3f);  // still inside: the zone has done its part for him
    EXPECT_FALSE(jory.water->resetting());
    EXPECT_TRUE(fades.empty());

    // Back on land for long enough to leave the zone, which makes the next move a fresh entry.
    jory.hero.object->transform().SetPosition({0, 0, 0});
    StepSeconds(0.3f);
    jory.hero.object->transform().SetPosition({0, kPoolFloor, kEdge + 3});
    StepSeconds(0.1f);
    EXPECT_TRUE(jory.water->resetting());
}

struct SplitCase {
    std::string name;
    bool multiplayer;
    // True if the swimmer created first is the one who falls.
    bool fallerLeads;
    std::vector<std::string> fades;
};

class WaterSplitTest : public WaterTest, public ::testing::WithParamInterface<SplitCase> {};

// Both swimmers exist in every case, so OneScreen shows that it is multiplayer mode, not a second
// hero, that splits the fades. Comparing the complete list also proves that the other player's
// half received nothing.
TEST_P(WaterSplitTest, OnlyTheFallingPlayersViewFadesOnASplitScreen) {
    const SplitCase& c = GetParam();
    ResetPool();
    Swimmer lead = MakeSwimmer("Jory", {-5, 0, 0});
    Swimmer second = MakeSwimmer("Dax", {5, 0, 0});
    if (c.multiplayer) Multiplayer::BeginMultiplayer();
    StepSeconds(0.5f);
    Swimmer& faller = c.fallerLeads ? lead : second;
    // Added to his own position so that he keeps his lane: from (5, 0, 0) he lands at (5, -3, 8),
    // inside a pool that spans x from -10 to 10.
    faller.hero.object->transform().SetPosition(faller.position() + Vector3(0, kPoolFloor, kEdge + 3));
    // Outlasts the whole reset, which takes about a second.
    StepSeconds(1.5f);
    EXPECT_EQ(fades, c.fades);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, WaterSplitTest,
    ::testing::Values(SplitCase{"OneScreen", false, false, {"ToBlack", "FromBlack"}},
                      SplitCase{"SplitLeadPlayer", true, true, {"ToBlackP1", "FromBlackP1"}},
                      SplitCase{"SplitSecondPlayer", true, false, {"ToBlackP2", "FromBlackP2"}}),
    veyran::testing::CaseName());

struct CutShortCase {
    std::string name;
    bool deactivate;  // else the behaviour is removed from the actor
};

class WaterCutShortTest : public WaterTest, public ::testing::WithParamInterface<CutShortCase> {};

// A reset darkens the view and pauses the camera, so whatever ends it early has to undo both, or
// the player is left with a black, frozen screen.
TEST_P(WaterCutShortTest, AResetCutShortGivesTheViewBackAndFreesTheCamera) {
    ResetPool();
    Swimmer jory = MakeSwimmer("Jory", {0, 0, 0});
    EventRecorder finished(jory.water->fallResetEvent());
    StepSeconds(0.5f);
    jory.hero.object->transform().SetPosition({0, kPoolFloor, kEdge + 3});
    // Inside the dark first half second, before he is teleported and before the camera is freed in
    // the normal course.
    StepSeconds(0.2f);
    ASSERT_TRUE(jory.water->resetting());
    ASSERT_TRUE(jory.camera->paused());

    if (GetParam().deactivate)
        jory.hero.object->SetActive(false);
    else
        jory.actor()->RemoveBehaviour(jory.water);
    // Checked without stepping a frame: the cleanup must happen within the deactivation or removal
    // itself, since a stopped routine gets no later turn.
    EXPECT_EQ(fades, (std::vector<std::string>{"ToBlack", "FromBlack"}));
    EXPECT_FALSE(jory.camera->paused());
    EXPECT_FALSE(jory.water->resetting());
    StepSeconds(1.5f);
    EXPECT_EQ(fades.size(), 2u);  // nothing more from the routine that was cut
    // A reset that was cut short is not reported as finished.
    EXPECT_EQ(finished.count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Ends, WaterCutShortTest,
                         ::testing::Values(CutShortCase{"ObjectDeactivated", true},
                                           CutShortCase{"BehaviourRemoved", false}),
                         veyran::testing::CaseName());

// ---- shallow water ---------------------------------------------------------------------------------

TEST_F(WaterTest, ShallowZonesSlowByTheFirstEnteredAndRippleAtTheSurfaceAroundHim) {
    // The two zones overlap from z = -1 to 1, and both have their surface at y = 0.5.
    WaterZone* first = Volume<WaterZone>("Ford", {0, 0.25f, -1}, {20, 0.5f, 4});  // z -3..1
    first->SetThiccness(0.3f);
    WaterZone* second = Volume<WaterZone>("Marsh", {0, 0.25f, 1}, {20, 0.5f, 4});  // z -1..3
    second->SetThiccness(0.7f);
    Swimmer jory = MakeSwimmer("Jory", {0, 0, -6});
    StepSeconds(0.3f);
    EXPECT_FALSE(jory.water->inWater());
    // Outside water the value is exactly 1, not 0.
    EXPECT_EQ(jory.water->waterThiccness(), 1);
    EXPECT_FALSE(jory.ripples->isPlaying());

    Walk(jory, 2);
    // In the middle of the overlap, having entered the first zone two metres earlier.
    StepUntil([&] { return jory.position().z > 0; });
    EXPECT_TRUE(jory.water->inWater());
    EXPECT_FLOAT_EQ(jory.water->waterThiccness(), 0.3f);  // in both, the first entered counts
    EXPECT_TRUE(jory.ripples->isPlaying());
    const Vector3 at = jory.position();
    // Just above the surface, 0.5 + 0.01, and ahead of him by a tenth of a second of walking: 2
    // m/s gives 0.2 m.
    ExpectNear(jory.ripples->transform().position(), {at.x, 0.5f + 0.01f, at.z + 2 * 0.1f}, 0.06f);
    // The emission grows with speed: 1.5 + 2 * 8.5 / 5 = 4.9 at 2 m/s.
    EXPECT_NEAR(jory.ripples->emissionRateMultiplier(), 1.5f + 2 * 8.5f / 5, 0.05f);

    // The first zone ends at z = 1, but the detector box trails behind his centre, so the extra
    // 0.8 m makes sure all of him is out. The 3.8 below does the same for the second zone's end at
    // 3.
    StepUntil([&] { return jory.position().z > 1.8f; });
    EXPECT_FLOAT_EQ(jory.water->waterThiccness(), 0.7f);  // out of the first
    StepUntil([&] { return jory.position().z > 3.8f; });
    EXPECT_FALSE(jory.water->inWater());
    EXPECT_EQ(jory.water->waterThiccness(), 1);
    EXPECT_FALSE(jory.ripples->isPlaying());
}

TEST_F(WaterTest, FootstepsSplashOnlyInWater) {
    // Spans z from 2 to 6, so he starts on dry ground and is later placed at its centre.
    Volume<WaterZone>("Ford", {0, 0.25f, 4}, {4, 0.5f, 4});
    Swimmer jory = MakeSwimmer("Jory", {0, 0, 0});
    StepSeconds(0.3f);
    jory.animEvents->WalkStep(Foot::Left);
    EXPECT_TRUE(engine::Audio::InstancesOf(kSplash).empty());

    jory.hero.object->transform().SetPosition({0, 0, 4});
    StepSeconds(0.1f);
    // Two steps by two routes: an animation event dispatched by its function name, then a direct
    // call. Each must splash, hence two instances.
    engine::AnimationEvent step;
    step.functionName = "RunStep";
    step.intParameter = 1;
    jory.animEvents->OnAnimationEvent(step);  // as a run clip would
    jory.animEvents->WalkStep(Foot::Right);
    const auto splashes = engine::Audio::InstancesOf(kSplash);
    ASSERT_EQ(splashes.size(), 2u);
    // The sound comes from 1 m above his feet, not from the ground.
    ExpectNear(splashes.front()->attributes.position, jory.position() + Vector3(0, 1, 0));

    jory.water->SetSplashEvent("");  // left out by the designer: silent, and no error
    jory.animEvents->WalkStep(Foot::Left);
    EXPECT_EQ(engine::Audio::InstancesOf(kSplash).size(), 2u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

struct EnemyCase {
    std::string name;
    bool resetZone;
};

class WaterEnemyTest : public WaterTest, public ::testing::WithParamInterface<EnemyCase> {};

// Both kinds of zone must remove an enemy; the fall reset is for players only.
TEST_P(WaterEnemyTest, AnEnemyWalkingIntoWaterIsRemoved) {
    WaterZone* zone = Volume<WaterZone>("Water", {0, 0.5f, 0}, {4, 1, 4});
    zone->SetResetZone(GetParam().resetZone);
    engine::GameObject* object = engine::GameObject::Create("Enemy");
    // Outside the zone, whose far side is at z = 2.
    object->transform().SetPosition({0, 0, 6});
    {
        // The actor gets its behaviour list while the batch is still open, and the scope closes
        // the batch before the first step.
        engine::CreationBatch batch(world());
        auto* actor = object->AddComponent<Actor>();
        std::vector<ActorBehaviour*> list{object->AddComponent<Actor_Enemy>()};
        Detector(*object, list);
        actor->SetActorBehaviours(list);
    }
    // Turns false once the object is destroyed, where the raw pointer would be left dangling.
    const engine::Ref<engine::GameObject> enemy = object;
    StepFrames(3);
    // Rules out a removal for some other reason: the enemy must survive three frames while dry, or
    // its later disappearance would prove nothing about water.
    ASSERT_TRUE(enemy);
    object->transform().SetPosition({0, 0, 0});
    StepFrames(2);
    EXPECT_FALSE(enemy);
}

INSTANTIATE_TEST_SUITE_P(Zones, WaterEnemyTest,
                         ::testing::Values(EnemyCase{"Shallow", false}, EnemyCase{"Deep", true}),
                         veyran::testing::CaseName());

// ---- bouncy objects --------------------------------------------------------------------------------

TEST_F(WaterTest, ABounceThrowsHimUpLetsGoOfALedgeRefreshesTheMidairBoostAndSquashesTheMesh) {
    auto* pad = Volume<TriggerObject_BouncyObject>("Pad", {0, 0.25f, 0}, {2, 0.5f, 2});
    // Used directly as the upward speed: 9 here is the 9 expected from `fallSpeed` below, where
    // positive means rising.
    pad->SetBounceHeight(9);
    engine::GameObject* mesh = engine::GameObject::Create("PadMesh");
    // A scale other than 1 shows that the squash multiplies the mesh's own size and that the end
    // restores that size.
    mesh->transform().SetLocalScale({2, 2, 2});
    pad->SetBounceMesh(mesh);
    pad->SetBounceAnimation(engine::AnimationCurve::Linear(0, 2, 1, 1));  // squashed, then back
    // Well away from the pad, so the only bounce is the one the test triggers by hand.
    Swimmer jory = MakeSwimmer("Jory", {0, 0, -6}, true);
    StepFrames(2);
    veyran::testing::StartLedgeGrab(*jory.ledge);
    // His one boost of this airborne phase, spent on the way up to the ledge.
    Corvo::Common::Input::InputButton& jump =
        CharacterActions(jory.actor()->GetBehaviour<Actor_Input>())->jump;
    // Held for one frame and then released, so the boost sees a single press.
    jump.UpdateButton(true);
    StepFrames(1);
    jump.UpdateButton(false);
    // Precondition: unless the boost has been spent, finding it available after the bounce would
    // show nothing.
    ASSERT_TRUE(jory.boost->usedMidairBoost());

    pad->Trigger(jory.actor());
    EXPECT_NEAR(jory.hero.controller->fallSpeed(), 9, 1e-3f);
    EXPECT_FALSE(jory.ledge->grabbing());
    EXPECT_FALSE(jory.boost->usedMidairBoost());
    EXPECT_EQ(pad->mostRecentBouncer(), jory.actor());
    StepFrames(1);  // a = 2 at the start: twice as wide, half as tall
    // On x and z 2 * 2 = 4, on y 2 / 2 = 1.
    ExpectNear(mesh->transform().localScale(), {4, 1, 4}, 1e-3f);
    // Just past the end of the one-second curve. The mesh must be at its original scale, with no
    // leftover from the last animated frame.
    StepSeconds(1.1f);
    ExpectNear(mesh->transform().localScale(), {2, 2, 2}, 1e-4f);
}

struct RebounceCase {
    std::string name;
    bool withMesh;
};

class BounceCooldownTest : public WaterTest, public ::testing::WithParamInterface<RebounceCase> {};

// Run with and without a mesh because the wait must not depend on the squash animation, which a
// pad without a mesh never plays.
TEST_P(BounceCooldownTest, TheLastBouncerWaitsHalfASecondWhileAnotherBouncesAtOnce) {
    auto* pad = Volume<TriggerObject_BouncyObject>("Pad", {0, 30, 0}, {2, 0.5f, 2});  // out of reach
    pad->SetBounceHeight(6);
    if (GetParam().withMesh) pad->SetBounceMesh(engine::GameObject::Create("PadMesh"));
    Swimmer jory = MakeSwimmer("Jory", {-3, 0, 0});
    Swimmer dax = MakeSwimmer("Dax", {3, 0, 0});
    StepSeconds(0.5f);  // both stand
    // The threshold lies just under the pad's throw of 6. Gravity takes a thrown hero below 5
    // within 0.3 s, so a later true can only come from a new bounce.
    auto bounced = [](const Swimmer& s) { return s.hero.controller->fallSpeed() > 5; };

    pad->Trigger(jory.actor());
    EXPECT_TRUE(bounced(jory));
    pad->ResetTrigger(jory.actor());
    // The wait binds only the most recent bouncer. That is still Jory at this point, so Dax is
    // thrown without delay and takes his place.
    pad->Trigger(dax.actor());  // another actor right after: thrown
    EXPECT_TRUE(bounced(dax));
    pad->ResetTrigger(dax.actor());
    StepSeconds(0.3f);  // a quick second bounce is refused
    pad->Trigger(dax.actor());
    EXPECT_FALSE(bounced(dax));
    pad->ResetTrigger(dax.actor());
    // Also shows that the refused try does not restart the wait: it was only 0.3 s ago, and
    // counting from it would refuse this bounce too.
    StepSeconds(0.3f);  // 0.6 s after his bounce, with or without a mesh
    pad->Trigger(dax.actor());
    EXPECT_TRUE(bounced(dax));
}

INSTANTIATE_TEST_SUITE_P(Pads, BounceCooldownTest,
                         ::testing::Values(RebounceCase{"WithAMesh", true},
                                           RebounceCase{"WithoutAMesh", false}),
                         veyran::testing::CaseName());

}  // namespace
