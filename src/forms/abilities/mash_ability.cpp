/*
 * Runs a button-mashing sequence on a nearby object, with the object type, tags, levels and
 * effects supplied by Traits. While _current is empty, UpdateIdle searches for an object, offers
 * the start prompt and calls Begin on the press. From then on UpdateSequence glides the actor onto
 * a mark, counts jump presses and fires the effect once enough are in. Cancel is both the player's
 * way out and the normal end; Interrupted adds the choice of fading or cutting the camera.
 */
#include "forms/abilities/mash_ability.h"

#include <algorithm>

#include "combat/damage/actor_health_and_death.h"
#include "engine/core/curve.h"
#include "engine/core/math.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/time.h"
#include "engine/scene/transform.h"
#include "forms/abilities/actor_overload.h"
#include "forms/abilities/actor_smashing.h"
#include "foundation/utility/ease_curve.h"
#include "foundation/utility/extra_math.h"
#include "player/actor/actor.h"
#include "player/actor/actor_teleport.h"
#include "player/actor/owner_transform.h"
#include "player/camera/actor_camera2.h"
#include "player/camera/camera_source.h"
#include "player/input/action_sets.h"
#include "player/input/actor_input.h"
#include "player/input/input_system_character.h"
#include "player/movement/actor_movement.h"
#include "player/movement/custom_character_controller.h"
#include "player/movement/movement_source.h"
#include "player/movement/rotation_source.h"
#include "player/multiplayer/actor_multiplayer_tether.h"
#include "story/interaction/actor_button_prompt.h"
#include "story/interaction/button_prompt.h"
#include "story/missions/missions.h"

template <class Traits>
engine::Transform& MashAbility<Traits>::ActorTransform() const {
    return ActorOrOwnTransform(actor(), *this);
}

// Defined where MovementSource, RotationSource and ButtonPrompt are complete types, as deleting
// them requires.
template <class Traits>
MashAbility<Traits>::~MashAbility() = default;

// Progress of the mashing: 3 hits of 12 needed give 0.25. Counting stops at _hitsNeeded, so the
// sequence does not take it past 1.
template <class Traits>
float MashAbility<Traits>::amount() const {
    return Corvo::Common::Utility::ExtraMath::Map(static_cast<float>(_hits), 0,
                                                  static_cast<float>(_hitsNeeded), 0, 1);
}

template <class Traits>
bool MashAbility<Traits>::CanStart() const {
    const Object* hover = _hover.Get();
    if (!hover || !Traits::Idle(*hover)) return false;
    // An actor without a movement behaviour passes the ground check.
    if (const Actor_Movement* mover = _movement.Get(); mover && !mover->IsGrounded()) return false;
    return GateAllows(StartGate());
}

template <class Traits>
void MashAbility<Traits>::Begin(Object* object) {
    if (!object) return;
    const engine::Transform& body = ActorTransform();
    // The glide interpolates from this fixed start pose. _timeInSequence is not reset here,
    // because UpdateIdle zeroes it in every frame without a current object, including the one that
    // calls Begin.
    _startPosition = body.position();
    _startRotation = body.eulerAngles().y;
    _timeSinceEnough = 0;
    _hits = 0;
    const engine::Transform* shot = Traits::CameraMark(*object);
    _cameraSource = CameraSource::Create(Traits::kCameraLevel, shot->position(), shot->rotation(), kCameraFov,
                                         0, true, Traits::kCameraTag);
    if (Actor_Camera2* rig = _camera.Get()) rig->AddCameraSource(_cameraSource);
    _cameraSource->TransitionIn(kCameraFadeIn, Corvo::Common::Utility::EaseInOut());
    // From the next update on, this sends UpdateBehaviour down the sequence branch.
    _current = object;
    Traits::Begin(*object);
    _beginEvent.Invoke();
}

template <class Traits>
void MashAbility<Traits>::Cancel() {
    // The object is told only while it is still in progress; everything after this line runs
    // regardless, which lets the same method close a finished sequence.
    if (Object* object = _current.Get(); object && Traits::InProgress(*object)) Traits::Cancel(*object);
    _effectTriggered = false;
    _current = nullptr;
    DropRequests();
    DropPrompts();
    if (_cameraSource) {
        _cameraSource->TransitionOut(kCameraFadeOut, Corvo::Common::Utility::EaseInOut());
        _cameraSource.reset();  // the fade holds it to its end
    }
    // Raised last, so listeners find the object, requests, prompts and camera shot already
    // released.
    _cancelEvent.Invoke();
}

template <class Traits>
void MashAbility<Traits>::Interrupted(bool blendCamera) {
    // Held across the cancel, which hands the shot to its fade: a cut ends the fade as well.
    std::shared_ptr<CameraSource> camera = _cameraSource;
    if (inSequence()) Cancel();
    // Outside a sequence Cancel has not run, yet a start prompt may still be up, so both drops are
    // repeated here.
    DropRequests();
    DropPrompts();
    if (!camera) camera = _cameraSource;
    _cameraSource.reset();
    if (!camera) return;
    // Cancel may already have started the fade, and it must not be started a second time.
    if (blendCamera && !camera->fadingOut())
        camera->TransitionOut(kCameraFadeOut, Corvo::Common::Utility::EaseInOut());
    else if (!blendCamera)
        camera->Destroy();
}

template <class Traits>
void MashAbility<Traits>::DropRequests() {
    _movementSource.reset();
    _rotationSource.reset();
}

template <class Traits>
void MashAbility<Traits>::DropPrompts() {
    _beginButtonPrompt.reset();
    _mashButtonPrompt.reset();
}

template <class Traits>
void MashAbility<Traits>::UpdateBehaviour() {
    const float dt = engine::Time::deltaTime();
    if (Object* object = _current.Get())
        UpdateSequence(*object, dt);
    else
        UpdateIdle();
}

template <class Traits>
void MashAbility<Traits>::UpdateSequence(Object& object, float dt) {
    // kTimerCap has to lie above kApproachTime, or the mashing below would never open.
    _timeInSequence = std::min(_timeInSequence + dt, kTimerCap);
    Actor_Movement* mover = _movement.Get();
    // The requests are made once, on the first frame of the sequence. Overriding with zero motion
    // leaves the glide below in charge of the position. The groups receive plain pointers while
    // ownership stays here, until DropRequests.
    if (mover && !_movementSource) {
        _movementSource =
            std::make_unique<MovementSource>(engine::Vector3(0, 0, 0), nullptr, Traits::kMovementLevel,
                                             MovementSource::MotionType::Override, Traits::kMoveTag);
        mover->movementGroup().AddMovementSource(_movementSource.get());
        _rotationSource =
            std::make_unique<RotationSource>(mover->yawRotationGroup().GetFinalRotation(),
                                             Traits::kRotationLevel, Traits::kMoveTag, kTurnSmoothing);
        mover->yawRotationGroup().AddRotationSource(_rotationSource.get());
    }

    // The glide onto the mark.
    const float f = engine::math::Clamp01(_timeInSequence / kApproachTime);
    const engine::Transform* mark = Traits::PlayerMark(object);
    // Measured from the recorded start, not the live position, so the path is a straight line at
    // even speed: at half of kApproachTime the actor is halfway.
    const engine::Vector3 position = _startPosition + f * (mark->position() - _startPosition);
    if (const CustomCharacterController* controller = mover ? mover->customCharacterController() : nullptr)
        if (engine::Rigidbody* body = controller->rigidbody()) body->MovePosition(position);
    if (_rotationSource) {
        // DeltaAngle takes the short way round: from 350 to a mark at 10 the difference is 20, so
        // halfway gives 360, not 180.
        _rotationSource->SetRotation(_startRotation +
                                     f * engine::math::DeltaAngle(_startRotation, mark->eulerAngles().y));
        if (mover) mover->AlignInputYaw(_rotationSource->rotation());
    }

    // Presses made during the approach are not counted, and the start prompt stays up until the
    // glide is over.
    if (_timeInSequence > kApproachTime) {
        _beginButtonPrompt.reset();
        const engine::Vector3 promptPosition = Traits::MashPromptPosition(object);
        if (_mashButtonPrompt) {
            _mashButtonPrompt->UpdatePosition(promptPosition);
        } else if (Actor_ButtonPrompt* prompts = _buttonPrompt.Get()) {
            _mashButtonPrompt = std::make_unique<ButtonPrompt>(Traits::kMashTag, Traits::kPromptLevel,
                                                               kMashButton, promptPosition, true, false);
            prompts->AddButtonPrompt(_mashButtonPrompt.get());
        }
        // Once enough hits are in, neither jump nor dodge is read any more, so the player can no
        // longer back out.
        if (_hits >= _hitsNeeded) {
            _timeSinceEnough = std::min(_timeSinceEnough + dt, kTimerCap);
            // _effectTriggered keeps the effect and the shake to one time even if the object takes
            // several frames to report that it is done.
            if (_timeSinceEnough > Traits::kEffectDelay && !Traits::Done(object) && !_effectTriggered) {
                _effectTriggered = true;
                Traits::Effect(object);
                if (Actor_Camera2* rig = _camera.Get()) rig->ShakeCamera(kShake);
            }
        } else {
            const InputSystem_Character* character = CharacterActions(_input.Get());
            // Dodge is tested first and returns, so a jump pressed in the same frame does not
            // count.
            if (character && character->dodge.onDown()) {
                Cancel();
                return;
            }
            if (character && character->jump.onDown()) {
                ++_hits;
                _hitEvent.Invoke();
                // Equality holds for just one press, so the event fires once. It comes with the
                // last hit, ahead of Traits::Effect, which waits for kEffectDelay.
                if (_hits == _hitsNeeded) _effectEvent.Invoke();
            }
        }
    }

    // Read again because the effect or an event listener may have ended the sequence meanwhile.
    // The hold is timed from the last needed hit, not from the effect.
    if (Object* still = _current.Get();
        still && Traits::Done(*still) && _timeSinceEnough > Traits::EndHold(*still))
        Cancel();
}

template <class Traits>
void MashAbility<Traits>::UpdateIdle() {
    // If _current empties without Cancel, the shot is still held when control arrives here, and
    // this fades it; the lines below release the rest. No cancel event is raised on this path.
    if (_cameraSource) {
        _cameraSource->TransitionOut(kCameraFadeOut, Corvo::Common::Utility::EaseInOut());
        _cameraSource.reset();
    }
    _timeInSequence = 0;
    _mashButtonPrompt.reset();
    DropRequests();
    _effectTriggered = false;

    _hover = nullptr;
    engine::Physics::OverlapSphere(ActorTransform().position(), _radius, _overlaps, _layerMask);
    // The first collider with a matching parent wins, in the order the query returns them, which
    // need not be the nearest.
    for (engine::Collider* collider : _overlaps)
        if (Object* object = collider->gameObject().template GetComponentInParent<Object>()) {
            _hover = object;
            break;
        }
    Object* hover = _hover.Get();
    if (!hover) {
        _beginButtonPrompt.reset();
        return;
    }
    if (!CanStart()) return;  // an object in reach that cannot be started now keeps its prompt where it was
    const engine::Vector3 position = Traits::StartPromptPosition(*hover);
    if (_beginButtonPrompt) {
        _beginButtonPrompt->UpdatePosition(position);
    } else if (Actor_ButtonPrompt* prompts = _buttonPrompt.Get()) {
        _beginButtonPrompt = std::make_unique<ButtonPrompt>(Traits::kBeginTag, Traits::kPromptLevel,
                                                            kStartButton, position, false, false);
        prompts->AddButtonPrompt(_beginButtonPrompt.get());
    }
    const InputSystem_Character* character = CharacterActions(_input.Get());
    // Reached only after CanStart has passed in this same frame, which is why Begin does not test
    // it again.
    if (character && character->alienAbility2.onDown()) {
        if (_beginButtonPrompt) _beginButtonPrompt->ButtonPressed();
        Begin(hover);
    }
}

template <class Traits>
void MashAbility<Traits>::InitializeBehaviour(Actor* newActor) {
    ActorBehaviour::InitializeBehaviour(newActor);
    _layerMask = engine::LayerMask::GetMask(Traits::kLayer);
    // Room made once, so that the query in each idle frame need not allocate for a handful of
    // colliders.
    _overlaps.reserve(8);
}

template <class Traits>
void MashAbility<Traits>::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    _movement = GetBehaviour<Actor_Movement>();
    _input = GetBehaviour<Actor_Input>();
    _buttonPrompt = GetBehaviour<Actor_ButtonPrompt>();
    _camera = GetBehaviour<Actor_Camera2>();
    _healthAndDeath = GetBehaviour<Actor_HealthAndDeath>();
    _teleport = GetBehaviour<Actor_Teleport>();
    _tether = GetBehaviour<Actor_MultiplayerTether>();
    if (Actor_HealthAndDeath* health = _healthAndDeath.Get())
        health->dieEvent().AddListener(this, &MashAbility::DieReceived);
    // The start and the end of a teleport share one handler with the tether, so each of them is
    // met in the same way.
    if (Actor_Teleport* teleport = _teleport.Get()) {
        teleport->teleportStartEvent().AddListener(this, &MashAbility::TeleportReceived);
        teleport->teleportEndEvent().AddListener(this, &MashAbility::TeleportReceived);
    }
    if (Actor_MultiplayerTether* tether = _tether.Get())
        tether->tetherEvent().AddListener(this, &MashAbility::TeleportReceived);
    // These events belong to Missions itself and not to a sibling, so they are joined whatever
    // behaviours the actor has.
    Missions::missionQuitEvent().AddListener(this, &MashAbility::MissionQuitReceived);
    Missions::missionFailEvent().AddListener(this, &MashAbility::MissionQuitReceived);
}

template <class Traits>
void MashAbility<Traits>::TerminateBehaviour() {
    // True lets the shot fade out instead of cutting.
    Interrupted(true);
}

// The two kinds; a third is one more line here and its traits beside its class.
template class MashAbility<SmashingTraits>;
// The member bodies live in this .cpp, so a Traits type without its own line here would fail at
// link time.
template class MashAbility<OverloadTraits>;
