#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "combat/attacks/actor_attack.h"
#include "combat/attacks/actor_dodge.h"
#include "combat/damage/actor_health_and_death.h"
#include "engine/core/curve.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/time.h"
#include "engine/scene/transform.h"
#include "forms/transformation/actor_transformation.h"
#include "foundation/events/secure_event.h"
#include "foundation/utility/ease_curve.h"
#include "foundation/utility/extra_math.h"
#include "player/actor/actor.h"
#include "player/actor/actor_behaviour.h"
#include "player/actor/actor_death_reset.h"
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
#include "story/conversations/actor_conversation.h"
#include "story/interaction/actor_button_prompt.h"
#include "story/interaction/actor_interaction.h"
#include "story/interaction/button_prompt.h"
#include "story/missions/missions.h"

// The one design behind smashing and overloading: near an object of its kind a start prompt shows;
// ability 2 locks the player in place, glides him onto the object's player mark over kApproachTime
// while its camera shot blends in, and then counts presses of jump. Once enough are counted the
// object's effect runs after the kind's delay, the camera shakes, and after the kind's hold the shot
// blends back and the player is free. A dodge press while mashing gives up. `Traits` names the
// object kind, its layer, levels, tags, marks, delays and state tests (see Actor_Smashing and
// Actor_Overload).
template <class Traits>
class MashAbility : public ActorBehaviour {
public:
    using Object = typename Traits::Object;
    using MashEvent = Corvo::Common::Utility::SecureEvent<>;

    static constexpr float kTimerCap = 100;         // seconds
    static constexpr float kApproachTime = 0.333f;  // seconds of glide onto the player mark
    static constexpr float kCameraFadeIn = 0.75f;   // seconds
    static constexpr float kCameraFadeOut = 0.5f;   // seconds
    static constexpr float kCameraFov = 60;         // degrees
    static constexpr float kTurnSmoothing = 0.1f;   // hundredths of a second: all but a snap
    static constexpr float kShake = 1;              // camera shake strength at the effect
    static constexpr const char* kStartButton = "Character.AlienAbility2";
    static constexpr const char* kMashButton = "Character.Jump";

    // ---- Queries ----------------------------------------------------------------------------------
    Object* hoverObject() const { return _hover.Get(); }      // the object in reach, or none
    Object* currentObject() const { return _current.Get(); }  // the object of the sequence, or none
    bool inSequence() const { return _current.Get() != nullptr; }
    int hits() const { return _hits; }
    float amount() const {
        return Corvo::Common::Utility::ExtraMath::Map(static_cast<float>(_hits), 0,
                                                      static_cast<float>(_hitsNeeded), 0, 1);
    }
    float timeInSequence() const { return _timeInSequence; }
    float timeSinceEnoughHits() const { return _timeSinceEnough; }
    ButtonPrompt* beginButtonPrompt() const { return _beginButtonPrompt.get(); }
    ButtonPrompt* mashButtonPrompt() const { return _mashButtonPrompt.get(); }
    CameraSource* cameraSource() const { return _cameraSource.get(); }
    MovementSource* movementSource() const { return _movementSource.get(); }
    RotationSource* rotationSource() const { return _rotationSource.get(); }

    // ---- Authoring --------------------------------------------------------------------------------
    void SetRadius(float metres) { _radius = metres; }
    void SetHitsNeeded(int hits) { _hitsNeeded = hits; }

    // ---- Behaviour calls --------------------------------------------------------------------------
    void InitializeBehaviour(Actor* newActor) override;
    void AssignActorReferences(Actor* newActor) override;  // the siblings; death, teleport, tether, missions
    void UpdateBehaviour() override;
    void TerminateBehaviour() override;  // as an interruption, but the camera blends out

protected:
    bool CanStart() const;
    void Begin(Object* object);
    void Cancel();
    void Interrupted(bool blendCamera);  // death, teleport, tether, mission quit, the form unloading
    // The kind's own blocking states (lifting, push-pull, grapple), after the shared ones.
    virtual bool BusyElsewhere() const = 0;

    MashEvent _beginEvent, _hitEvent, _effectEvent, _cancelEvent;

private:
    void UpdateSequence(Object& object, float dt);
    void UpdateIdle();
    void DropRequests();
    void DropPrompts();
    engine::Transform& ActorTransform() const;
    void DieReceived(const DamageInfo&) { Interrupted(false); }
    void TeleportReceived() { Interrupted(false); }
    void MissionQuitReceived(MissionData*) { Interrupted(false); }

    // Authored.
    float _radius = 1;     // metres around the actor searched for objects
    int _hitsNeeded = 15;  // jump presses (_smashHitsNeeded, _overchargeHitsNeeded)

    // Siblings, cached by AssignActorReferences; each may be none (then it never blocks).
    engine::Ref<Actor_Movement> _movement;
    engine::Ref<Actor_Input> _input;
    engine::Ref<Actor_Dodge> _dodge;
    engine::Ref<Actor_Attack> _attack;
    engine::Ref<Actor_ButtonPrompt> _buttonPrompt;
    engine::Ref<Actor_Camera2> _camera;
    engine::Ref<Actor_Transformation> _transformation;
    engine::Ref<Actor_Conversation> _conversation;
    engine::Ref<Actor_HealthAndDeath> _healthAndDeath;
    engine::Ref<Actor_DeathReset> _deathReset;
    engine::Ref<Actor_Teleport> _teleport;
    engine::Ref<Actor_Interaction> _interaction;
    engine::Ref<Actor_MultiplayerTether> _tether;

    engine::Ref<Object> _hover;  // _hoverSmashable, _hoverOverloadable
    engine::Ref<Object> _current;
    std::unique_ptr<ButtonPrompt> _beginButtonPrompt;
    std::unique_ptr<ButtonPrompt> _mashButtonPrompt;  // _smashButtonPrompt, _overchargeButtonPrompt
    std::unique_ptr<MovementSource> _movementSource;
    std::unique_ptr<RotationSource> _rotationSource;
    std::shared_ptr<CameraSource> _cameraSource;
    float _timeInSequence = 0;  // seconds since the start, capped (_timeSmashing, _timeOverloading)
    engine::Vector3 _startPosition{0, 0, 0};
    float _startRotation = 0;  // degrees of yaw
    int _hits = 0;             // presses counted (_smashHits, _overchargeHits)
    float _timeSinceEnough =
        0;  // seconds since the last needed press, capped (_timeSinceSmash, _timeSinceOverload)
    bool _effectTriggered = false;  // _smashTriggered, _overloadTriggered

    int _layerMask = 0;
    std::vector<engine::Collider*> _overlaps;  // scratch, reserved once
};

// ---------------------------------------------------------------------------------------------------

template <class Traits>
engine::Transform& MashAbility<Traits>::ActorTransform() const {
    return ActorOrOwnTransform(actor(), *this);
}

template <class Traits>
bool MashAbility<Traits>::CanStart() const {
    const Object* hover = _hover.Get();
    if (!hover || !Traits::Idle(*hover)) return false;
    if (const Actor_Movement* mover = _movement.Get(); mover && !mover->IsGrounded()) return false;
    if (const Actor_Dodge* dodge = _dodge.Get(); dodge && dodge->dodging()) return false;
    if (const Actor_Attack* attack = _attack.Get(); attack && attack->attacking()) return false;
    if (const Actor_Transformation* forms = _transformation.Get(); forms && forms->selectionWheelOpen())
        return false;
    if (const Actor_Conversation* talk = _conversation.Get(); talk && talk->gameplayStopped()) return false;
    if (const Actor_HealthAndDeath* health = _healthAndDeath.Get(); health && health->dead()) return false;
    if (const Actor_DeathReset* reset = _deathReset.Get(); reset && reset->downed()) return false;
    if (const Actor_Teleport* teleport = _teleport.Get(); teleport && teleport->teleporting()) return false;
    if (const Actor_Interaction* use = _interaction.Get(); use && use->interacting()) return false;
    return !BusyElsewhere();
}

template <class Traits>
void MashAbility<Traits>::Begin(Object* object) {
    if (!object) return;
    const engine::Transform& body = ActorTransform();
    _startPosition = body.position();
    _startRotation = body.eulerAngles().y;
    _timeSinceEnough = 0;
    _hits = 0;
    const engine::Transform* shot = Traits::CameraMark(*object);
    _cameraSource = CameraSource::Create(Traits::kCameraLevel, shot->position(), shot->rotation(), kCameraFov,
                                         0, true, Traits::kCameraTag);
    if (Actor_Camera2* rig = _camera.Get()) rig->AddCameraSource(_cameraSource);
    _cameraSource->TransitionIn(kCameraFadeIn, Corvo::Common::Utility::EaseInOut());
    _current = object;
    Traits::Begin(*object);
    _beginEvent.Invoke();
}

template <class Traits>
void MashAbility<Traits>::Cancel() {
    if (Object* object = _current.Get(); object && Traits::InProgress(*object)) Traits::Cancel(*object);
    _effectTriggered = false;
    _current = nullptr;
    DropRequests();
    DropPrompts();
    if (_cameraSource) {
        _cameraSource->TransitionOut(kCameraFadeOut, Corvo::Common::Utility::EaseInOut());
        _cameraSource.reset();  // the fade holds it to its end
    }
    _cancelEvent.Invoke();
}

template <class Traits>
void MashAbility<Traits>::Interrupted(bool blendCamera) {
    // Held across the cancel, which hands the shot to its fade: a cut ends the fade as well.
    std::shared_ptr<CameraSource> camera = _cameraSource;
    if (inSequence()) Cancel();
    DropRequests();
    DropPrompts();
    if (!camera) camera = _cameraSource;
    _cameraSource.reset();
    if (!camera) return;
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
    _timeInSequence = std::min(_timeInSequence + dt, kTimerCap);
    Actor_Movement* mover = _movement.Get();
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
    const engine::Vector3 position = _startPosition + f * (mark->position() - _startPosition);
    if (const CustomCharacterController* controller = mover ? mover->customCharacterController() : nullptr)
        if (engine::Rigidbody* body = controller->rigidbody()) body->MovePosition(position);
    if (_rotationSource) {
        _rotationSource->SetRotation(_startRotation +
                                     f * engine::math::DeltaAngle(_startRotation, mark->eulerAngles().y));
        if (mover) mover->AlignInputYaw(_rotationSource->rotation());
    }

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
        if (_hits >= _hitsNeeded) {
            _timeSinceEnough = std::min(_timeSinceEnough + dt, kTimerCap);
            if (_timeSinceEnough > Traits::kEffectDelay && !Traits::Done(object) && !_effectTriggered) {
                _effectTriggered = true;
                Traits::Effect(object);
                if (Actor_Camera2* rig = _camera.Get()) rig->ShakeCamera(kShake);
            }
        } else {
            const InputSystem_Character* character = CharacterActions(_input.Get());
            if (character && character->dodge.onDown()) {
                Cancel();
                return;
            }
            if (character && character->jump.onDown()) {
                ++_hits;
                _hitEvent.Invoke();
                if (_hits == _hitsNeeded) _effectEvent.Invoke();
            }
        }
    }

    if (Object* still = _current.Get();
        still && Traits::Done(*still) && _timeSinceEnough > Traits::EndHold(*still))
        Cancel();
}

template <class Traits>
void MashAbility<Traits>::UpdateIdle() {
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
    if (character && character->alienAbility2.onDown()) {
        if (_beginButtonPrompt) _beginButtonPrompt->ButtonPressed();
        Begin(hover);
    }
}

template <class Traits>
void MashAbility<Traits>::InitializeBehaviour(Actor* newActor) {
    ActorBehaviour::InitializeBehaviour(newActor);
    _layerMask = engine::LayerMask::GetMask(Traits::kLayer);
    _overlaps.reserve(8);
}

template <class Traits>
void MashAbility<Traits>::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    _movement = GetBehaviour<Actor_Movement>();
    _input = GetBehaviour<Actor_Input>();
    _dodge = GetBehaviour<Actor_Dodge>();
    _attack = GetBehaviour<Actor_Attack>();
    _buttonPrompt = GetBehaviour<Actor_ButtonPrompt>();
    _camera = GetBehaviour<Actor_Camera2>();
    _transformation = GetBehaviour<Actor_Transformation>();
    _conversation = GetBehaviour<Actor_Conversation>();
    _healthAndDeath = GetBehaviour<Actor_HealthAndDeath>();
    _deathReset = GetBehaviour<Actor_DeathReset>();
    _teleport = GetBehaviour<Actor_Teleport>();
    _interaction = GetBehaviour<Actor_Interaction>();
    _tether = GetBehaviour<Actor_MultiplayerTether>();
    if (Actor_HealthAndDeath* health = _healthAndDeath.Get())
        health->dieEvent().AddListener(this, &MashAbility::DieReceived);
    if (Actor_Teleport* teleport = _teleport.Get()) {
        teleport->teleportStartEvent().AddListener(this, &MashAbility::TeleportReceived);
        teleport->teleportEndEvent().AddListener(this, &MashAbility::TeleportReceived);
    }
    if (Actor_MultiplayerTether* tether = _tether.Get())
        tether->tetherEvent().AddListener(this, &MashAbility::TeleportReceived);
    Missions::missionQuitEvent().AddListener(this, &MashAbility::MissionQuitReceived);
    Missions::missionFailEvent().AddListener(this, &MashAbility::MissionQuitReceived);
}

template <class Traits>
void MashAbility<Traits>::TerminateBehaviour() {
    Interrupted(true);
}
