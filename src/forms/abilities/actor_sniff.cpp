/*
 * Runs the sniff and the dig from one button and shows the scent to this player alone. Both
 * actions are timers rather than flags: starting one sets its timer to zero, and the queries
 * compare it with an authored length. The frame update reads the press, advances the timers, drops
 * the standstill when they run out and eases the scent's strength. That strength reaches the
 * materials through global shader values, filled before this player's render and put back to idle
 * after it.
 */
#include "forms/abilities/actor_sniff.h"

#include "engine/render/camera.h"
#include "engine/render/shader.h"
#include "engine/runtime/startup.h"
#include "engine/runtime/time.h"
#include "engine/scene/transform.h"
#include "forms/ability_objects/dig_spot.h"
#include "player/actor/actor.h"
#include "player/actor/owner_transform.h"
#include "player/camera/actor_camera2.h"
#include "player/input/action_sets.h"
#include "player/input/actor_input.h"
#include "player/input/input_system_character.h"
#include "player/movement/actor_movement.h"
#include "story/interaction/actor_button_prompt.h"

namespace {

const engine::StartupHook kHook(engine::StartupPhase::AfterSceneLoad, "Actor_Sniff.InitializeSniffVariables",
                                &Actor_Sniff::InitializeSniffVariables);

}  // namespace

// ---- The gate -------------------------------------------------------------------------------------

constinit const Gate Actor_Sniff::kSniffGate = [] {
    using enum GateState;
    return Gate({SelectionWheelOpen, GameplayStopped, Dead, Downed, Dodging, Teleporting, FreeRunning,
                 Roaring, Interacting, Attacking});
}();

bool Actor_Sniff::CanSniff() const {
    // The sense outlasts the animation: with the default lengths a press 3 seconds after a sniff
    // passes here (3 is over 1.8) and starts the 10 seconds again.
    if (sniffAnimationPlaying() || digging()) return false;
    // Without a movement sibling the form counts as grounded.
    if (const Actor_Movement* mover = _movement.Get(); mover && !mover->IsGrounded()) return false;
    return GateAllows(kSniffGate);
}

bool Actor_Sniff::CanDig() const {
    const DigSpot* spot = _currentDigSpot.Get();
    if (!spot || spot->dug()) return false;
    return CanSniff();
}

DigSpot* Actor_Sniff::currentDigSpot() const {
    return _currentDigSpot.Get();
}

// ---- Sniffing and digging -------------------------------------------------------------------------

void Actor_Sniff::Sniff() {
    // Zero is below both sniff lengths, so animation and sense start together. _sniffAlpha stays
    // as it is, so a repeated sniff goes on from the present strength.
    _timeSinceSniff = 0;
    _sniffEvent.Invoke();
    Stand(kSniffTag);
}

void Actor_Sniff::Dig() {
    _digTimer = 0;
    _digEvent.Invoke();
    Stand(kDigTag);
}

void Actor_Sniff::TrySniff() {
    if (CanSniff()) Sniff();
}

void Actor_Sniff::TryDig() {
    if (CanDig()) Dig();
}

// Clearing the spot in mid-dig does not stop the dig timer: the form stands until the length is
// over, but the update finds no spot to call.
void Actor_Sniff::SetCurrentDigSpot(DigSpot* spot) {
    _currentDigSpot = spot;
}

void Actor_Sniff::Stand(const char* tag) {
    DestroyRequests();
    Actor_Movement* mover = _movement.Get();
    if (!mover) return;
    _movementSource =
        std::make_unique<MovementSource>(engine::Vector3(0, 0, 0), nullptr, MovementPriorityLevel::Sniff,
                                         MovementSource::MotionType::Override, tag);
    mover->movementGroup().AddMovementSource(_movementSource.get());
    // Read once, so the form keeps the facing it had at the start.
    const float yaw = engine::math::YawOf(ActorOrOwnTransform(actor(), *this).forward());
    _rotationSource =
        std::make_unique<RotationSource>(yaw, RotationPriorityLevel::Sniff, tag, kTurnSmoothing);
    mover->yawRotationGroup().AddRotationSource(_rotationSource.get());
}

void Actor_Sniff::DestroyRequests() {
    _movementSource.reset();
    _rotationSource.reset();
}

// ---- Frame ----------------------------------------------------------------------------------------

void Actor_Sniff::UpdatePrompt() {
    DigSpot* spot = _currentDigSpot.Get();
    Actor_ButtonPrompt* prompts = _buttonPrompts.Get();
    // CanDig also fails while a sniff or dig plays, so the prompt goes away for that time and is
    // built anew afterwards.
    if (!spot || !prompts || !CanDig()) {
        _digButtonPrompt.reset();
        return;
    }
    const engine::Vector3 position = spot->transform().position();
    if (_digButtonPrompt) {
        _digButtonPrompt->UpdatePosition(position);
        return;
    }
    _digButtonPrompt = std::make_unique<ButtonPrompt>(kDigTag, ButtonPromptPriorityLevel::Dig, kButton,
                                                      position, false, false);
    prompts->AddButtonPrompt(_digButtonPrompt.get());
}

void Actor_Sniff::UpdateBehaviour() {
    const float dt = engine::Time::deltaTime();
    // Comes before the press is read, so that ButtonPressed reaches a prompt that matches the
    // present CanDig.
    UpdatePrompt();

    const InputSystem_Character* character = CharacterActions(_input.Get());
    if (character && character->alienAbility2.onDown()) {
        if (_currentDigSpot) {
            // At a spot the button digs or does nothing: it never sniffs there.
            if (_digButtonPrompt) _digButtonPrompt->ButtonPressed();
            TryDig();
        } else {
            TrySniff();
        }
    }

    _timeSinceSniff = engine::math::MoveTowards(_timeSinceSniff, kTimerCap, dt);
    if (!sniffAnimationPlaying() && !digging()) DestroyRequests();

    // The strength spans 0 to 1, so steps of dt / length cross it in that length: at dt 0.02 a
    // fade of 0.5 seconds takes 25 steps of 0.04. A length of zero gives a step of 1, an instant
    // change with no division by zero.
    const float fade = sniffSenseActive() ? (_fadeInLength > 0 ? dt / _fadeInLength : 1)
                                          : (_fadeOutLength > 0 ? dt / _fadeOutLength : 1);
    _sniffAlpha = engine::math::MoveTowards(_sniffAlpha, sniffSenseActive() ? 1.0f : 0.0f, fade);
    // With a view of his own the camera hooks write the scent just for its render; written here too,
    // it would also show in any other player's view that renders before his in the frame.
    if (!_hookedCamera) WriteGlobals();

    // The target lies a second above the dig length, so a finished dig stays finished. Before the
    // first dig the timer moves down from 1000 towards it (3.2 for a length of 2.2).
    _digTimer = engine::math::MoveTowards(_digTimer, _digLength + 1, dt);
    // With the default length the spot is called on each frame between 0.5 and 2.2 seconds, not
    // once. A length of 0.5 or less leaves no such frame.
    if (_digTimer > kRewardFrom && _digTimer < _digLength)
        if (DigSpot* spot = _currentDigSpot.Get()) spot->Dig();
}

// ---- The scent in this player's view --------------------------------------------------------------

void Actor_Sniff::WriteGlobals() const {
    engine::Shader::SetGlobalFloat(kAlphaName, _sniffAlpha);
    engine::Shader::SetGlobalVector(kPositionName, engine::Vector4(transform().position(), 0));
}

void Actor_Sniff::WriteIdleGlobals() {
    engine::Shader::SetGlobalFloat(kAlphaName, 0);
    engine::Shader::SetGlobalVector(kPositionName, engine::Vector4(0, kIdleHeight, 0, 0));
}

void Actor_Sniff::InitializeSniffVariables() {
    WriteIdleGlobals();
}

void Actor_Sniff::HookCamera() {
    const Actor_Camera2* rig = GetBehaviour<Actor_Camera2>();
    engine::Camera* camera = rig ? rig->camera() : nullptr;
    // With no camera _hookedCamera stays empty, which makes the update write the values itself.
    if (!camera) return;
    _hookedCamera = camera;
    _preRenderHook = camera->preRender().Add(this, [this](engine::Camera&) { WriteGlobals(); });
    _postRenderHook = camera->postRender().Add(this, [](engine::Camera&) { WriteIdleGlobals(); });
}

void Actor_Sniff::UnhookCamera() {
    if (engine::Camera* camera = _hookedCamera.Get()) {
        if (_preRenderHook) camera->preRender().Remove(_preRenderHook);
        if (_postRenderHook) camera->postRender().Remove(_postRenderHook);
    }
    _hookedCamera = nullptr;
    // Cleared even when the camera is already gone, as the ids mean nothing without its lists.
    _preRenderHook = _postRenderHook = 0;
}

// ---- Lifecycle ------------------------------------------------------------------------------------

void Actor_Sniff::InitializeBehaviour(Actor* newActor) {
    ActorBehaviour::InitializeBehaviour(newActor);
    // A timer at zero would read as a sniff or dig in progress, so both start at the cap.
    _timeSinceSniff = kTimerCap;
    _digTimer = kTimerCap;
}

void Actor_Sniff::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    _input = GetBehaviour<Actor_Input>();
    _movement = GetBehaviour<Actor_Movement>();
    _buttonPrompts = GetBehaviour<Actor_ButtonPrompt>();
    // The old hooks go first: hooking again overwrites their ids, and they could then no longer be
    // removed.
    UnhookCamera();
    HookCamera();
}

void Actor_Sniff::TerminateBehaviour() {
    DestroyRequests();
    _digButtonPrompt.reset();
    UnhookCamera();
    // A sense cut off by the form's end would otherwise stay on in every view that renders no more
    // of this player's hooks.
    _sniffAlpha = 0;
    _timeSinceSniff = kTimerCap;
    _digTimer = kTimerCap;
    WriteIdleGlobals();
}
