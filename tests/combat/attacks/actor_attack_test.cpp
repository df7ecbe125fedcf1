/*
 * Drives a character's attack runner frame by frame and checks when attacks start, follow each
 * other, are refused, are cancelled and report landed hits. One fixture builds a character with
 * the runner and the siblings its gate consults; a second drops a hero onto a floor for the rule
 * about attacks in the air. A request travels from TryAttack through the gate into a queue that is
 * read after the frame's updates, so a test steps a frame before it looks for the new attack.
 * StartAttack skips both gate and queue. Event recorders are attached before the action they
 * count.
 */
#include "combat/attacks/actor_attack.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "combat/attacks/actor_dodge.h"
#include "combat/attacks/attack.h"
#include "combat/attacks/attack_action.h"
#include "combat/damage/actor_health_and_death.h"
#include "combat/damage/damage_info.h"
#include "combat/damage/hitbox_collider.h"
#include "combat/damage/hitbox_root.h"
#include "content/heroes/hero_builder.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "engine/scene/world.h"
#include "forms/abilities/actor_heavy_pick_up.h"
#include "forms/abilities/actor_overload.h"
#include "forms/abilities/actor_smashing.h"
#include "forms/transformation/actor_transformation.h"
#include "foundation/utility/global_references.h"
#include "player/actor/actor.h"
#include "player/actor/actor_teleport.h"
#include "player/movement/actor_movement.h"
#include "player/traversal/actor_free_running.h"
#include "player/traversal/actor_rail_grind.h"
#include "story/conversations/actor_conversation.h"
#include "story/interaction/actor_interaction.h"
#include "story/interaction/interactable.h"
#include "support/allocation_counter.h"
#include "support/event_recorder.h"
#include "support/gameplay_states.h"
#include "support/printers.h"
#include "support/runtime_fixture.h"
#include "ui/menus/pause_receiver.h"

namespace {

using engine::LogLevel;
using veyran::testing::EventRecorder;
using veyran::testing::PrintTo;

DamageInfo Hit(float amount) {
    DamageInfo hit;
    hit.amount = amount;
    return hit;
}

// Every sibling the gate reads, so a case can set any of their flags.
struct Siblings {
    Actor_HealthAndDeath* health = nullptr;
    Actor_Interaction* interaction = nullptr;
    Actor_Conversation* conversation = nullptr;
    Actor_Dodge* dodge = nullptr;
    Actor_Teleport* teleport = nullptr;
    Actor_HeavyPickUp* pickUp = nullptr;
    Actor_Smashing* smashing = nullptr;
    Actor_FreeRunning* freeRunning = nullptr;
    Actor_Overload* overload = nullptr;
    Actor_RailGrind* railGrind = nullptr;
    Actor_Transformation* transformation = nullptr;
};

class AttackRunnerTest : public veyran::testing::RuntimeTest {
protected:
    void SetUp() override {
        // The teleport among the siblings subscribes to the shared teleport events at start-up.
        engine::Assets::Create<GlobalReferences>("GlobalReferences");
        engine::GameObject* object = engine::GameObject::Create("Brute");
        {
            // The batch spans both the adding of the components and SetActorBehaviours, so the
            // actor has its full list by the time the batch closes.
            engine::CreationBatch batch(world());
            actor = object->AddComponent<Actor>();
            runner = object->AddComponent<Actor_Attack>();
            s.health = object->AddComponent<Actor_HealthAndDeath>();
            s.interaction = object->AddComponent<Actor_Interaction>();
            s.interaction->SetInteractionPoint(&object->transform());
            s.conversation = object->AddComponent<Actor_Conversation>();
            s.dodge = object->AddComponent<Actor_Dodge>();
            s.teleport = object->AddComponent<Actor_Teleport>();
            s.pickUp = object->AddComponent<Actor_HeavyPickUp>();
            s.smashing = object->AddComponent<Actor_Smashing>();
            s.freeRunning = object->AddComponent<Actor_FreeRunning>();
            s.overload = object->AddComponent<Actor_Overload>();
            s.railGrind = object->AddComponent<Actor_RailGrind>();
            s.transformation = object->AddComponent<Actor_Transformation>();
            actor->SetActorBehaviours({runner, s.health, s.interaction, s.conversation, s.dodge, s.teleport,
                                       s.pickUp, s.smashing, s.freeRunning, s.overload, s.railGrind,
                                       s.transformation});
        }
        StepSeconds(0.6f);  // a fresh health counts as just damaged: past its stagger time
    }

    // A fixed-length attack with its combo start time.
    static const engine::Prefab* Swing(const char* name, float length, float comboStartTime) {
        // The numbers are captured by value because the builder can run long after this function
        // has returned.
        return engine::Assets::Create<engine::Prefab>(name,
                                                      [length, comboStartTime](engine::GameObject& root) {
                                                          Attack* attack = root.AddComponent<Attack>();
                                                          attack->SetTimeMode(Attack::TimeMode::Fixed);
                                                          attack->SetLength(length);
                                                          attack->SetComboStartTime(comboStartTime);
                                                      });
    }

    // The template of the current attack, by its instance's name.
    std::string Current() const {
        const Attack* attack = runner->currentAttack();
        return attack ? attack->gameObject().name() : "none";
    }

    Actor* actor = nullptr;
    Actor_Attack* runner = nullptr;
    Siblings s;
};

// ---- queue and combo timing -----------------------------------------------------------------------

TEST_F(AttackRunnerTest, ARequestWhileIdleStartsInTheSameFrame) {
    EventRecorder starts(runner->attackStartEvent());
    ASSERT_TRUE(runner->TryAttack(Swing("Jab", 0.5f, 0.2f)));
    EXPECT_EQ(starts.count(), 0u);  // queued: the queue is read after all frame updates
    StepFrames(1);
    ASSERT_EQ(starts.count(), 1u);
    EXPECT_EQ(starts.last(), runner->currentAttack());
    EXPECT_EQ(Current(), "Jab");
    EXPECT_TRUE(runner->attacking());
}

TEST_F(AttackRunnerTest, AFollowUpStartsInTheFirstFrameAfterTheComboStartTimeNotAtTheEnd) {
    EventRecorder starts(runner->attackStartEvent());
    runner->TryAttack(Swing("Jab", 1.0f, 0.2f));
    StepFrames(1);
    // A Ref instead of a plain pointer, because it tests false once its object is destroyed; that
    // makes the later check for a surviving Jab possible.
    const engine::Ref<Attack> jab = runner->currentAttack();
    runner->TryAttack(Swing("Cross", 1.0f, 0.2f));
    // Frames count the time since the start up to 0.2 s: the follow-up waits while it is not past.
    StepFrames(9);
    EXPECT_EQ(Current(), "Jab");
    StepFrames(1);
    EXPECT_EQ(Current(), "Jab");  // 0.2 s exactly is not past it
    StepFrames(1);
    EXPECT_EQ(Current(), "Cross");
    EXPECT_EQ(starts.count(), 2u);
    // The first attack is not stopped: it plays out its own timeline beside the second.
    ASSERT_TRUE(jab);
    EXPECT_FALSE(jab->attackFinished());
}

TEST_F(AttackRunnerTest, AComboStartTimePastTheLengthWaitsForTheEndAndStartsTheFrameAfter) {
    // A combo start time of 5 s cannot be reached within a length of 0.3 s, so the end of the
    // attack is what lets the follow-up in.
    runner->TryAttack(Swing("Slam", 0.3f, 5));
    StepFrames(1);
    const engine::Ref<Attack> slam = runner->currentAttack();
    runner->TryAttack(Swing("Sweep", 0.3f, 0));
    int frames = 0;
    // The cap of 100 frames, 2 s, turns an attack that does not finish into a failed assertion
    // below instead of an endless loop.
    while (!slam->attackFinished() && frames < 100) {
        EXPECT_EQ(Current(), "Slam");
        StepFrames(1);
        ++frames;
    }
    ASSERT_TRUE(slam->attackFinished());
    EXPECT_EQ(Current(), "Slam");
    StepFrames(1);
    EXPECT_EQ(Current(), "Sweep");
}

TEST_F(AttackRunnerTest, QueuedRequestsStartInTheirOrderOnePerFrame) {
    EventRecorder starts(runner->attackStartEvent());
    // With a combo start time of 0 the next request waits just until some time has passed: One has
    // run 0 s in its starting frame and 0.02 s in the next, when Two may start.
    runner->TryAttack(Swing("One", 0.1f, 0));
    runner->TryAttack(Swing("Two", 0.1f, 0));
    runner->TryAttack(Swing("Three", 0.1f, 0));
    StepFrames(1);
    EXPECT_EQ(Current(), "One");
    StepFrames(1);
    EXPECT_EQ(Current(), "Two");
    StepFrames(1);
    EXPECT_EQ(Current(), "Three");
    StepFrames(10);
    EXPECT_EQ(starts.count(), 3u);
}

TEST_F(AttackRunnerTest, TimeSinceTheAttackEndedRunsOnlyWithNothingQueuedOrAttacking) {
    const float idle = runner->timeSinceAttackEnded();
    EXPECT_GT(idle, 0);
    StepFrames(5);
    EXPECT_NEAR(runner->timeSinceAttackEnded(), idle + 5 * kFrame, 1e-4f);
    runner->TryAttack(Swing("Jab", 0.2f, 0));
    StepFrames(1);
    EXPECT_EQ(runner->timeSinceAttackEnded(), 0);
    StepFrames(5);  // still attacking
    EXPECT_EQ(runner->timeSinceAttackEnded(), 0);
    // Jab has about 0.1 s left of its 0.2 s, so roughly 0.4 s of this half second are idle; the
    // bound of 0.2 s leaves room for the exact ending frame.
    StepSeconds(0.5f);
    EXPECT_GT(runner->timeSinceAttackEnded(), 0.2f);
    runner->TryAttack(Swing("Cross", 0.2f, 0));
    StepFrames(1);
    EXPECT_EQ(runner->timeSinceAttackEnded(), 0);
}

TEST_F(AttackRunnerTest, TheCurrentAttackTakesTheYawRotatorsFacing) {
    engine::GameObject* yaw = engine::GameObject::Create("Yaw");
    runner->SetYawRotator(yaw);
    runner->TryAttack(Swing("Jab", 1, 0));
    StepFrames(1);
    // Turned after the attack has started, so the test would fail if the facing were copied just
    // once at the start.
    yaw->transform().SetEulerAngles({0, 90, 0});
    StepFrames(1);
    EXPECT_NEAR(runner->currentAttack()->transform().eulerAngles().y, 90, 1e-3f);
    yaw->transform().SetEulerAngles({0, -30, 0});
    StepFrames(1);
    // An angle of -30 may be read back as 330; DeltaAngle treats the two as equal, where a plain
    // comparison would be off by 360.
    EXPECT_NEAR(engine::math::DeltaAngle(runner->currentAttack()->transform().eulerAngles().y, -30), 0,
                1e-3f);
}

// ---- the gate -------------------------------------------------------------------------------------
// Its set of states is checked state by state with every other gate's; these cases show that the
// runner asks it, with states their owners really raise.

struct GateCase {
    const char* name;
    std::function<void(Siblings&, bool)> block;  // sets (true) or clears (false) the blocking state
};

class AttackGateTest : public AttackRunnerTest, public ::testing::WithParamInterface<GateCase> {
protected:
    // Pausing goes through static calls and is not tied to the fixture's character, so it is
    // lifted here to keep a paused state from reaching the next test.
    void TearDown() override { PauseReceiver::Unpause(); }
};

TEST_P(AttackGateTest, ABusyCharacterIsRefusedAndNothingIsQueuedUntilItIsFree) {
    EventRecorder starts(runner->attackStartEvent());
    GetParam().block(s, true);
    EXPECT_FALSE(runner->CanAttack());
    EXPECT_FALSE(runner->TryAttack(Swing("Jab", 0.2f, 0)));
    GetParam().block(s, false);
    // Clearing a stagger takes effect at the next update, so these frames both let the character
    // recover and give a wrongly kept request time to start.
    StepFrames(3);
    EXPECT_EQ(starts.count(), 0u);  // the refused request was not kept
    EXPECT_TRUE(runner->TryAttack(Swing("Cross", 0.2f, 0)));
    StepFrames(1);
    EXPECT_EQ(Current(), "Cross");
}

INSTANTIATE_TEST_SUITE_P(
    Gates, AttackGateTest,
    ::testing::Values(GateCase{"Staggering",
                               [](Siblings& s, bool on) {
                                   if (on)
                                       s.health->DamageReceived(Hit(1));
                                   else
                                       s.health->SetStaggerTime(0);  // over at the next update
                               }},
                      GateCase{"Interacting",
                               [](Siblings& s, bool on) {
                                   if (on)
                                       s.interaction->StartInteraction(
                                           engine::GameObject::Create("Lever")->AddComponent<Interactable>());
                                   else
                                       s.interaction->StopInteraction();
                               }},
                      GateCase{"Paused",
                               [](Siblings&, bool on) {
                                   on ? PauseReceiver::Pause() : PauseReceiver::Unpause();
                               }}),
    veyran::testing::CaseName());

// An attack in progress is no reason for refusal. Cross is accepted at once but waits, since one
// frame after the start Jab stands at 0.02 s of its 0.5 s combo start time.
TEST_F(AttackRunnerTest, TheGateLetsARequestDuringAnAttackQueueBehindIt) {
    runner->TryAttack(Swing("Jab", 1, 0.5f));
    StepFrames(1);
    EXPECT_TRUE(runner->attacking());
    EXPECT_TRUE(runner->TryAttack(Swing("Cross", 1, 0.5f)));
    StepFrames(1);
    EXPECT_EQ(Current(), "Jab");
}

TEST_F(AttackRunnerTest, StartAttackBypassesTheGate) {
    veyran::testing::StartTeleport(*s.teleport);  // the gate refuses while he teleports
    ASSERT_FALSE(runner->CanAttack());
    // No frame is stepped between the call and the checks: the attack is current as soon as
    // StartAttack returns, unlike a queued request.
    runner->StartAttack(Swing("Charge", 1, 0));
    EXPECT_EQ(Current(), "Charge");
    EXPECT_TRUE(runner->attacking());
}

// ---- cancelling -----------------------------------------------------------------------------------

TEST_F(AttackRunnerTest, CancellingRemovesTheAttackAtOnceAndDropsTheQueuedFollowUps) {
    EventRecorder starts(runner->attackStartEvent());
    EventRecorder cancels(runner->attackCancelEvent());
    runner->TryAttack(Swing("Jab", 1, 0.1f));
    StepFrames(1);
    const engine::Ref<Attack> jab = runner->currentAttack();
    runner->TryAttack(Swing("Cross", 1, 0.1f));
    // No frame runs between this call and the checks, so the instance, the attacking state and the
    // event must all be dealt with inside it.
    runner->CancelCurrentAttack();
    EXPECT_FALSE(jab);
    EXPECT_EQ(runner->currentAttack(), nullptr);
    EXPECT_FALSE(runner->attacking());
    EXPECT_EQ(cancels.count(), 1u);
    StepSeconds(1);
    EXPECT_EQ(starts.count(), 1u);  // the follow-up went with the combo it belonged to

    runner->CancelCurrentAttack();  // nothing to cancel
    EXPECT_EQ(cancels.count(), 1u);
    EXPECT_TRUE(runner->TryAttack(Swing("Again", 1, 0)));
    StepFrames(1);
    EXPECT_EQ(Current(), "Again");
}

struct InterruptCase {
    const char* name;
    bool canBeInterrupted;
};

class AttackInterruptTest : public AttackRunnerTest, public ::testing::WithParamInterface<InterruptCase> {};

TEST_P(AttackInterruptTest, DamageCancelsTheAttackAtOnceOnlyWhenItMayBeInterrupted) {
    EventRecorder cancels(runner->attackCancelEvent());
    runner->SetCanBeInterrupted(GetParam().canBeInterrupted);
    runner->TryAttack(Swing("Jab", 1, 0.1f));
    StepFrames(1);
    const engine::Ref<Attack> jab = runner->currentAttack();
    s.health->DamageReceived(Hit(5));
    EXPECT_EQ(static_cast<bool>(jab), !GetParam().canBeInterrupted);
    EXPECT_EQ(runner->attacking(), !GetParam().canBeInterrupted);
    EXPECT_EQ(cancels.count(), GetParam().canBeInterrupted ? 1u : 0u);
    s.health->DamageReceived(Hit(5));  // a second hit with nothing left to cancel
    EXPECT_EQ(cancels.count(), GetParam().canBeInterrupted ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Interrupts, AttackInterruptTest,
                         ::testing::Values(InterruptCase{"Interruptible", true},
                                           InterruptCase{"Steadfast", false}),
                         veyran::testing::CaseName());

// Requests wait for the end of the frame's updates, so a cancel in the same frame comes first. It
// has to empty the queue even though no attack is current.
TEST_F(AttackRunnerTest, CancellingWhileIdleStillDropsARequestMadeThisFrame) {
    EventRecorder starts(runner->attackStartEvent());
    runner->TryAttack(Swing("Jab", 1, 0));
    runner->CancelCurrentAttack();  // a conversation or a grapple began in the same frame's updates
    StepFrames(2);
    EXPECT_EQ(starts.count(), 0u);
}

// What stops a queued follow-up without cancelling anything: a death of a character that damage
// does not interrupt (or a conversation that stops gameplay, checked with the gate's set).
TEST_F(AttackRunnerTest, AQueuedFollowUpNeverStartsAfterADeathAndDoesNotComeBackAfterwards) {
    // With interruption off the damage does not cancel Jab, so it cannot be a cancel that removes
    // Cross from the queue.
    runner->SetCanBeInterrupted(false);
    EventRecorder starts(runner->attackStartEvent());
    runner->TryAttack(Swing("Jab", 1, 0.3f));
    StepFrames(1);
    runner->TryAttack(Swing("Cross", 1, 0.3f));
    s.health->DamageReceived(Hit(1e6f));
    ASSERT_TRUE(s.health->dead());
    // Two seconds exceed Jab's combo start time of 0.3 s and its length of 1 s, so both moments
    // that let a follow-up in have gone by.
    StepSeconds(2);
    EXPECT_EQ(starts.count(), 1u);
    // Reviving tells a dropped request from one merely held back: a held one would start within
    // the next two frames.
    s.health->Revive();
    StepFrames(2);
    EXPECT_EQ(starts.count(), 1u);
}

TEST_F(AttackRunnerTest, AConversationThatLetsGameplayGoOnDoesNotStopAttacks) {
    veyran::testing::StartConversation(*s.conversation, Conversation::ConversationType::CombatGrunt);
    EXPECT_TRUE(runner->TryAttack(Swing("Jab", 1, 0)));
    StepFrames(1);
    EXPECT_EQ(Current(), "Jab");
}

// ---- landed hits ----------------------------------------------------------------------------------

TEST_F(AttackRunnerTest, TheHitsOfOneSwingRestartTheLandedTimerOnce) {
    EXPECT_EQ(runner->timeSinceAttackLanded(), Actor_Attack::kLandedTimerCap);
    runner->attackLandedEvent().Invoke(DamageInfo{});
    StepFrames(10);  // 0.2 s
    // This hit comes 0.2 s after the first and leaves the timer running; the next, at 0.6 s, sets
    // it to zero. The limit that separates one swing from the next lies between the two.
    runner->attackLandedEvent().Invoke(DamageInfo{});
    EXPECT_NEAR(runner->timeSinceAttackLanded(), 0.2f, 1e-4f);
    StepFrames(20);  // 0.6 s since the first hit
    runner->attackLandedEvent().Invoke(DamageInfo{});
    EXPECT_EQ(runner->timeSinceAttackLanded(), 0);
    // Long enough for the timer to reach its cap; the exact equality holds because the value stops
    // there instead of growing on.
    StepSeconds(150);
    EXPECT_EQ(runner->timeSinceAttackLanded(), Actor_Attack::kLandedTimerCap);
}

// ---- bad templates --------------------------------------------------------------------------------

TEST_F(AttackRunnerTest, ATemplateWithoutStepsRunsItsLengthAndEnds) {
    runner->TryAttack(Swing("Empty", 0.3f, 0));
    StepFrames(1);
    ASSERT_NE(runner->currentAttack(), nullptr);
    EXPECT_TRUE(runner->currentAttack()->attackActions().empty());
    StepSeconds(0.4f);
    EXPECT_FALSE(runner->attacking());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// The failing template is started while Jab runs, to show that the failure leaves the current
// attack and the number of starts untouched.
TEST_F(AttackRunnerTest, ATemplateWithoutAnAttackIsReportedAndStartsNothing) {
    EventRecorder starts(runner->attackStartEvent());
    const engine::Prefab* bare =
        engine::Assets::Create<engine::Prefab>("Bare", [](engine::GameObject& root) { root.SetTag("Bare"); });
    runner->TryAttack(Swing("Jab", 1, 0));
    StepFrames(1);
    const engine::Ref<Attack> jab = runner->currentAttack();
    runner->StartAttack(bare);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "the attack template \"Bare\" has no Attack at its root"));
    EXPECT_EQ(starts.count(), 1u);
    EXPECT_EQ(runner->currentAttack(), jab.Get());  // the running attack carries on
    StepFrames(1);
    EXPECT_EQ(world().Find("Bare"), nullptr);  // the half-made instance is gone
}

// Null is tried at three entry points. Each logs one error, which makes three, and TryAttack also
// reports the refusal through its result.
TEST_F(AttackRunnerTest, AMissingTemplateIsReportedAndRefused) {
    EventRecorder starts(runner->attackStartEvent());
    EXPECT_FALSE(runner->TryAttack(nullptr));
    runner->AddAttackToQueue(nullptr);
    runner->StartAttack(nullptr);
    StepFrames(2);
    EXPECT_EQ(starts.count(), 0u);
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
}

// ---- steady state ---------------------------------------------------------------------------------

// A step that strikes a hitbox every time it is sampled and reports the landed hit, as an open
// hurtbox window would.
class Strike : public AttackAction {
public:
    // The base class samples first. The target is still empty in the attack's first frame, because
    // the test can set it just after the instance exists, so an unset target has to pass quietly.
    void SampleTime(float time) override {
        AttackAction::SampleTime(time);
        if (HitboxCollider* collider = target.Get()) {
            collider->Hit(hit);
            // The step reaches the runner through its parent attack and raises the landed event
            // there, so the measured frames include the runner's own handling of a hit.
            parentAttack()->actorAttack()->attackLandedEvent().Invoke(hit);
        }
    }
    engine::Ref<HitboxCollider> target;
    DamageInfo hit;
};

// Checks that a frame with a running attack, a queued follow-up and a landing hit makes no
// allocation. Creating the objects and landing the first hits may allocate, so both are done
// before counting begins.
TEST_F(AttackRunnerTest, AFrameOfAnAttackStrikingAHitboxAllocatesNothing) {
    engine::GameObject* target = engine::GameObject::Create("Target");
    HitboxRoot* root = target->AddComponent<HitboxRoot>();
    root->AssignDamageTeam(DamageTeam::Enemy);
    HitboxCollider* collider = target->AddComponent<HitboxCollider>();
    collider->SetRoot(root);
    Actor* victim = nullptr;
    Actor_HealthAndDeath* health = nullptr;
    {
        engine::CreationBatch batch(world());
        victim = target->AddComponent<Actor>();
        health = target->AddComponent<Actor_HealthAndDeath>();
        // About thirty hits of 1 land during the test, so 1000 points keep the victim far from
        // death.
        health->SetMaxHealth(1000);
        health->SetHitboxRoots(root);
        victim->SetActorBehaviours({health});
    }
    EventRecorder hits(health->damageEvent());
    const engine::Prefab* flurry =
        engine::Assets::Create<engine::Prefab>("Flurry", [](engine::GameObject& root) {
            Attack* attack = root.AddComponent<Attack>();
            attack->SetTimeMode(Attack::TimeMode::Fixed);
            // The test steps 31 frames, 0.62 s, well below both the combo start time of 5 s and
            // the length of 10 s, so no attack starts or ends while allocations are counted.
            attack->SetLength(10);
            attack->SetComboStartTime(5);
            root.AddComponent<Strike>();
        });
    runner->TryAttack(flurry);
    StepFrames(1);
    // The cast holds because Strike is the single action this template adds, so the front of the
    // list is it.
    Strike* strike = static_cast<Strike*>(runner->currentAttack()->attackActions().front().Get());
    strike->target = collider;
    strike->hit.amount = 1;
    strike->hit.damageTeam = DamageTeam::Player1;
    runner->TryAttack(flurry);  // waits in the queue behind its combo time
    StepFrames(20);
    hits.clear();  // keeps the room of the hits so far, so recording the next ten allocates nothing
    {
        veyran::testing::AllocationCounter counter;
        StepFrames(10);
        EXPECT_EQ(counter.count(), 0);
    }
    // One hit for each of the ten frames proves that the counted frames did strike, so the zero
    // above is not that of idle frames.
    EXPECT_EQ(hits.count(), 10u);
}

// ---- in the air -----------------------------------------------------------------------------------

class AttackInAirTest : public veyran::testing::RuntimeTest {
protected:
    // Uses the hero builder because the air rule depends on real movement: the hero has to fall
    // and land on a collider.
    void SetUp() override {
        engine::GameObject* floor = engine::GameObject::Create("Floor");
        floor->SetLayer(engine::LayerMask::NameToLayer("Ground"));
        // The box is 1 high and centred at -0.5, so its top lies at height 0, three below the
        // hero's start.
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->SetSize({40, 1, 40});
        veyran::content::HeroOptions options;
        options.position = {0, 3, 0};
        options.player = false;
        options.camera = false;
        // The builder's hook passes the list of behaviours being assembled, so the runner is added
        // and listed in one go. The parameter named hero hides the fixture's member, which is not
        // assigned until BuildHero returns.
        options.extra = [this](engine::GameObject& hero, std::vector<ActorBehaviour*>& list) {
            list.push_back(runner = hero.AddComponent<Actor_Attack>());
        };
        hero = veyran::content::BuildHero(options);
        StepFrames(2);
    }
    veyran::content::Hero hero;
    Actor_Attack* runner = nullptr;
};

// In the air the first request is accepted and, once it has started, the second is refused.
// Landing lifts that, and then two requests in a row are accepted without a frame between them.
TEST_F(AttackInAirTest, OneAttackPerTimeInTheAirAndAgainAfterLanding) {
    const engine::Prefab* kick = engine::Assets::Create<engine::Prefab>("Kick", [](engine::GameObject& root) {
        root.AddComponent<Attack>()->SetTimeMode(Attack::TimeMode::Fixed);
    });
    ASSERT_FALSE(hero.mover->IsGrounded());
    EXPECT_TRUE(runner->TryAttack(kick));
    StepFrames(1);
    EXPECT_FALSE(runner->TryAttack(kick));
    StepSeconds(1.5f);  // lands
    ASSERT_TRUE(hero.mover->IsGrounded());
    EXPECT_TRUE(runner->TryAttack(kick));
    EXPECT_TRUE(runner->TryAttack(kick));  // on the ground the requests queue freely
}

}  // namespace
