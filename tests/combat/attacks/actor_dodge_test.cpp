/*
 * Presses a hero's dodge button and follows the resulting dash frame by frame, through the
 * requests it hands to the mover for motion and rotation. The fixture stands the hero on a floor
 * with his input, his attack runner and the siblings the dodge gate consults, and gives the dash a
 * known length, force, curve and delay. A press dashes in the same frame, waits for a running
 * attack to end, or is ignored. A waiting dodge has to pass the gate when the attack is over and
 * is dropped if it fails there.
 */
#include "combat/attacks/actor_dodge.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "combat/attacks/actor_attack.h"
#include "combat/attacks/attack.h"
#include "combat/damage/actor_health_and_death_character.h"
#include "combat/damage/damage_info.h"
#include "content/heroes/hero_builder.h"
#include "engine/core/curve.h"
#include "engine/scene/prefab.h"
#include "forms/abilities/actor_crystal_bridge.h"
#include "forms/abilities/actor_crystal_shield.h"
#include "forms/abilities/actor_fire_shoot.h"
#include "forms/abilities/actor_flame_boost.h"
#include "forms/abilities/actor_heavy_pick_up.h"
#include "forms/abilities/actor_overload.h"
#include "forms/abilities/actor_roar.h"
#include "forms/abilities/actor_smashing.h"
#include "forms/abilities/actor_sniff.h"
#include "forms/abilities/actor_super_speed.h"
#include "forms/transformation/actor_transformation.h"
#include "foundation/utility/global_references.h"
#include "player/actor/actor_death_reset.h"
#include "player/actor/actor_teleport.h"
#include "player/input/actor_input.h"
#include "player/input/input_system_character.h"
#include "player/movement/character_world.h"
#include "player/traversal/actor_free_running.h"
#include "player/traversal/actor_grapple.h"
#include "player/traversal/actor_push_pull.h"
#include "player/traversal/actor_rail_grind.h"
#include "player/traversal/free_run_element.h"
#include "story/activities/cutscenes.h"
#include "story/conversations/actor_conversation.h"
#include "story/interaction/actor_interaction.h"
#include "story/interaction/interactable.h"
#include "support/event_recorder.h"
#include "support/gameplay_states.h"
#include "support/printers.h"

namespace {

using engine::Vector3;
using veyran::testing::EventRecorder;
using veyran::testing::PrintTo;

constexpr float kLength = 0.4f;    // seconds: 20 frames
constexpr float kForce = 10;       // m/s
constexpr float kAdditive = 0.1f;  // seconds left
// Counted from the start of a dash, so after the 0.4 s dash itself about 0.2 s remain in which a
// press is ignored.
constexpr float kDelay = 0.6f;     // seconds

// Every sibling the gate reads, so a case can set any of their flags.
struct Siblings {
    Actor_HealthAndDeath_Character* health = nullptr;
    Actor_Interaction* interaction = nullptr;
    Actor_Conversation* conversation = nullptr;
    Actor_DeathReset* deathReset = nullptr;
    Actor_Teleport* teleport = nullptr;
    Actor_CrystalBridge* bridge = nullptr;
    Actor_CrystalShield* shield = nullptr;
    Actor_FireShoot* fire = nullptr;
    Actor_FlameBoost* boost = nullptr;
    Actor_HeavyPickUp* pickUp = nullptr;
    Actor_PushPull* pushPull = nullptr;
    Actor_Smashing* smashing = nullptr;
    Actor_FreeRunning* freeRunning = nullptr;
    Actor_Roar* roar = nullptr;
    Actor_Sniff* sniff = nullptr;
    Actor_Grapple* grapple = nullptr;
    Actor_Overload* overload = nullptr;
    Actor_RailGrind* railGrind = nullptr;
    Actor_SuperSpeed* superSpeed = nullptr;
    Actor_Transformation* transformation = nullptr;
};

// A grounded hero on a floor with his dodge, his attack runner and every sibling the gate reads. The
// dash's curve rises from 0.5 to 1 half way and falls to 0, so a wrong progress shows in its speed.
class DodgeTest : public movement_test::CharacterWorld {
protected:
    // The curve is set before MakeCharacter because the callback passes it to SetDodge while the
    // hero is being built. The floor comes first so that the hero has ground to stand on once time
    // is stepped.
    void SetUp() override {
        // The teleport among the siblings subscribes to the shared teleport events at start-up.
        engine::Assets::Create<GlobalReferences>("GlobalReferences");
        Floor();
        curve = engine::AnimationCurve({{0, 0.5f}, {0.5f, 1}, {1, 0}});
        hero = MakeCharacter({0, 0, 0}, [&](engine::GameObject& object, std::vector<ActorBehaviour*>& list) {
            const veyran::content::HeroInput sets = veyran::content::AddHeroInput(object, false);
            character = sets.character;
            runner = object.AddComponent<Actor_Attack>();
            dodge = object.AddComponent<Actor_Dodge>();
            dodge->SetDodge(kLength, kForce, curve, kAdditive, kDelay);
            s.health = object.AddComponent<Actor_HealthAndDeath_Character>();
            s.interaction = object.AddComponent<Actor_Interaction>();
            s.interaction->SetInteractionPoint(&object.transform());
            s.conversation = object.AddComponent<Actor_Conversation>();
            s.deathReset = object.AddComponent<Actor_DeathReset>();
            s.teleport = object.AddComponent<Actor_Teleport>();
            s.bridge = object.AddComponent<Actor_CrystalBridge>();
            s.shield = object.AddComponent<Actor_CrystalShield>();
            s.fire = object.AddComponent<Actor_FireShoot>();
            s.boost = object.AddComponent<Actor_FlameBoost>();
            s.pickUp = object.AddComponent<Actor_HeavyPickUp>();
            s.pushPull = object.AddComponent<Actor_PushPull>();
            s.smashing = object.AddComponent<Actor_Smashing>();
            s.freeRunning = object.AddComponent<Actor_FreeRunning>();
            s.roar = object.AddComponent<Actor_Roar>();
            s.sniff = object.AddComponent<Actor_Sniff>();
            s.grapple = object.AddComponent<Actor_Grapple>();
            s.overload = object.AddComponent<Actor_Overload>();
            s.railGrind = object.AddComponent<Actor_RailGrind>();
            s.superSpeed = object.AddComponent<Actor_SuperSpeed>();
            s.transformation = object.AddComponent<Actor_Transformation>();
            // The builder gets the components in one list, input first. A sibling added above
            // needs an entry here too.
            list.insert(list.end(), {sets.input,     runner,       dodge,           s.health,   s.interaction,
                                     s.conversation, s.deathReset, s.teleport,      s.bridge,   s.shield,
                                     s.fire,         s.boost,      s.pickUp,        s.pushPull, s.smashing,
                                     s.freeRunning,  s.roar,       s.sniff,         s.grapple,  s.overload,
                                     s.railGrind,    s.superSpeed, s.transformation});
        });
        StepSeconds(0.6f);  // landed, and past the fresh health's stagger time
    }

    // The cutscene flag is static and would carry over into the next test, so it is cleared even
    // after tests that do not set it.
    void TearDown() override { Cutscenes::SetInCutscene(false); }

    // The dodge button down for one frame, up the next.
    void PressDodge() {
        character->dodge.UpdateButton(true);
        // After this step the dash has already played its first frame, frame 0, which is why the
        // frame-by-frame test below counts its loop from 1.
        StepFrames(1);
        character->dodge.UpdateButton(false);
    }

    static const engine::Prefab* Swing(float length) {
        return engine::Assets::Create<engine::Prefab>("Swing", [length](engine::GameObject& root) {
            Attack* attack = root.AddComponent<Attack>();
            attack->SetTimeMode(Attack::TimeMode::Fixed);
            attack->SetLength(length);
        });
    }

    Vector3 Feet() const { return hero.position(); }

    engine::AnimationCurve curve;
    movement_test::Character hero;
    InputSystem_Character* character = nullptr;
    Actor_Attack* runner = nullptr;
    Actor_Dodge* dodge = nullptr;
    Siblings s;
};

// ---- the dash ---------------------------------------------------------------------------------------

TEST_F(DodgeTest, TheDashFollowsTheCurveOverridingThenAddingAndCarriesTheHeroAhead) {
    EventRecorder<> starts(dodge->dodgeEvent());
    const Vector3 start = Feet();
    PressDodge();
    EXPECT_EQ(starts.count(), 1u);
    ASSERT_TRUE(dodge->dodging());
    EXPECT_NEAR(glm::length(dodge->dodgeDirection() - Vector3(0, 0, 1)), 0, 1e-4f);  // straight ahead
    EXPECT_FALSE(s.health->CanReceiveDamage());

    // Frame k (from 0) writes the motion for the timer before its decrement: progress k / 20.
    for (int k = 1; k < 20; ++k) {
        // The timer is read before the step, because that value decides the frame's motion. At k =
        // 10 it is 0.2 s, so the progress is 1 - 0.2 / 0.4 = 0.5 and the curve's peak of 1 gives
        // the full 10 m/s.
        const float timerBefore = dodge->dodgeTimer();
        ASSERT_TRUE(dodge->movementSource()) << "frame " << k;
        StepFrames(1);
        const float progress = 1 - timerBefore / kLength;
        EXPECT_NEAR(dodge->movementSource()->movement().z, kForce * curve.Evaluate(progress), 1e-3f)
            << "frame " << k;
        // The switch goes by the timer after the step. Frame 14 leaves 0.1 s, not less than the
        // limit, so it still overrides; frame 15 leaves 0.08 s and adds. The tolerance keeps
        // rounding in the repeated subtraction from moving frame 14 across.
        const bool additive = dodge->dodgeTimer() < kAdditive - 1e-5f;
        EXPECT_EQ(dodge->movementSource()->motionType(),
                  additive ? MovementSource::MotionType::Additive : MovementSource::MotionType::Override)
            << "frame " << k;
        // The turn request lasts as long as the overriding part; once the motion is additive the
        // dash no longer asks for a facing.
        EXPECT_EQ(dodge->rotationSource() != nullptr, !additive) << "frame " << k;
        EXPECT_TRUE(dodge->dodging());
    }
    // Frame 19 uses up the timer but the hero still counts as dodging; the frame after it ends the
    // dash and removes its requests.
    StepFrames(1);
    EXPECT_FALSE(dodge->dodging());
    EXPECT_EQ(dodge->movementSource(), nullptr);
    EXPECT_EQ(dodge->rotationSource(), nullptr);
    EXPECT_TRUE(s.health->CanReceiveDamage());
    // Mean curve value about 0.6 over 0.4 s at 10 m/s: some 2.4 m, all of it straight ahead.
    EXPECT_NEAR(Feet().z - start.z, 2.4f, 0.4f);
    EXPECT_NEAR(Feet().x - start.x, 0, 1e-3f);
    EXPECT_EQ(starts.count(), 1u);
}

TEST_F(DodgeTest, TheStickAimsTheDashAndTheHeroTurnsToIt) {
    // His own turning, as the movement control's would be: facing +x.
    RotationSource facing(90, RotationPriorityLevel::UserInput, "Facing", 0);
    hero.mover->yawRotationGroup().AddRotationSource(&facing);
    StepFrames(2);
    PressDodge();
    EXPECT_NEAR(glm::length(dodge->dodgeDirection() - Vector3(1, 0, 0)), 0, 1e-4f) << "at rest: his forward";
    StepSeconds(kDelay + 0.1f);

    // Without a camera rig the stick is in his own frame: back-left of +x is (-z, -x) halved.
    character->moveAxis.SetAxisRaw({-1, -1});
    PressDodge();
    // Facing +x, his right is -z. Stick left therefore means +z and stick back means -x, which
    // gives (-1, 0, 1). As a yaw, with 0 along +z and 90 along +x, that is -45.
    const Vector3 expected = glm::normalize(Vector3(-1, 0, 1));
    EXPECT_NEAR(glm::length(dodge->dodgeDirection() - expected), 0, 1e-4f);
    ASSERT_TRUE(dodge->rotationSource());
    EXPECT_NEAR(dodge->rotationSource()->rotation(), -45, 1e-3f);
    EXPECT_EQ(dodge->rotationSource()->priorityLevel(), RotationPriorityLevel::Dodge);
    EXPECT_EQ(dodge->movementSource()->priorityLevel(), MovementPriorityLevel::Dodge);
    EXPECT_EQ(dodge->movementSource()->tag(), "Dodge");
    StepFrames(10);  // turning toward it, damped
    // He starts at 90 and has to pass 0 within these few frames; the lower bound allows one degree
    // beyond the target of -45.
    EXPECT_LT(hero.mover->currentYawAngle(), 0);
    EXPECT_GT(hero.mover->currentYawAngle(), -46);
}

// The second press comes about 0.52 s after the first, within the 0.6 s delay, when the first dash
// is already over. The third follows at about 0.64 s. It dashes, which also shows that an ignored
// press does not restart the delay.
TEST_F(DodgeTest, ASecondPressWithinTheDelayIsIgnoredAndOneAfterItDashes) {
    EventRecorder<> starts(dodge->dodgeEvent());
    PressDodge();
    StepSeconds(kDelay - 0.1f);
    PressDodge();
    EXPECT_EQ(starts.count(), 1u);
    EXPECT_FALSE(dodge->dodging());
    StepSeconds(0.1f);
    PressDodge();
    EXPECT_EQ(starts.count(), 2u);
    EXPECT_TRUE(dodge->dodging());
}

// A press in the air has no later effect: unlike one made during an attack it is not queued, and
// landing does not trigger a dash.
TEST_F(DodgeTest, APressInTheAirIsIgnoredAndNotKept) {
    hero.mover->Jump(6);
    StepFrames(3);
    ASSERT_FALSE(hero.mover->IsGrounded());
    EventRecorder<> starts(dodge->dodgeEvent());
    PressDodge();
    EXPECT_FALSE(dodge->dodgeQueuedAfterAttack());
    StepSeconds(1.5f);  // landed
    ASSERT_TRUE(hero.mover->IsGrounded());
    EXPECT_EQ(starts.count(), 0u);
}

TEST_F(DodgeTest, EndingTheBehaviourMidDashDropsItsRequests) {
    PressDodge();
    ASSERT_TRUE(dodge->movementSource());
    // Kept for its address alone. The source may be gone after the removal, so the loop compares
    // pointers and does not follow this one.
    const MovementSource* dash = dodge->movementSource();
    hero.actor->RemoveBehaviours({dodge});
    EXPECT_EQ(dodge->movementSource(), nullptr);
    for (const MovementSource* source : hero.mover->movementGroup().movementSources())
        EXPECT_NE(source, dash);
}

// ---- during an attack -------------------------------------------------------------------------------

TEST_F(DodgeTest, APressDuringAnAttackDashesOnceItsTimelineEndsAlongTheStickOfThen) {
    EventRecorder<> starts(dodge->dodgeEvent());
    ASSERT_TRUE(runner->TryAttack(Swing(0.3f)));
    StepFrames(1);
    ASSERT_TRUE(runner->attacking());
    PressDodge();
    EXPECT_TRUE(dodge->dodgeQueuedAfterAttack());
    EXPECT_FALSE(dodge->dodging());
    // The stick moves after the press, so a direction stored at the press would point ahead along
    // +z and fail the last check.
    character->moveAxis.SetAxisRaw({1, 0});  // turned after the press
    int frames = 0;
    // The cap of 100 frames ends the loop if the attack does not stop; the count of starts below
    // would then fail.
    while (runner->attacking() && frames < 100) {
        EXPECT_EQ(starts.count(), 0u);
        StepFrames(1);
        ++frames;
    }
    if (!dodge->dodging()) StepFrames(1);  // the runner may come after the dodge in the frame
    EXPECT_EQ(starts.count(), 1u);
    EXPECT_FALSE(dodge->dodgeQueuedAfterAttack());
    EXPECT_NEAR(glm::length(dodge->dodgeDirection() - Vector3(1, 0, 0)), 0, 1e-4f);
}

TEST_F(DodgeTest, AQueuedDodgeIsDroppedWhenTheGateRefusesItAtTheAttacksEnd) {
    EventRecorder<> starts(dodge->dodgeEvent());
    runner->TryAttack(Swing(0.2f));
    StepFrames(1);
    PressDodge();
    ASSERT_TRUE(dodge->dodgeQueuedAfterAttack());
    // The teleport is kept up for 0.4 s, beyond the end of the 0.2 s attack, so the gate refuses
    // at the moment the queued dodge is tried.
    veyran::testing::KeepTeleporting(*s.teleport, 0.4f);
    EXPECT_FALSE(dodge->dodgeQueuedAfterAttack());
    veyran::testing::FinishTeleport(*s.teleport);
    StepSeconds(0.4f);
    EXPECT_EQ(starts.count(), 0u);
}

// ---- the gate ---------------------------------------------------------------------------------------
// Its set of states is checked state by state with every other gate's; these cases show that the
// dodge asks it, with states its owners really raise.

struct GateCase {
    const char* name;
    std::function<void(Siblings&, bool)> block;  // sets (true) or clears (false) the blocking state
};

class DodgeGateTest : public DodgeTest, public ::testing::WithParamInterface<GateCase> {};

// Two things are told apart here: the refusal itself, and whether the press lingers. The last
// press, made by the same hero once he is free, shows that the state was what held him back.
TEST_P(DodgeGateTest, ABusyHeroIsRefusedAndNothingIsKeptUntilHeIsFree) {
    EventRecorder<> starts(dodge->dodgeEvent());
    GetParam().block(s, true);
    EXPECT_FALSE(dodge->CanDodge());
    PressDodge();
    EXPECT_FALSE(dodge->dodgeQueuedAfterAttack());
    GetParam().block(s, false);
    StepSeconds(0.3f);  // past the input block an interaction leaves behind
    EXPECT_EQ(starts.count(), 0u);
    EXPECT_TRUE(dodge->CanDodge());
    PressDodge();
    EXPECT_EQ(starts.count(), 1u);
    EXPECT_TRUE(dodge->dodging());
}

// Shares its name with a helper in the attack runner's tests, as do Siblings and GateCase; the
// unnamed namespaces keep them apart if both files are linked into one program.
DamageInfo Hit(float amount) {
    DamageInfo hit;
    hit.amount = amount;
    return hit;
}

// The states come from three places: damage on the health component, an interaction with a newly
// made object, and a static cutscene flag that no sibling holds.
INSTANTIATE_TEST_SUITE_P(
    Gates, DodgeGateTest,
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
                      GateCase{"InACutscene", [](Siblings&, bool on) { Cutscenes::SetInCutscene(on); }}),
    veyran::testing::CaseName());

}  // namespace
