/*
 * Puts live actors into gameplay states by calling the behaviours' entry points or writing the
 * test's character input, then stepping the current runtime until the behaviour itself reports the
 * state. Waits poll a query under a frame cap, so a state that does not arrive or end becomes a
 * gtest failure instead of a hang. Those failures are EXPECTs: the helper still returns, and a
 * pointer result can be null. The on/off setters wrap the start and finish helpers for
 * table-driven tests. Conversations, rocks, elements and ledges created here are left in the
 * world, so a second start in one test adds another object.
 */
#include "support/gameplay_states.h"

#include <gtest/gtest.h>

#include <limits>

#include "combat/attacks/actor_dodge.h"
#include "combat/damage/actor_health_and_death.h"
#include "content/heroes/hero_builder.h"
#include "engine/core/curve.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/scenes/scene_manager.h"
#include "forms/abilities/actor_fire_shoot.h"
#include "forms/abilities/actor_heavy_pick_up.h"
#include "forms/ability_objects/heavy_pick_up.h"
#include "forms/transformation/actor_transformation.h"
#include "player/actor/actor.h"
#include "player/actor/actor_death_reset.h"
#include "player/actor/actor_player.h"
#include "player/actor/actor_teleport.h"
#include "player/input/actor_input.h"
#include "player/input/input_system_character.h"
#include "player/traversal/actor_free_running.h"
#include "player/traversal/actor_ledge_grab.h"
#include "player/traversal/free_run_element.h"
#include "story/activities/thrum_puzzle.h"
#include "story/conversations/actor_conversation.h"
#include "story/conversations/con_act_wait.h"
#include "story/conversations/conversation_action.h"
#include "world/streaming/region_loading.h"

namespace veyran::testing {

namespace {

// The frame caps below count these steps: 10 frames are 0.2 s of game time, 500 are 10 s and 3000
// are 60 s.
constexpr float kFrame = 0.02f;  // the fixture's frame (support/runtime_fixture.h)
// The frames a gameplay-stopping conversation's end blocks the character input.
constexpr int kInputBlockFramesAfterStop = 2;
// Far longer than any test runs; the conversation is stopped from outside.
constexpr float kHoldSeconds = std::numeric_limits<float>::max();

// Looks the runtime up on each call, so no helper keeps one from an earlier test. A runtime must
// be current.
void StepFrame() {
    engine::Runtime::Current().StepFrames(1, kFrame);
}

// The one node of a held conversation: it brings its actor in, as speaking nodes bring in theirs,
// and waits.
class HoldActor : public ConAct_Wait {
public:
    // A Ref, so that an actor destroyed while the conversation still exists reads as none instead
    // of dangling.
    engine::Ref<Actor_Conversation> who;
    void Initialize() override {
        if (Conversation* conversation = parentConversation()) conversation->AddActor(who.Get());
    }
};

// The actor's character input, written by the test; none (with a failure) without one.
InputSystem_Character* CharacterInputOf(const ActorBehaviour& behaviour, const char* purpose) {
    // A behaviour without an actor, an actor without Actor_Input and an input without a character
    // system all end in the same failure. EXPECT does not leave the function, so callers must test
    // the result for null before writing a button.
    const Actor* owner = behaviour.actor();
    const Actor_Input* input = owner ? owner->GetBehaviour<Actor_Input>() : nullptr;
    InputSystem_Character* character = input ? input->inputSystem_Character() : nullptr;
    EXPECT_NE(character, nullptr) << "\"" << behaviour.gameObject().name() << "\" has no character input to "
                                  << purpose;
    return character;
}

// The behaviour may sit on a different object from its actor, and it is the actor's transform that
// counts as the body. The behaviour's own transform stands in when there is no actor.
const engine::Transform& BodyOf(const ActorBehaviour& behaviour) {
    const Actor* owner = behaviour.actor();
    return owner ? owner->transform() : behaviour.transform();
}

}  // namespace

// ---- Conversations --------------------------------------------------------------------------------

Conversation* StartConversation(Actor_Conversation& actor, Conversation::ConversationType type) {
    auto* conversation = engine::GameObject::Create(actor.gameObject().name() + " held conversation")
                             ->AddComponent<Conversation>();
    conversation->SetConversationType(type);
    conversation->SetFadeToBlack(false);
    conversation->SetForceTransformToJory(false);
    conversation->SetAlignPlayerToSpeaker(false);
    conversation->SetUseConversationCamera(false);
    engine::GameObject* nodeObject = engine::GameObject::Create("Hold");
    nodeObject->transform().SetParent(&conversation->transform(), false);
    auto* node = nodeObject->AddComponent<HoldActor>();
    // Initialize reads this, so it has to be set before the run reaches the node.
    node->who = &actor;
    node->SetWaitTime(kHoldSeconds);

    Actor* owner = actor.actor();
    // An actor with Actor_Player is passed as the player who starts the run. Any other actor
    // starts it with none and joins through the HoldActor node alone.
    const bool player = owner && owner->GetBehaviour<Actor_Player>() != nullptr;
    conversation->StartConversation(player ? owner : nullptr);
    if (!conversation->stopsGameplay()) StepFrame();
    return conversation;
}

void StopConversation(Actor_Conversation& actor) {
    if (Conversation* current = actor.currentConversation()) current->StopConversation();
}

ConversationAction* AdvanceConversation(Conversation& conversation) {
    // Both are held as Refs because ending the node and stepping frames may destroy the
    // conversation or the node. The loop therefore tests the run again before each read, and stops
    // at the first frame in which the run has ended or its current node differs from the one left.
    const engine::Ref<Conversation> run(&conversation);
    const engine::Ref<ConversationAction> left(conversation.currentConversationAction());
    EXPECT_TRUE(conversation.running()) << "\"" << conversation.gameObject().name() << "\" is not running";
    if (ConversationAction* node = left.Get()) node->StopAction();
    for (int frame = 0; frame < 10 && run && run->running() && run->currentConversationAction() == left.Get();
         ++frame)
        StepFrame();
    // A run that has ended is a valid result, so it returns before the check that a different node
    // is current.
    if (!run || !run->running()) return nullptr;
    EXPECT_NE(run->currentConversationAction(), left.Get()) << "the run did not move on";
    return run->currentConversationAction();
}

void SetConversing(Actor_Conversation& actor, bool on, Conversation::ConversationType type) {
    if (on) {
        StartConversation(actor, type);
        return;
    }
    // Read before the stop, because afterwards the actor may have no current conversation to ask.
    // With one that does not stop gameplay, or with none, no frame is stepped.
    const Conversation* current = actor.currentConversation();
    const bool stopsGameplay = current && current->stopsGameplay();
    StopConversation(actor);
    if (stopsGameplay) engine::Runtime::Current().StepFrames(kInputBlockFramesAfterStop, kFrame);
}

// ---- Death ----------------------------------------------------------------------------------------

void Kill(Actor_HealthAndDeath& health) {
    health.Die(DamageInfo{});
}

void SetDead(Actor_HealthAndDeath& health, bool on) {
    if (on)
        Kill(health);
    else
        health.Revive();
}

namespace {
// Finds the health through the shared actor, since the death reset and the health are separate
// behaviours. Null comes with a failure already recorded, so callers just return.
Actor_HealthAndDeath* HealthOf(const ActorBehaviour& behaviour) {
    Actor* owner = behaviour.actor();
    Actor_HealthAndDeath* health = owner ? owner->GetBehaviour<Actor_HealthAndDeath>() : nullptr;
    EXPECT_NE(health, nullptr) << "\"" << behaviour.gameObject().name() << "\" has no health to lose";
    return health;
}
}  // namespace

void Down(Actor_DeathReset& deathReset) {
    Actor_HealthAndDeath* health = HealthOf(deathReset);
    if (!health) return;
    Kill(*health);
    // The state is tested before each step, so a downing that happens at once costs no frame, and
    // one that needs three frames costs three.
    for (int frame = 0; frame < 10 && !deathReset.downed(); ++frame) StepFrame();
    EXPECT_TRUE(deathReset.downed()) << "the death did not down \"" << deathReset.gameObject().name() << "\"";
}

void SetDowned(Actor_DeathReset& deathReset, bool on) {
    if (on) {
        Down(deathReset);
    } else if (Actor_HealthAndDeath* health = HealthOf(deathReset)) {
        // Revives through the health, the same behaviour that Down kills through, and steps no
        // frame. Whatever the death reset does in a later update shows after the caller's next
        // step.
        health->Revive();
    }
}

// ---- Teleport -------------------------------------------------------------------------------------

ThrumPuzzle* EnterPuzzleRoom() {
    auto* room = engine::GameObject::Create("Puzzle Room")->AddComponent<ThrumPuzzle>();
    StepFrame();
    EXPECT_EQ(ThrumPuzzle::current(), room) << "the room did not become current when it started";
    return room;
}

void LeavePuzzleRoom() {
    // Without a current room nothing is destroyed, but the frame below is still stepped.
    if (ThrumPuzzle* room = ThrumPuzzle::current()) engine::Destroy(&room->gameObject());
    StepFrame();
}

void StartTeleport(Actor_Teleport& teleport) {
    const Actor* owner = teleport.actor();
    // Taken from the actor's body where there is one, so that position and facing are those of
    // what gets teleported. Only the yaw of the rotation is passed on.
    const engine::Transform& body = owner ? owner->transform() : teleport.transform();
    // Exact: a second player is not put beside where he already stands.
    teleport.Teleport(body.position(), body.eulerAngles().y, false, false,
                      Actor_Teleport::SecondPlayerOffset::Exact);
}

void FinishTeleport(Actor_Teleport& teleport) {
    // Two frames and the region wait; the cap turns a teleport that never ends into a failure.
    for (int frame = 0; frame < 500 && teleport.teleporting(); ++frame) StepFrame();
    EXPECT_FALSE(teleport.teleporting()) << "the teleport did not end";
}

// The teleport is renewed before each step, so that no stepped update finds him between two
// teleports. Time is rounded up to whole frames: 0.05 s runs at 0, 0.02 and 0.04, which is three
// frames. The last line renews it once more in case the final step ended it; with zero seconds
// that line is all that happens.
void KeepTeleporting(Actor_Teleport& teleport, float seconds) {
    for (float passed = 0; passed < seconds; passed += kFrame) {
        if (!teleport.teleporting()) StartTeleport(teleport);
        StepFrame();
    }
    if (!teleport.teleporting()) StartTeleport(teleport);
}

void SetTeleporting(Actor_Teleport& teleport, bool on) {
    if (on)
        StartTeleport(teleport);
    else
        FinishTeleport(teleport);
}

// ---- Dodge ----------------------------------------------------------------------------------------

void StartDodge(Actor_Dodge& dodge, float seconds) {
    // These settings replace the ones the dodge had and are not put back, so a later dash in the
    // same test uses them too.
    dodge.SetDodge(seconds, 0, engine::AnimationCurve::Constant(0, 1, 1), 0, 0);
    dodge.Dodge();
}

void FinishDodge(Actor_Dodge& dodge) {
    // The default 0.4 s dash needs about 20 frames. One longer than the cap's 10 s is reported as
    // a failure.
    for (int frame = 0; frame < 500 && dodge.dodging(); ++frame) StepFrame();
    EXPECT_FALSE(dodge.dodging()) << "the dash did not run out";
}

void SetDodging(Actor_Dodge& dodge, bool on) {
    if (on)
        StartDodge(dodge);
    else
        FinishDodge(dodge);
}

// ---- Form wheel -----------------------------------------------------------------------------------

void PressSelectionWheel(Actor_Transformation& transformation) {
    InputSystem_Character* character = CharacterInputOf(transformation, "press the wheel button on");
    if (!character) return;
    // The button is down for exactly one stepped frame. The release is written without a step, so
    // it is the caller's next frame that runs with the button up.
    character->openAlienSelectionWheel.UpdateButton(true);
    StepFrame();
    character->openAlienSelectionWheel.UpdateButton(false);
}

// Each press steps one frame, so a block of N frames can swallow N presses and the loop allows N +
// 1. The wheel is tested before each press: one already as asked gets no press, and a press that
// worked is not undone by another.
void SetSelectionWheelOpen(Actor_Transformation& transformation, bool open) {
    // A press during the input block the last one left is ignored, as in play: press again once
    // it is over.
    for (int press = 0;
         press <= Actor_Transformation::kWheelInputBlockFrames && transformation.selectionWheelOpen() != open;
         ++press)
        PressSelectionWheel(transformation);
    EXPECT_EQ(transformation.selectionWheelOpen(), open)
        << "the wheel button did not " << (open ? "open" : "close") << " the wheel";
}

// ---- Lifting --------------------------------------------------------------------------------------

HeavyPickUp* StartLift(Actor_HeavyPickUp& lift) {
    constexpr float kRockSize = 0.5f;  // metres
    Actor* owner = lift.actor();
    const engine::Transform& body = owner ? owner->transform() : lift.transform();
    engine::GameObject* object = engine::GameObject::Create(lift.gameObject().name() + " lifted rock");
    object->SetLayer(engine::LayerMask::NameToLayer("Ground"));
    // One metre ahead, with the centre raised by half the size (0.25 m), so that the rock's
    // underside is level with the actor's position.
    object->transform().SetPosition(body.position() + body.forward() + engine::Vector3(0, kRockSize / 2, 0));
    HeavyPickUp* rock = nullptr;
    {
        // The collider, body and pick-up are added in one batch, and the braces close it before
        // PickUp is handed the rock.
        engine::CreationBatch batch(object->world());
        object->AddComponent<engine::BoxCollider>()->SetSize({kRockSize, kRockSize, kRockSize});
        object->AddComponent<engine::Rigidbody>()->SetMass(20);
        rock = object->AddComponent<HeavyPickUp>();
    }
    lift.PickUp(rock, false);
    EXPECT_TRUE(lift.doingAnything()) << "the lift did not start";
    return rock;
}

void FinishLift(Actor_HeavyPickUp& lift) {
    // A lift still in progress is not yet held, so it has to finish before Drop can apply. If it
    // ended without anything in hand, Drop is skipped. The second loop then waits out the putting
    // down, under a cap of its own.
    for (int frame = 0; frame < 500 && lift.pickingUp(); ++frame) StepFrame();
    if (lift.holding()) lift.Drop();
    for (int frame = 0; frame < 500 && lift.doingAnything(); ++frame) StepFrame();
    EXPECT_FALSE(lift.doingAnything()) << "the lift did not end";
}

void SetLifting(Actor_HeavyPickUp& lift, bool on) {
    if (on)
        StartLift(lift);
    else
        FinishLift(lift);
}

// ---- Fire stream ----------------------------------------------------------------------------------

void StartFireShot(Actor_FireShoot& fire) {
    fire.StartShooting();
    EXPECT_TRUE(fire.shooting()) << "the stream did not start";
}

void FinishFireShot(Actor_FireShoot& fire) {
    // With no stream running this goes straight to waiting out the cool-down. The loop runs while
    // the time is at or below kCooldown, and the check below asks for strictly more, so the two
    // agree at the boundary.
    if (fire.shooting()) fire.StopShooting();
    for (int frame = 0;
         frame < 500 && (fire.shooting() || fire.timeSinceShooting() <= Actor_FireShoot::kCooldown); ++frame)
        StepFrame();
    EXPECT_GT(fire.timeSinceShooting(), Actor_FireShoot::kCooldown)
        << "the cool-down after the stream did not pass";
}

// ---- Free running ---------------------------------------------------------------------------------

FreeRunElement* OfferFreeRunElement(Actor_FreeRunning& freeRunning) {
    // Steps no frame: on return the element is on offer, and free running has not begun.
    engine::GameObject* object =
        engine::GameObject::Create(freeRunning.gameObject().name() + " free-run element");
    object->transform().SetPosition(BodyOf(freeRunning).position());
    auto* element = object->AddComponent<FreeRunElement>();
    freeRunning.SetJumpOnElementFromZone(element);
    return element;
}

FreeRunElement* StartFreeRunning(Actor_FreeRunning& freeRunning) {
    // Looked up before the element is made, so an actor without character input leaves no stray
    // element in the world.
    InputSystem_Character* character = CharacterInputOf(freeRunning, "jump onto a free-run element with");
    if (!character) return nullptr;
    FreeRunElement* element = OfferFreeRunElement(freeRunning);
    character->jump.UpdateButton(true);
    StepFrame();
    character->jump.UpdateButton(false);
    EXPECT_EQ(freeRunning.currentElement(), element) << "the jump did not begin free running";
    return element;
}

// ---- Ledge grab -----------------------------------------------------------------------------------

namespace {
// The casters, in metres from the feet along the actor's facing: the lower one meets a wall at
// chest height, the upper one passes over its top, the downward one finds the top a little beyond
// the face. A ledge top between 1.3 and 2.1 m above the feet is caught.
constexpr float kLedgeTop = 1.7f;    // metres above the lifted feet
// Within the lower caster's 0.6 m reach, with 0.1 m to spare.
constexpr float kLedgeAhead = 0.5f;  // metres from the feet to the ledge's face
constexpr float kLedgeSize = 2;      // metres: the ledge is a cube
constexpr float kLift = 0.5f;        // metres: off the ground, so that he can catch a ledge

// Position and scale are set after parenting, so both are relative to the parent.
engine::GameObject* Child(engine::GameObject& parent, const std::string& name, const engine::Vector3& local,
                          const engine::Vector3& scale) {
    engine::GameObject* child = engine::GameObject::Create(name);
    child->transform().SetParent(&parent.transform(), false);
    child->transform().SetLocalPosition(local);
    child->transform().SetLocalScale(scale);
    return child;
}
}  // namespace

void AuthorLedgeGrab(engine::GameObject& object, Actor_LedgeGrab& ledge) {
    if (!object.GetComponent<engine::CharacterController>()) {
        auto* capsule = object.AddComponent<engine::CharacterController>();
        capsule->SetRadius(veyran::content::kHeroRadius);
        capsule->SetHeight(veyran::content::kHeroHeight);
        // Raised by half the height, so that the capsule's bottom is at the object's origin, the
        // feet.
        capsule->SetCenter({0, veyran::content::kHeroHeight / 2, 0});
    }
    // At the feet and at unit scale, so that the casters' local numbers below read as metres from
    // the feet.
    engine::GameObject* pivot = Child(object, object.name() + " Ledge Casters", {0, 0, 0}, {1, 1, 1});
    // The heights give the range that is caught: the upper box's underside is at 2.2 - 0.1 = 2.1 m
    // and the lower box's top at 1.2 + 0.1 = 1.3 m. The downward one starts 0.7 m ahead, 0.2 m
    // past a face at 0.5 m, and reaches from 2.6 m down to 1.1 m, below the whole range. Change
    // one of these and the ledge constants above must still fit.
    engine::GameObject* upper = Child(*pivot, "Upper Caster", {0, 2.2f, 0}, {0.4f, 0.2f, 0.1f});
    engine::GameObject* lower = Child(*pivot, "Lower Caster", {0, 1.2f, 0}, {0.4f, 0.2f, 0.1f});
    engine::GameObject* down = Child(*pivot, "Downward Caster", {0, 2.6f, 0.7f}, {0.3f, 0.1f, 0.3f});
    ledge.SetYawRotator(&pivot->transform(), &object.transform());
    ledge.SetCasters({&upper->transform(), 0.6f}, {&lower->transform(), 0.6f}, {&down->transform(), 1.5f});
    // Zero at both ends and 0.4 halfway, so the bump adds nothing to where the hop starts or
    // lands.
    engine::AnimationCurve bump;
    bump.AddKey({0, 0});
    bump.AddKey({0.5f, 0.4f});
    bump.AddKey({1, 0});
    ledge.SetHopUpCurve(bump);
}

void StartLedgeGrab(Actor_LedgeGrab& ledge) {
    InputSystem_Character* character = CharacterInputOf(ledge, "push toward a ledge with");
    if (!character) return;
    Actor* owner = ledge.actor();
    engine::Transform& body = owner ? owner->transform() : ledge.transform();
    // The ledge is measured from the lifted position, so its top is 2.2 m above where he stood. If
    // he sinks before the grab, the top rises relative to him; from 1.7 m there is 0.4 m left
    // before it passes the 2.1 m limit.
    const engine::Vector3 feet = body.position() + engine::Vector3(0, kLift, 0);
    body.SetPosition(feet);
    const float yaw = body.eulerAngles().y;
    engine::GameObject* wall = engine::GameObject::Create(ledge.gameObject().name() + " ledge");
    wall->SetLayer(engine::LayerMask::NameToLayer("Ground"));
    // The cube is placed by its centre: 0.5 + 1 = 1.5 m ahead and 1.7 - 1 = 0.7 m above the lifted
    // feet. That puts the near face at 0.5 m and the top at 1.7 m.
    wall->transform().SetPosition(feet + body.forward() * (kLedgeAhead + kLedgeSize / 2) +
                                  engine::Vector3(0, kLedgeTop - kLedgeSize / 2, 0));
    // Turned with the actor so that the face is square to him. Unturned, at a yaw of 45 degrees a
    // corner would point at him about 0.09 m ahead, instead of a face at 0.5 m.
    wall->transform().SetEulerAngles({0, yaw, 0});
    wall->AddComponent<engine::BoxCollider>()->SetSize({kLedgeSize, kLedgeSize, kLedgeSize});

    character->moveAxis.SetAxisRaw({0, 1});
    for (int frame = 0; frame < 20 && !ledge.grabbing(); ++frame) StepFrame();
    // Let go before the check, so that the stick is also centred when no grab came within the 20
    // frames (0.4 s).
    character->moveAxis.SetAxisRaw({0, 0});
    EXPECT_TRUE(ledge.grabbing()) << "\"" << ledge.gameObject().name() << "\" did not catch the ledge";
}

void FinishLedgeGrab(Actor_LedgeGrab& ledge) {
    // The hop's third of a second takes about 17 frames; the cap allows 2 s.
    for (int frame = 0; frame < 100 && ledge.grabbing(); ++frame) StepFrame();
    EXPECT_FALSE(ledge.grabbing()) << "the hop did not end";
}

void SetLedgeGrabbing(Actor_LedgeGrab& ledge, bool on) {
    if (on)
        StartLedgeGrab(ledge);
    else
        FinishLedgeGrab(ledge);
}

// ---- World scene ----------------------------------------------------------------------------------

void ChangeWorldScene(const std::string& scene) {
    using Corvo::OpenWorld::RegionLoading::RegionLoading;
    // The name alone is not enough: while a change is under way the current scene may be about to
    // be replaced, so the call then goes on to ask for its own change.
    if (RegionLoading::currentRegionScene() == scene && !RegionLoading::changingScenes()) return;
    engine::SceneManager& scenes = engine::Runtime::Current().scenes();
    // The builder does nothing, which makes the added scene empty. A scene already in the catalog
    // keeps its own builder.
    if (!scenes.InCatalog(scene)) scenes.AddToCatalog(scene, [](engine::Scene&) {});
    RegionLoading::ChangeToScene(scene, nullptr);
    // A change lasts a few real seconds (longer behind a loading screen); the cap turns one that
    // never ends into a failure.
    for (int frame = 0; frame < 3000 && RegionLoading::changingScenes(); ++frame) StepFrame();
    EXPECT_FALSE(RegionLoading::changingScenes()) << "the change to \"" << scene << "\" did not end";
    // Separate from the check above, because a change can end and still leave another scene
    // current.
    EXPECT_EQ(RegionLoading::currentRegionScene(), scene);
}

}  // namespace veyran::testing
