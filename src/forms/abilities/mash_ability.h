#pragma once

#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "foundation/events/secure_event.h"
#include "player/actor/actor_behaviour.h"

class Actor_ButtonPrompt;
class Actor_Camera2;
class Actor_HealthAndDeath;
class Actor_Input;
class Actor_Movement;
class Actor_MultiplayerTether;
class Actor_Teleport;
class ButtonPrompt;
class CameraSource;
class MissionData;
class MovementSource;
class RotationSource;
struct DamageInfo;
namespace engine {
class Collider;
class Transform;
}  // namespace engine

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
    float amount() const;  // presses over those needed, not clamped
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
    ~MashAbility() override;
    void InitializeBehaviour(Actor* newActor) override;
    void AssignActorReferences(Actor* newActor) override;  // the siblings; death, teleport, tether, missions
    void UpdateBehaviour() override;
    void TerminateBehaviour() override;  // as an interruption, but the camera blends out

protected:
    bool CanStart() const;  // an idle object in reach, on the ground, and the kind's gate open
    void Begin(Object* object);
    void Cancel();
    void Interrupted(bool blendCamera);         // death, teleport, tether, mission quit, the form unloading
    virtual const Gate& StartGate() const = 0;  // the kind's states that refuse a start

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

    // Siblings, cached by AssignActorReferences; each may be none.
    engine::Ref<Actor_Movement> _movement;
    engine::Ref<Actor_Input> _input;
    engine::Ref<Actor_ButtonPrompt> _buttonPrompt;
    engine::Ref<Actor_Camera2> _camera;
    engine::Ref<Actor_HealthAndDeath> _healthAndDeath;
    engine::Ref<Actor_Teleport> _teleport;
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
