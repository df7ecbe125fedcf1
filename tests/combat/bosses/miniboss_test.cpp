/*
 * Drives the miniboss through its whole fight in a small arena and checks states, timings, hits,
 * spawned objects and the fight flag. MakeBoss wires a boss to the fixture's events and templates,
 * StartFight brings it from the intro to idling, and the helpers step frames and measure how long
 * a state lasts. Tests that need one particular attack call ChooseAttack until it comes up instead
 * of waiting out idle spells. The game events reach the boss inside the send call, while timed
 * changes need stepped frames. The last tests check the inversion of the punch curve without a
 * world.
 */
#include "combat/bosses/miniboss.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "combat/attacks/attack.h"
#include "combat/bosses/morvane_fight_early_warning_ring.h"
#include "combat/camps/reward_crystal.h"
#include "combat/damage/hitbox_collider.h"
#include "combat/damage/hitbox_root.h"
#include "combat/enemies/enemy_world.h"
#include "engine/animation/animator.h"
#include "engine/core/curve.h"
#include "engine/core/random.h"
#include "engine/physics/box_collider.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "foundation/flow/quitting.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_info.h"
#include "foundation/gameevents/game_event_manager.h"
#include "support/event_recorder.h"

namespace enemy_test {
namespace {

using Corvo::Common::GameEvents::GameEventData;
using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventManager;
using Corvo::Common::GameEvents::GameEventTrigger;
using State = Miniboss::MinibossState;
using veyran::testing::EventRecorder;

// Opens the boss's own choice and zone test to the odds tests: they are what a zone's boss would
// override, and calling them is what its idle state does.
class ProbeMiniboss : public Miniboss {
public:
    using Miniboss::ChooseAttack;
    using Miniboss::PlayerInPunchZone;
};

// The arena: the boss at the origin facing +z, its punch box 2 m up on its turning part, one punch
// zone 4 to 8 m in front of it, two crystals behind it, and a lead player 6 m in front (in the zone)
// with a hitbox on his own side. The punch reaches 0 m at 4.18 s and 10 m at 4.4 s.
class MinibossTest : public EnemyWorld {
protected:
    void SetUp() override {
        Floor();
        // The attack choice is random, so a fixed seed makes each run draw the same sequence.
        engine::Random::Seed(7);
        start = engine::Assets::Create<GameEventData>("MinibossStart");
        getHit = engine::Assets::Create<GameEventData>("MinibossGetHit");
        shake = engine::Assets::Create<GameEventData>("CameraShake");
        GameEventManager::AddListener(shake, [this](const GameEventInfo&) { ++shakes; });
        // The rock template is empty, so a spawned rock stays where it was put and the rain tests
        // can read its drop point later.
        rock = engine::Assets::Create<engine::Prefab>("Rock", [](engine::GameObject&) {});
        ring = engine::Assets::Create<engine::Prefab>("Ring", [](engine::GameObject& root) {
            root.AddComponent<MorvaneFight_EarlyWarningRing>()->_groundMask.value =
                engine::LayerMask::GetMask("Ground");
        });
        wave = engine::Assets::Create<engine::Prefab>("Wave", [](engine::GameObject& root) {
            auto* attack = root.AddComponent<Attack>();
            attack->SetTimeMode(Attack::TimeMode::Fixed);
            attack->SetLength(1);
        });
        // The player exists before a boss is built; tests that need him elsewhere, or gone, change
        // that first or step afterwards.
        player = MakePlayer("Jory", {0, 1, 6});
        playerHitbox = Hitbox(player, DamageTeam::Player1);
    }

    // A trigger box on "Hitbox" round the actor's middle, with its own root.
    HitboxRoot* Hitbox(const TestPlayer& p, DamageTeam team) {
        // The hitbox is a child of the actor, so it moves along when a test moves the player.
        engine::GameObject* object = engine::GameObject::Create(p.actor()->gameObject().name() + "Hitbox");
        object->SetLayer(Layer("Hitbox"));
        object->transform().SetParent(&p.actor()->transform(), false);
        object->transform().SetLocalPosition({0, 1, 0});
        auto* box = object->AddComponent<engine::BoxCollider>();
        box->SetIsTrigger(true);
        HitboxRoot* root = object->AddComponent<HitboxRoot>();
        root->SetParentActor(p.actor());
        root->AssignDamageTeam(team);
        object->AddComponent<HitboxCollider>()->SetRoot(root);
        return root;
    }

    RewardCrystal* Crystal(const std::string& name, const Vector3& at) {
        // MakeBoss calls this while its own batch is open, so the two batches nest.
        engine::CreationBatch batch(world());
        engine::GameObject* object = engine::GameObject::Create(name);
        object->transform().SetPosition(at);
        engine::GameObject* hitbox = engine::GameObject::Create(name + "Hitbox");
        hitbox->transform().SetParent(&object->transform(), false);
        auto* crystal = object->AddComponent<RewardCrystal>();
        // Saving and the camera cut are switched off, as the boss tests only need the crystal's
        // health and its broken state.
        crystal->_saveCrystal = false;
        crystal->_useCameraCut = false;
        crystal->_startingHealth = 2;
        crystal->_hitbox = hitbox->AddComponent<HitboxRoot>();
        return crystal;
    }

    // Breaks a crystal in one blow. It has to return void because it uses a fatal check, and a
    // failure here leaves only this function, not the test that called it.
    static void Break(RewardCrystal* crystal) {
        // The shield goes down before the strike, so that the blow counts against the health.
        crystal->ShieldDown();
        DamageInfo strike;
        // Well above the starting health of 2, so a single hit is enough.
        strike.amount = 10;
        strike.damageTeam = DamageTeam::Player1;
        crystal->_hitbox->Hit(strike);
        ASSERT_TRUE(crystal->broken());
    }

    template <class Boss = Miniboss>
    Boss* MakeBoss(int crystals = 2) {
        // Parent, little and body are overwritten on each call, so after a second MakeBoss they
        // belong to the newer boss.
        engine::CreationBatch batch(world());
        engine::GameObject* object = engine::GameObject::Create("Miniboss");
        // Parents first and then sets the local position, so the offsets below are relative to the
        // parent.
        auto child = [](engine::GameObject* parent, const char* name, const Vector3& at) {
            engine::GameObject* o = engine::GameObject::Create(name);
            o->transform().SetParent(&parent->transform(), false);
            o->transform().SetLocalPosition(at);
            return o;
        };
        engine::GameObject* rotator = child(object, "Rotator", {0, 0, 0});
        // The zone hangs on the boss object and not on the rotator, so it stays put while the boss
        // turns. Its 4 m box round (0, 1, 6) covers x from -2 to 2 and z from 4 to 8.
        engine::GameObject* zone = child(object, "PunchZone", {0, 1, 6});
        auto* zoneBox = zone->AddComponent<engine::BoxCollider>();
        zoneBox->SetSize({4, 4, 4});
        zoneBox->SetIsTrigger(true);
        parent = child(object, "Instances", {0, 0, 0});
        little = child(object, "LittleGuy", {0, 0, 0});
        body = child(object, "Body", {0, 0, 0});

        Boss* boss = object->AddComponent<Boss>();
        // The crystals stand free in the world, 3 m apart: with two of them x is -3 and 0. A count
        // of zero leaves the list empty.
        for (int i = 0; i < crystals; ++i)
            boss->_crystals.emplace_back(Crystal("Crystal" + std::to_string(i), {i * 3.0f - 3, 1, -8}));
        boss->_animator = object->AddComponent<engine::Animator>();
        boss->_yawRotator = rotator;
        boss->_punchSize = {1, 1};
        // The punch starts from the turning part, so its direction follows the yaw.
        boss->_punchCheckSource = child(rotator, "PunchSource", {0, 2, 0});
        // The curve is authored as time over distance: 0 m at 4.18 s and 10 m at 4.4 s. Read the
        // other way round it gives the fist's reach at a time, such as 5 m at 4.29 s and 6 m at
        // about 4.31 s.
        boss->_punchDistanceCurve = engine::AnimationCurve::Linear(0, 4.18f, 10, 4.4f);
        boss->_punchCameraShakeTrigger = GameEventTrigger(shake);
        boss->_minibossStartEvent = start;
        boss->_minibossGetHitEvent = getHit;
        boss->_shrinkCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
        // The first number is the scale at the start of the shrink and the second at its end; the
        // little form runs the other way, from 0 to 1.
        boss->_shrinkRange = {3, 0.5f};
        boss->_shrinkObject = body;
        boss->_littleGuy = little;
        boss->_shrinkRangeLittleGuy = {0, 1};
        boss->_rainPrefab = rock;
        boss->_earlyWarningPrefab = ring;
        boss->_aoePrefab = wave;
        boss->_aoeSpawnPosition = child(object, "AoeSpot", {0, 0, 3});
        boss->_instanceParent = parent;
        boss->_punchZones.emplace_back(zoneBox);
        int stage = 0;
        // The order of this list fixes the names Stage0 to Stage4 that the tests compare against,
        // so a new list belongs at the end.
        for (auto* list :
             {&boss->_triggersOnStartBigGuy, &boss->_triggersOnKillBigGuy, &boss->_triggersOnStartLittleGuy,
              &boss->_triggersOnKillLittleGuy, &boss->_triggersOnGetHit}) {
            const std::string name = "Stage" + std::to_string(stage++);
            GameEventData* event = engine::Assets::Create<GameEventData>(name);
            // The name is captured by value because the loop's copy is gone after each pass.
            GameEventManager::AddListener(event,
                                          [this, name](const GameEventInfo&) { stages.push_back(name); });
            list->emplace_back(event);
        }
        return boss;
    }

    // Listeners run inside this call, so a test can check the boss's state straight after it
    // without stepping.
    static void Send(GameEventData* event) { GameEventManager::Invoke(event, GameEventInfo{}); }

    // Steps until the boss is in `wanted`, at most `seconds`; whether it got there.
    bool StepUntil(const Miniboss& boss, State wanted, float seconds) {
        // The state is looked at before each step, so no time passes if the boss is already there,
        // and once more after the last step.
        for (float t = 0; t < seconds; t += kFrame) {
            if (boss.currentState() == wanted) return true;
            StepFrames(1);
        }
        return boss.currentState() == wanted;
    }

    // Seconds the boss stays in its current state, stepped frame by frame (at most `limit`).
    float SecondsInState(const Miniboss& boss, float limit = 20) {
        // Counts from now and not from when the state was entered, so a call in the middle of a
        // state gives what is left of it. A state that never changes gives about the limit, which
        // a length check then rejects.
        const State now = boss.currentState();
        int frames = 0;
        while (boss.currentState() == now && frames * kFrame < limit) {
            StepFrames(1);
            ++frames;
        }
        return frames * kFrame;
    }

    // Lets the boss start, then sends the start event: it idles.
    void StartFight(Miniboss& boss) {
        // The boss needs this frame to start and listen; a start event sent earlier would be
        // missed.
        StepFrames(1);
        Send(start);
        StepFrames(1);
        ASSERT_EQ(boss.currentState(), State::Chilling);
    }

    // Finds direct children only, in the order of the world's object list. The rain test relies on
    // that being the order of spawning.
    std::vector<engine::GameObject*> Children(const engine::GameObject* of, const std::string& name) {
        std::vector<engine::GameObject*> found;
        for (const auto& object : world().objects())
            if (object && !object->IsDestroyed() && object->name() == name &&
                object->transform().parent() == &of->transform())
                found.push_back(object.get());
        return found;
    }

    GameEventData* start = nullptr;
    GameEventData* getHit = nullptr;
    GameEventData* shake = nullptr;
    engine::Prefab* rock = nullptr;
    engine::Prefab* ring = nullptr;
    engine::Prefab* wave = nullptr;
    TestPlayer player;
    HitboxRoot* playerHitbox = nullptr;
    engine::GameObject* parent = nullptr;
    engine::GameObject* little = nullptr;
    engine::GameObject* body = nullptr;
    std::vector<std::string>
        stages;  // the trigger lists run, in order ("Stage0" start big ... "Stage4" get hit)
    int shakes = 0;
};

// ---- The state table ------------------------------------------------------------------------------

TEST_F(MinibossTest, WalksEveryStateOfItsTableForTheTimesItSays) {
    Miniboss* boss = MakeBoss();
    StepFrames(1);
    EXPECT_EQ(boss->currentState(), State::Intro);
    EXPECT_EQ(stages, (std::vector<std::string>{"Stage0"}));
    StepSeconds(2);
    EXPECT_EQ(boss->currentState(), State::Intro) << "the intro waits for the start event";

    Send(start);
    ASSERT_TRUE(StepUntil(*boss, State::Chilling, 0.1f));
    // Each idle spell lasts 4 s and then an attack runs for its own length and idles again, until
    // each attack has been seen.
    std::map<State, std::vector<float>> lengths;
    // Four keys mean idling and all three attacks have been seen. With the lead player in the zone
    // the rarer attacks have a one in four chance each, so 30 spells are nearly always enough, and
    // the seed keeps the outcome the same.
    for (int spell = 0; spell < 30 && lengths.size() < 4; ++spell) {
        ASSERT_EQ(boss->currentState(), State::Chilling);
        // The loop comes back here just as the boss goes idle again, so each measurement covers a
        // whole spell.
        lengths[State::Chilling].push_back(SecondsInState(*boss));
        const State attack = boss->currentState();
        ASSERT_TRUE(attack == State::Punching || attack == State::Raining || attack == State::AOE)
            << static_cast<int>(attack);
        lengths[attack].push_back(SecondsInState(*boss));
    }
    // The rain's 6.5 s is made up of a 1.5 s roar, ten drops half a second apart and half a second
    // after the last one.
    const std::map<State, float> expected{
        {State::Chilling, 4}, {State::Punching, 8}, {State::Raining, 6.5f}, {State::AOE, 4.5f}};
    for (const auto& [state, seconds] : expected) {
        ASSERT_FALSE(lengths[state].empty()) << "never entered " << static_cast<int>(state);
        // The measured time is a whole number of frames, so the tolerance leaves room for a frame
        // or two.
        for (float length : lengths[state]) EXPECT_NEAR(length, seconds, 0.05f) << static_cast<int>(state);
    }

    // A flinch interrupts whatever runs, and idles again after 3.5 s.
    Send(getHit);
    EXPECT_EQ(boss->currentState(), State::GetHit);
    EXPECT_EQ(stages.back(), "Stage4");
    EXPECT_NEAR(SecondsInState(*boss), 3.5f, 0.05f);
    EXPECT_EQ(boss->currentState(), State::Chilling);

    // The crystals broken, the next idle frame dies; the fight ends half a second after the little
    // form has gone.
    for (const auto& crystal : boss->_crystals) Break(crystal.Get());
    StepFrames(1);
    EXPECT_EQ(boss->currentState(), State::Dead);
    EXPECT_TRUE(Miniboss::minibossAggro());
    // Long enough for the little form to have fully grown before it is destroyed.
    StepSeconds(6);
    engine::Destroy(little);
    // The two checks sit on either side of the half second, at 0.45 s and 0.55 s.
    StepSeconds(0.45f);
    EXPECT_TRUE(Miniboss::minibossAggro());
    StepSeconds(0.1f);
    EXPECT_FALSE(Miniboss::minibossAggro());
    EXPECT_EQ(stages.back(), "Stage3");
    // Death is final: no idle spell follows, however long the world runs.
    StepSeconds(5);
    EXPECT_EQ(boss->currentState(), State::Dead);
}

TEST_F(MinibossTest, WithoutAPlayerItIdlesOnAndNeverAttacks) {
    // The player is destroyed and a frame stepped before the boss exists, so it has no player to
    // track from the start.
    engine::Destroy(&player.actor()->gameObject());
    StepFrames(1);
    Miniboss* boss = MakeBoss();
    StartFight(*boss);
    // This is 13 s at 50 frames a second, more than three idle spells of 4 s, so an attack would
    // have had three chances to begin.
    for (int frame = 0; frame < 13 * 50; ++frame) {
        StepFrames(1);
        ASSERT_EQ(boss->currentState(), State::Chilling) << "frame " << frame;
    }
    EXPECT_EQ(boss->trackedPlayer(), nullptr);
}

TEST_F(MinibossTest, AFlinchInTheIntroGoesOnToIdleWithoutTheStartEvent) {
    Miniboss* boss = MakeBoss();
    StepFrames(1);
    Send(getHit);
    EXPECT_EQ(boss->currentState(), State::GetHit);
    // Just past the 3.5 s of the flinch.
    StepSeconds(3.6f);
    // The flinch idles after it, and the idle spell goes on without the start event.
    EXPECT_EQ(boss->currentState(), State::Chilling);
    EXPECT_FALSE(boss->started());
}

// ---- The attack choice --------------------------------------------------------------------------------

struct Odds {
    const char* name;
    Vector3 lead;    // where the lead player stands
    Vector3 second;  // where a second player stands
    // Expected shares of the picks; each row adds up to 1.
    float punch, rain, area;
};

class MinibossOddsTest : public MinibossTest, public ::testing::WithParamInterface<Odds> {};

TEST_P(MinibossOddsTest, PicksAmongTheAttacksItCanPerform) {
    const Odds& odds = GetParam();
    // Both players are in place before the boss is built, so its first look at the zone already
    // sees the final layout.
    player.MoveTo(odds.lead);
    MakePlayer("Dax", odds.second);
    auto* boss = MakeBoss<ProbeMiniboss>();
    StartFight(*boss);
    StepFrames(2);
    ASSERT_EQ(boss->trackedPlayer(), player.actor()) << "only the lead player is tracked";
    std::map<State, int> picks;
    constexpr int kPicks = 4000;
    // No frame is stepped between the picks, so each one is made from the same positions and
    // simply replaces the state before it.
    for (int i = 0; i < kPicks; ++i) {
        boss->ChooseAttack();
        ++picks[boss->currentState()];
    }
    // For a share of one half over 4000 picks the standard deviation is about 0.008, so 0.03 is
    // nearly four of them. An attack that was never picked reads as zero here.
    EXPECT_NEAR(picks[State::Punching] / float(kPicks), odds.punch, 0.03f);
    EXPECT_NEAR(picks[State::Raining] / float(kPicks), odds.rain, 0.03f);
    EXPECT_NEAR(picks[State::AOE] / float(kPicks), odds.area, 0.03f);
}

// In the zone the lead player makes the punch half of the picks and leaves a quarter to each other
// attack; otherwise rain and area split evenly. The last row shows that a second player in the
// zone does not open the punch.
INSTANTIATE_TEST_SUITE_P(
    Zones, MinibossOddsTest,
    ::testing::Values(Odds{"LeadInTheZone", {0, 1, 6}, {12, 1, 0}, 0.5f, 0.25f, 0.25f},
                      Odds{"NobodyInTheZone", {12, 1, 0}, {-12, 1, 0}, 0, 0.5f, 0.5f},
                      Odds{"OnlyTheSecondPlayerInTheZone", {12, 1, 0}, {0, 1, 6}, 0, 0.5f, 0.5f}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The punch ------------------------------------------------------------------------------------

TEST_F(MinibossTest, ThePunchHitsItsTargetOnceInItsWindowAndThenIdles) {
    // The recorders are attached before the fight starts, so their counts cover the whole test.
    EventRecorder<DamageInfo> hits(playerHitbox->hitEvent());
    auto* boss = MakeBoss<ProbeMiniboss>();
    EventRecorder<> windup(boss->startPunchWindupEvent());
    EventRecorder<> swing(boss->startPunchAttackEvent());
    StartFight(*boss);
    StepFrames(2);
    // Picks again until the punch comes up. At even odds 50 tries practically cannot all miss, and
    // the check after the loop catches it if they do. The loop stops at the first punch, so its
    // windup is counted once.
    for (int tries = 0; boss->currentState() != State::Punching && tries < 50; ++tries) boss->ChooseAttack();
    ASSERT_EQ(boss->currentState(), State::Punching);
    EXPECT_EQ(windup.count(), 1u);
    EXPECT_TRUE(boss->windingUpPunch());

    // The window opens at 4.18 s, so 4.1 s is just short of it.
    StepSeconds(4.1f);
    EXPECT_FALSE(boss->windingUpPunch()) << "the windup ends after 3 s";
    EXPECT_TRUE(hits.empty()) << "nothing before the window";
    EXPECT_EQ(swing.count(), 0u);
    // The fist passes through him over several casts of the window.
    StepSeconds(0.4f);
    ASSERT_EQ(hits.count(), 1u) << "one hit per target and punch";
    EXPECT_EQ(swing.count(), 1u);
    const DamageInfo& hit = hits.last();
    EXPECT_FLOAT_EQ(hit.amount, Miniboss::kPunchDamage);
    // The boss faces +z here, so the push is read from z.
    EXPECT_NEAR(hit.force.z, 10, 1e-3f);
    EXPECT_EQ(hit.damageTeam, DamageTeam::Neutral);
    EXPECT_FALSE(hit.source);
    EXPECT_EQ(shakes, 1);

    // That makes 8.1 s, just past the punch's 8 s, and the recovery has added no further hit.
    StepSeconds(3.6f);
    EXPECT_EQ(boss->currentState(), State::Chilling);
    EXPECT_EQ(hits.count(), 1u);
}

TEST_F(MinibossTest, AFlinchInThePunchWindowCancelsTheHit) {
    EventRecorder<DamageInfo> hits(playerHitbox->hitEvent());
    auto* boss = MakeBoss<ProbeMiniboss>();
    StartFight(*boss);
    StepFrames(2);
    for (int tries = 0; boss->currentState() != State::Punching && tries < 50; ++tries) boss->ChooseAttack();
    ASSERT_EQ(boss->currentState(), State::Punching);
    // At 4.2 s the curve gives a reach of about 0.9 m.
    StepSeconds(4.2f);  // inside the window, the fist not yet 6 m out
    ASSERT_TRUE(hits.empty());
    Send(getHit);
    // By now the fist would have passed the player long ago, while the 3.5 s flinch is still
    // running.
    StepSeconds(1);
    EXPECT_EQ(boss->currentState(), State::GetHit);
    EXPECT_TRUE(hits.empty());
}

TEST_F(MinibossTest, ItTurnsTowardTheLeadPlayerAndHoldsThePunchsAimAfterTheWindup) {
    auto* boss = MakeBoss<ProbeMiniboss>();
    StartFight(*boss);
    // Yaw is measured from +z toward +x, so a player straight out on +x means 90 degrees.
    player.MoveTo({6, 1, 0});
    StepSeconds(2);
    EXPECT_NEAR(boss->currentYaw(), 90, 0.5f);
    EXPECT_NEAR(engine::math::EulerAngles(boss->_yawRotator->transform().localRotation()).y, 90, 0.5f);

    // Back into the zone for a punch; during the windup the boss follows him inside the zone.
    player.MoveTo({0, 1, 6});
    // Only about 3 s of the 4 s idle spell have gone by now, so the boss has not yet chosen an
    // attack by itself.
    StepSeconds(1);
    for (int tries = 0; boss->currentState() != State::Punching && tries < 50; ++tries) boss->ChooseAttack();
    ASSERT_EQ(boss->currentState(), State::Punching);
    // An x of 1.5 is still inside the zone, whose edge is at 2.
    player.MoveTo({1.5f, 1, 6});
    StepSeconds(1);
    // About 14 degrees.
    const float aimed = std::atan2(1.5f, 6.0f) * engine::math::kRad2Deg;
    EXPECT_NEAR(boss->targetYaw(), aimed, 0.5f);
    // After the third second the aim holds, though the player keeps moving; the yaw settles on it.
    StepSeconds(2.2f);
    player.MoveTo({-1.5f, 1, 6});
    // The player now stands as far to the other side, so an aim that still followed him would read
    // about -14 degrees.
    StepSeconds(1);
    EXPECT_NEAR(boss->targetYaw(), aimed, 0.5f);
    EXPECT_NEAR(boss->currentYaw(), aimed, 0.5f);
}

// ---- Rain and the area strike ---------------------------------------------------------------------

TEST_F(MinibossTest, RainDropsTenObjectsOnTheirRingsAndAimsAtTheOriginOnceThePlayerIsGone) {
    player.MoveTo({12, 1, 0});  // no punch: rain or area
    auto* boss = MakeBoss<ProbeMiniboss>();
    EventRecorder<> rain(boss->startRainAttackEvent());
    StartFight(*boss);
    StepFrames(2);
    for (int tries = 0; boss->currentState() != State::Raining && tries < 50; ++tries) boss->ChooseAttack();
    ASSERT_EQ(boss->currentState(), State::Raining);
    EXPECT_EQ(rain.count(), 1u);
    StepSeconds(1.45f);
    EXPECT_TRUE(Children(parent, "Rock").empty()) << "the roar comes first";
    // At 3.95 s the drops of 1.5, 2, 2.5, 3 and 3.5 s are down and the sixth, at 4 s, is not.
    StepSeconds(2.5f);  // five drops
    // Read from the actor instead of assumed, as the drop height is relative to where he really
    // stands.
    const float height = player.actor()->transform().position().y;
    const std::vector<engine::GameObject*> early = Children(parent, "Rock");
    ASSERT_EQ(early.size(), 5u);
    for (const engine::GameObject* drop : early) {
        const Vector3 at = drop->transform().position();
        EXPECT_NEAR(at.y - height, 25, 1e-3f) << "25 above the player";
        // The spread is up to 5 m on each axis by itself, so the drops fill a square and not a
        // circle.
        EXPECT_LE(std::abs(at.x - 12), 5.001f);
        EXPECT_LE(std::abs(at.z), 5.001f);
        // A quarter turn about x has the sine of half that angle, 45 degrees, as the quaternion's
        // x part.
        EXPECT_NEAR(drop->transform().rotation().x, std::sin(glm::radians(45.0f)), 1e-3f) << "pointing down";
    }

    // The player goes: the last drops fall round the origin. Rings are kept only where there is
    // ground under them (the floor ends 20 m out).
    engine::Destroy(&player.actor()->gameObject());
    // Now 6.25 s in, after the tenth drop at 6 s and before the end at 6.5 s.
    StepSeconds(2.3f);
    const std::vector<engine::GameObject*> drops = Children(parent, "Rock");
    ASSERT_EQ(drops.size(), 10u);
    // The first five were aimed at the player, so only the later ones are checked against the
    // origin.
    for (size_t i = 5; i < drops.size(); ++i) {
        const Vector3 at = drops[i]->transform().position();
        EXPECT_LE(std::abs(at.x), 5.001f);
        EXPECT_NEAR(at.y, 25, 1e-3f);
    }
    // The early drops lie between 7 and 17 m out in x and the late ones within 5 m of the origin,
    // so all ten have floor under them.
    EXPECT_EQ(engine::FindObjectsOfType<MorvaneFight_EarlyWarningRing>().size(), 10u);
    EXPECT_NEAR(SecondsInState(*boss), 0.25f, 0.05f) << "half a second after the last drop";
    EXPECT_EQ(boss->currentState(), State::Chilling);
}

TEST_F(MinibossTest, RingsThatFindNoGroundAreDroppedButTheirObjectsStillFall) {
    // The drops land between 35 and 45 m out on both axes, and the floor ends at 20.
    player.MoveTo({40, 1, 40});  // beyond the floor
    auto* boss = MakeBoss<ProbeMiniboss>();
    StartFight(*boss);
    StepFrames(2);
    for (int tries = 0; boss->currentState() != State::Raining && tries < 50; ++tries) boss->ChooseAttack();
    ASSERT_EQ(boss->currentState(), State::Raining);
    // Just past the rain's full 6.5 s, so the tenth object is down as well.
    StepSeconds(6.6f);
    EXPECT_EQ(Children(parent, "Rock").size(), 10u);
    EXPECT_TRUE(engine::FindObjectsOfType<MorvaneFight_EarlyWarningRing>().empty());
}

TEST_F(MinibossTest, TheAreaStrikeRoarsThenPlaysItsAttackAtItsSpot) {
    // Outside the punch zone, which leaves rain and the area strike with even odds.
    player.MoveTo({12, 1, 0});
    auto* boss = MakeBoss<ProbeMiniboss>();
    EventRecorder<> windup(boss->startRoarWindupEvent());
    EventRecorder<> roar(boss->startRoarAttackEvent());
    StartFight(*boss);
    StepFrames(2);
    for (int tries = 0; boss->currentState() != State::AOE && tries < 50; ++tries) boss->ChooseAttack();
    ASSERT_EQ(boss->currentState(), State::AOE);
    EXPECT_EQ(windup.count(), 1u);
    StepSeconds(1.45f);
    EXPECT_EQ(roar.count(), 0u);
    EXPECT_TRUE(Children(parent, "Wave").empty());
    // The step from 1.45 s to 1.55 s crosses the end of the 1.5 s windup.
    StepSeconds(0.1f);
    EXPECT_EQ(roar.count(), 1u);
    const std::vector<engine::GameObject*> waves = Children(parent, "Wave");
    ASSERT_EQ(waves.size(), 1u);
    // The spot hangs on the boss object and not on the rotator, so it is still at z 3 although the
    // boss has been turning toward a player on its side.
    EXPECT_NEAR(waves[0]->transform().position().z, 3, 1e-4f);
    const Attack* attack = waves[0]->GetComponent<Attack>();
    EXPECT_GT(attack->attackTimer(), 0) << "its timeline runs";
    // The strike belongs to no actor.
    EXPECT_EQ(attack->parentActor(), nullptr);
}

// ---- Death ----------------------------------------------------------------------------------------

TEST_F(MinibossTest, CrystalsBrokenDuringAnAttackEndTheFightAtTheNextIdleFrame) {
    player.MoveTo({12, 1, 0});
    auto* boss = MakeBoss<ProbeMiniboss>();
    StartFight(*boss);
    StepFrames(2);
    for (int tries = 0; boss->currentState() != State::AOE && tries < 50; ++tries) boss->ChooseAttack();
    ASSERT_EQ(boss->currentState(), State::AOE);
    Break(boss->_crystals[0].Get());
    StepSeconds(1);
    Break(boss->_crystals[1].Get());
    // That is 4.4 s into a strike of 4.5 s, with both crystals already broken.
    StepSeconds(3.4f);
    EXPECT_EQ(boss->currentState(), State::AOE) << "the strike plays out";
    ASSERT_TRUE(StepUntil(*boss, State::Chilling, 0.2f));
    // The crystals are looked at while idling, so it takes one idle frame to die.
    StepFrames(1);
    EXPECT_EQ(boss->currentState(), State::Dead);
}

TEST_F(MinibossTest, DyingShrinksTheBodyIntoTheLittleFormOverFourSecondsWithTheShakeEveryFrame) {
    Miniboss* boss = MakeBoss();
    StartFight(*boss);
    player.MoveTo({6, 1, 0});
    StepSeconds(1);
    // The boss must really be turned away, or the check for yaw 0 further down would prove
    // nothing.
    ASSERT_GT(std::abs(boss->currentYaw()), 45);
    for (const auto& crystal : boss->_crystals) Break(crystal.Get());
    StepFrames(1);
    ASSERT_EQ(boss->currentState(), State::Dead);
    StepSeconds(0.55f);
    EXPECT_EQ(stages.back(), "Stage1") << "the big body's end";
    StepSeconds(0.1f);
    EXPECT_NEAR(engine::math::EulerAngles(boss->_yawRotator->transform().localRotation()).y, 0, 1e-3f);
    // The linear curve makes the middle easy to work out: the body is at (3 + 0.5) / 2 = 1.75 and
    // the little form at 0.5.
    StepSeconds(2);
    // Halfway: the linear curve near 0.5.
    EXPECT_NEAR(body->transform().localScale().x, 1.75f, 0.1f);
    EXPECT_NEAR(little->transform().localScale().x, 0.5f, 0.04f);
    StepSeconds(2.1f);
    EXPECT_NEAR(body->transform().localScale().x, 0.5f, 0.02f);
    EXPECT_NEAR(little->transform().localScale().y, 1, 0.01f);
    // At 50 frames a second 4 s are 200 steps, and counting both ends gives 201. No punch was
    // thrown, so no other shake is mixed in.
    EXPECT_NEAR(shakes, 201, 1) << "one shake per frame of the 4 s, both ends included";
    EXPECT_EQ(stages.back(), "Stage2") << "the little form stands";
    StepSeconds(10);
    EXPECT_TRUE(Miniboss::minibossAggro()) << "until the little form goes";
}

TEST_F(MinibossTest, WithNoCrystalsItDiesOnItsFirstIdleFrame) {
    // An empty crystal list counts as all broken, yet the intro still waits for the start event.
    Miniboss* boss = MakeBoss(0);
    StepFrames(1);
    StepSeconds(1);
    EXPECT_EQ(boss->currentState(), State::Intro);
    Send(start);
    // Two frames are enough to go from the intro to idling and on to death.
    StepFrames(2);
    EXPECT_EQ(boss->currentState(), State::Dead);
}

// ---- The fight flag -------------------------------------------------------------------------------

TEST_F(MinibossTest, TheFightFlagGoesWithTheBossAndOnTheReturnToTheMenu) {
    // The flag is static and shared by all bosses, so this also shows that no earlier test has
    // left it set.
    EXPECT_FALSE(Miniboss::minibossAggro());
    Miniboss* first = MakeBoss();
    StepFrames(1);
    // The flag is up from the boss's first frame, before the start event is sent.
    EXPECT_TRUE(Miniboss::minibossAggro());
    Miniboss_City* second = MakeBoss<Miniboss_City>();
    StepFrames(1);

    // One of two arenas unloads: the other boss still fights.
    engine::Destroy(&first->gameObject());
    StepFrames(1);
    // One boss going away must not clear the flag for the other; it falls only with the last of
    // them.
    EXPECT_TRUE(Miniboss::minibossAggro());
    engine::Destroy(&second->gameObject());
    StepFrames(1);
    EXPECT_FALSE(Miniboss::minibossAggro());

    // A fight left for the menu.
    MakeBoss<Miniboss_Forest>();
    StepFrames(1);
    ASSERT_TRUE(Miniboss::minibossAggro());
    Quitting::quitToMenuEvent().Invoke();
    // The flag falls inside the event call, with the boss still in the world and no frame stepped.
    EXPECT_FALSE(Miniboss::minibossAggro());
}

// ---- The punch curve ------------------------------------------------------------------------------

TEST(MinibossCurveTest, InversionSwapsTimesAndValuesAndTakesReciprocalTangents) {
    using Key = engine::AnimationCurve::Key;
    // A key holds time, value, in-tangent and out-tangent. The first one, at time 0 with value 1
    // and slopes 2 and 4, becomes time 1 with value 0 and slopes 0.5 and 0.25.
    const engine::AnimationCurve source({Key{0, 1, 2, 4}, Key{2, 5, 0.5f, 0.25f}});
    const engine::AnimationCurve inverted = Miniboss::InvertCurve(source);
    ASSERT_EQ(inverted.length(), 2);
    EXPECT_FLOAT_EQ(inverted.keys()[0].time, 1);
    EXPECT_FLOAT_EQ(inverted.keys()[0].value, 0);
    EXPECT_FLOAT_EQ(inverted.keys()[0].inTangent, 0.5f);
    EXPECT_FLOAT_EQ(inverted.keys()[0].outTangent, 0.25f);
    EXPECT_FLOAT_EQ(inverted.keys()[1].time, 5);
    EXPECT_FLOAT_EQ(inverted.keys()[1].inTangent, 2);
    EXPECT_FLOAT_EQ(inverted.keys()[1].outTangent, 4);

    // A negative in-tangent swaps the reciprocals.
    const engine::AnimationCurve falling({Key{0, 3, -2, -4}});
    // The slopes -2 and -4 turn into -0.5 and -0.25 and then change places, so the in-tangent is
    // -0.25.
    EXPECT_FLOAT_EQ(Miniboss::InvertCurve(falling).keys()[0].inTangent, -0.25f);
    EXPECT_FLOAT_EQ(Miniboss::InvertCurve(falling).keys()[0].outTangent, -0.5f);
}

// A flat key has slope 0 and no finite reciprocal, so the inversion has to find another tangent
// for it.
TEST(MinibossCurveTest, FlatKeysInvertToAFiniteCurve) {
    using Key = engine::AnimationCurve::Key;
    // An eased reach: flat at both ends, as authored ease curves are.
    const engine::AnimationCurve eased = engine::AnimationCurve::EaseInOut(0, 4.18f, 10, 4.4f);
    const engine::AnimationCurve inverted = Miniboss::InvertCurve(eased);
    // The range runs past both keys, so the curve's behaviour outside them is covered too.
    for (float t = 4.1f; t <= 4.5f; t += 0.01f) EXPECT_TRUE(std::isfinite(inverted.Evaluate(t))) << t;
    EXPECT_NEAR(inverted.Evaluate(4.18f), 0, 1e-4f);
    EXPECT_NEAR(inverted.Evaluate(4.4f), 10, 1e-4f);
    // In between it climbs along the chord of the two keys.
    EXPECT_NEAR(inverted.Evaluate(4.29f), 5, 1e-3f);

    // A single flat key has no neighbour to draw a chord to, so its tangents become 0.
    const engine::AnimationCurve single = Miniboss::InvertCurve(engine::AnimationCurve({Key{1, 2, 0, 0}}));
    EXPECT_EQ(single.keys()[0].inTangent, 0);
    EXPECT_EQ(single.keys()[0].outTangent, 0);
}

}  // namespace
}  // namespace enemy_test
