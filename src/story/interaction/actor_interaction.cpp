/*
 * Finds the object a player can use, shows its prompt and runs the timed interaction when the
 * button goes down. Each frame the search picks the hovered object, the guard decides whether it
 * may be used, and only then are the prompt and the button handled. A press starts a routine whose
 * first step uses the object and then places movement, gravity and rotation requests with the
 * mover. This class owns those requests, and StopInteraction is where they are released, whether
 * the time runs out, another interaction starts or the behaviour terminates.
 */
#include "story/interaction/actor_interaction.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math.h"
#include "engine/core/timer.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/runtime/routines.h"
#include "engine/runtime/time.h"
#include "engine/scene/transform.h"
#include "player/actor/actor.h"
#include "player/input/action_sets.h"
#include "player/input/actor_input.h"
#include "player/movement/actor_movement.h"
#include "player/movement/custom_character_controller.h"
#include "player/movement/gravity_freeze.h"
#include "player/movement/movement_source.h"
#include "player/movement/rotation_source.h"
#include "story/activities/boglings_monster_mash.h"
#include "story/interaction/actor_button_prompt.h"
#include "story/interaction/interactable.h"

namespace {

// A starting capacity, not a limit: the lists grow if a search finds more.
constexpr int kTypicalHits = 16;  // colliders around a player at once, reserved up front

}  // namespace

bool Actor_Interaction::interacting() const {
    // The flag covers the time before StartRoutine has returned a handle. The object is used
    // during that time, so code it calls already sees an interaction in progress.
    return _startingInteraction || engine::Routines::IsRunning(_interactionRoutine);
}

void Actor_Interaction::SetInteractionPoint(engine::Transform* interactionPoint) {
    _interactionPoint = interactionPoint ? &interactionPoint->gameObject() : nullptr;
    // Setting a point, even a null one, lets Search report a lacking point once more.
    _noInteractionPoint.Reset();
}

// ---- The guard ------------------------------------------------------------------------------------

constinit const Gate Actor_Interaction::kInteractionGate = [] {
    using enum GateState;
    // As a constinit object it is ready before any dynamic initialisation runs, so other static
    // objects can read it in any order.
    return Gate({SelectionWheelOpen,
                 Dead,
                 Staggering,
                 Grappling,
                 GameplayStopped,
                 Downed,
                 Dodging,
                 Teleporting,
                 Bridging,
                 RaisingShield,
                 ShotFireRecently,
                 FlameBoosting,
                 DoingAnythingWithHeavy,
                 GrabbingCrate,
                 Smashing,
                 FreeRunning,
                 Roaring,
                 Sniffing,
                 Digging,
                 Overloading,
                 GrindingRail,
                 SuperSpeeding,
                 PhoneRinging,
                 PhoneQueued,
                 InPhoneCall,
                 OnScooter,
                 Paused,
                 Interacting,
                 InCutscene,
                 GameMenuOpen});
}();

bool Actor_Interaction::CanInteract() const {
    if (!_hoverInteractable) return false;
    const Actor_Movement* mover = _movement.Get();
    // Standing on the ground is not enough, since a slope refuses too. Without a mover or a
    // controller this test is passed over.
    if (const CustomCharacterController* controller = mover ? mover->customCharacterController() : nullptr;
        controller && (!controller->grounded() || controller->onSlope()))
        return false;
    if (mover && !mover->IsGrounded()) return false;
    // While the cooking game is active the carried bucket is what the stations are used with.
    static const Gate kCookingGate(kInteractionGate.refusedBy().Without(GateState::DoingAnythingWithHeavy));
    // The cooking gate is the same list less one state, so the other states still refuse during
    // the cooking game. It is built once, on the first call that gets this far.
    return GateAllows(BoglingsMonsterMash::monsterMashActive() ? kCookingGate : kInteractionGate);
}

// ---- The interaction ------------------------------------------------------------------------------

void Actor_Interaction::Interact(Interactable* interactable) {
    // Held as a reference rather than a bare pointer so that the test after the event can tell
    // whether a listener destroyed the object. The bare pointer is used again only once that test
    // has passed.
    const engine::Ref<Interactable> used = interactable;
    if (!used) return;
    _interactEvent.Invoke(interactable);
    if (!used) return;  // a listener removed it
    if (Actor_Movement* mover = _movement.Get(); mover && interactable->alignOnInteract())
        mover->AlignInputYaw(HeadingTo(*interactable));
    interactable->TryInteract(actor());
}

void Actor_Interaction::StartInteraction(Interactable* interactable) {
    if (!interactable) {
        engine::Log::Error(
            "Actor_Interaction on \"{}\": an interaction was started with no interactable; "
            "nothing starts.",
            gameObject().name());
        return;
    }
    // Releases the requests of a running interaction before the routine replaces them with its
    // own.
    StopInteraction();
    _startingInteraction = true;
    _interactionRoutine = StartRoutine(InteractionRoutine(interactable));
    _startingInteraction = false;
}

void Actor_Interaction::StopInteraction() {
    if (engine::Routines::IsRunning(_interactionRoutine)) {
        // The fall speed is cleared while gravity is still frozen, so a character released in the
        // air starts falling from rest. This happens only if a routine was running.
        if (Actor_Movement* mover = _movement.Get())
            if (CustomCharacterController* controller = mover->customCharacterController())
                controller->SetFallSpeed(0);
        StopRoutine(_interactionRoutine);
    }
    _interactionRoutine = {};
    // With nothing held these resets do nothing, so the method can be called when no interaction
    // runs.
    _movementSource.reset();
    _gravityFreeze.reset();
    _rotationSource.reset();
}

// The reference is taken by value and so lives in the coroutine's own frame across its waits.
engine::Routine Actor_Interaction::InteractionRoutine(engine::Ref<Interactable> interactable) {
    // Taken before the use: an object that removes itself at once still leaves the character
    // holding still for the whole interaction, facing where it stood.
    const float heading = interactable ? HeadingTo(*interactable) : 0;
    // The object is used in the frame of the press, before the character is pinned in place.
    Interact(interactable.Get());
    // Without a mover nothing is pinned, but the timer still runs and the input is still blocked.
    if (Actor_Movement* mover = _movement.Get()) {
        // A zero velocity that overrides, rather than adds to, the other movement is what holds
        // the character still.
        _movementSource = std::make_unique<MovementSource>(engine::Vector3(0, 0, 0), nullptr,
                                                           MovementPriorityLevel::Interaction,
                                                           MovementSource::MotionType::Override, kTag);
        _gravityFreeze = std::make_unique<GravityFreeze>(kTag);
        _rotationSource = std::make_unique<RotationSource>(heading, RotationPriorityLevel::Interaction, kTag,
                                                           kTurnSmoothing);
        // The groups receive plain pointers; the objects stay owned by the members here, which
        // keep them until StopInteraction.
        mover->movementGroup().AddMovementSource(_movementSource.get());
        mover->gravityFreezeGroup().AddGravityFreeze(_gravityFreeze.get());
        mover->yawRotationGroup().AddRotationSource(_rotationSource.get());
    }
    // Twice the game time: the timer reaches 1 after half a second.
    float timer = 0;
    while (true) {
        if (Actor_Input* input = _input.Get()) {
            input->DisableCharacterInputForFrames(kInputBlockFrames);
            input->DisableMenuInputForFrames(kInputBlockFrames);
        }
        // Added before the wait, so the frame of the press counts. With frames of 0.125 seconds
        // each pass adds 0.25, and the fourth wake-up finds 1 and ends the interaction.
        timer += 2 * engine::Time::deltaTime();
        co_await engine::NextFrame{};
        if (engine::TimeReached(timer, 1)) {
            StopInteraction();
            co_return;
        }
    }
}

float Actor_Interaction::HeadingTo(const Interactable& interactable) const {
    const engine::Vector3 delta = interactable.transform().position() - transform().position();
    // Height plays no part: an object 2 metres along x and level on z gives atan2(2, 0), a yaw of
    // 90 degrees, however high it stands.
    return engine::math::YawOf(delta);
}

// ---- The search -----------------------------------------------------------------------------------

void Actor_Interaction::Search() {
    // Cleared first so that each early return below leaves nothing hovered, rather than last
    // frame's object.
    _hoverInteractable = nullptr;
    const engine::GameObject* point = _interactionPoint.Get();
    if (!point) {
        _noInteractionPoint.Error(
            "Actor_Interaction on \"{}\": it has no interaction point, so nothing can "
            "be interacted with; set one.",
            gameObject().name());
        return;
    }
    const engine::Vector3 centre = point->transform().position();
    const float radius = point->transform().localScale().x;
    engine::Physics::OverlapSphere(centre, radius, _hits, _searchMask);

    _candidates.clear();
    for (engine::Collider* hit : _hits) {
        Interactable* interactable = hit->gameObject().GetComponent<Interactable>();
        if (!interactable || !interactable->CanInteract(actor())) continue;
        // An object with several colliders is met once per collider.
        if (std::any_of(_candidates.begin(), _candidates.end(),
                        [&](const Candidate& held) { return held.interactable == interactable; }))
            continue;
        // Measured to the object's origin, not its collider. A wide object whose edge is 0.5
        // metres away but whose origin is 3 metres away loses to a small one at 2 metres.
        _candidates.push_back({interactable, glm::distance(centre, interactable->transform().position())});
    }
    // On an empty list min_element returns the end, which must not be read.
    if (_candidates.empty()) return;
    const auto nearest =
        std::min_element(_candidates.begin(), _candidates.end(),
                         [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
    // At equal distances min_element keeps the first, so the tie goes to the object the physics
    // query listed earlier.
    _hoverInteractable = nearest->interactable;
}

// ---- Behaviour calls ------------------------------------------------------------------------------

void Actor_Interaction::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    _input = GetBehaviour<Actor_Input>();
    _movement = GetBehaviour<Actor_Movement>();
    _buttonPrompt = GetBehaviour<Actor_ButtonPrompt>();
}

void Actor_Interaction::InitializeBehaviour(Actor* newActor) {
    ActorBehaviour::InitializeBehaviour(newActor);
    _searchMask = engine::LayerMask::GetMask("Ground", "Actor");
    _hits.reserve(kTypicalHits);
    _candidates.reserve(kTypicalHits);
}

void Actor_Interaction::UpdateBehaviour() {
    ActorBehaviour::UpdateBehaviour();
    // Must come before the guard, which refuses when nothing is hovered.
    Search();
    Interactable* hovered = _hoverInteractable.Get();
    if (!hovered || !CanInteract()) {
        // Nothing usable also means the button is not read this frame.
        DestroyPrompt();
        return;
    }
    if (Actor_ButtonPrompt* prompts = _buttonPrompt.Get()) {
        const engine::Vector3 position = hovered->UIPosition();
        if (_interactButtonPrompt) {
            // One prompt serves successive objects: when the hover passes straight from one to
            // another it is moved, not made again.
            _interactButtonPrompt->UpdatePosition(position);
        } else {
            _interactButtonPrompt = std::make_unique<ButtonPrompt>(
                kTag, ButtonPromptPriorityLevel::Interaction, kInteractButton, position, false, false);
            prompts->AddButtonPrompt(_interactButtonPrompt.get());
        }
    }
    const InputSystem_Character* character = CharacterActions(_input.Get());
    if (character && character->interact.onDown()) {
        StartInteraction(hovered);
        // The object has already been used inside StartInteraction by now, so the prompt is tested
        // again. There is also none when the actor has no button prompt behaviour.
        if (_interactButtonPrompt) _interactButtonPrompt->ButtonPressed();
    }
}

void Actor_Interaction::TerminateBehaviour() {
    StopInteraction();
    DestroyPrompt();
}
