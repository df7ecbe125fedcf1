#pragma once

#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/physics/raycast_hit.h"
#include "engine/scene/game_object.h"
#include "forms/ability_objects/flammable.h"
#include "foundation/events/secure_event.h"
#include "player/actor/actor_behaviour.h"
#include "player/camera/camera_source.h"
#include "player/movement/movement_source.h"
#include "player/movement/rotation_source.h"
#include "story/interaction/button_prompt.h"

namespace engine {
class BoxCollider;
class Collider;
}  // namespace engine
class Actor_ButtonPrompt;
class Actor_Camera2;
class Actor_Input;
class Actor_Movement;
class Actor_Targeting;
class MissionData;

// The fire form's stream. While ability 2 is held on the ground the form stands, takes over its yaw,
// aims with the sticks (and the mouse), brings in a shoulder camera and lights every flammable it
// can see inside its stream volume; when players may hurt each other it burns other players too. A
// stream winds up for kPrewarmTime, lasts kMinimumShot at least, and the next one waits kCooldown
// after it ends. While it shoots, the character does not jump.
class Actor_FireShoot : public ActorBehaviour {
public:
    using FireShootEvent = Corvo::Common::Utility::SecureEvent<>;

    static constexpr float kTimerCap = 100;          // seconds
    static constexpr float kPrewarmTime = 0.25f;     // seconds of wind-up before the flames
    static constexpr float kMinimumShot = 0.5f;      // seconds a stream lasts however short the press
    static constexpr float kCooldown = 0.5f;         // seconds from a stream's end to the next
    static constexpr float kAimDelay = 0.666f;       // seconds of stream before the pitch follows the stick
    static constexpr float kMinPitch = -60;          // degrees (up)
    static constexpr float kMaxPitch = 40;           // degrees (down)
    static constexpr float kSearchRadius = 5;        // metres around the head point
    static constexpr float kHeadHeight = 1.5f;       // metres above the feet: the point lines are drawn to
    static constexpr float kStickThreshold = 0.15f;  // move-stick length from which it aims instead
    static constexpr float kMouseFactor = 20;        // mouse units to stick units
    static constexpr float kTurnSmoothing = 10;      // hundredths of a second, the yaw request's
    static constexpr float kCameraFov = 60;          // degrees
    static constexpr const char* kTag = "Fire Shoot";
    static constexpr const char* kCameraTag = "FireShoot";
    static constexpr const char* kPromptTag = "FireShoot";
    static constexpr const char* kButton = "Character.AlienAbility2";

    // ---- Queries ----------------------------------------------------------------------------------
    bool shooting() const { return _shooting; }           // a stream runs (wind-up included)
    bool prewarming() const { return _prewarming; }       // the wind-up of kPrewarmTime
    float turning() const { return _turning; }            // smoothed sideways aim, for the animation driver
    float timeShooting() const { return _timeShooting; }  // seconds of this stream, capped
    // Seconds since the stream last fired, capped; 0 while it fires. Attacks, the flame boost and
    // interaction wait half a second.
    float timeSinceShooting() const { return _timeSinceShooting; }
    float currentPitchRotation() const { return _currentPitchRotation; }  // degrees, negative up
    float targetPitchRotation() const { return _targetPitchRotation; }
    Flammable* currentTarget() const { return _currentTarget.Get(); }  // aimed at when it started
    MovementSource* movementSource() const { return _movementSource.get(); }
    RotationSource* rotationSource() const { return _rotationSource.get(); }
    CameraSource* cameraSource() const { return _cameraSource.get(); }
    ButtonPrompt* fireShootButtonPrompt() const { return _fireShootButtonPrompt.get(); }

    // ---- Events -----------------------------------------------------------------------------------
    FireShootEvent& startPrewarmEvent() { return _startPrewarmEvent; }        // the wind-up starts
    FireShootEvent& startFireShootEvent() { return _startFireShootEvent; }    // the flames come out
    FireShootEvent& cancelFireShootEvent() { return _cancelFireShootEvent; }  // for the animation driver

    // ---- Operations -------------------------------------------------------------------------------
    bool CanShoot() const;         // false in the air and while a state of kShootGate holds
    static const Gate kShootGate;  // the states that refuse the stream
    void StartShooting();
    void StopShooting();  // the shoulder camera fades out; the stance stays kCooldown longer
    // The flammable the stream starts toward: a locked-on burning enemy, else the best-scored visible
    // one around the head (near the point ahead and close to the facing), or none.
    Flammable* FindTarget();
    void MissionQuitReceived(MissionData* mission);
    void CleanButtonPrompt();

    // ---- Behaviour calls --------------------------------------------------------------------------
    void InitializeBehaviour(Actor* newActor) override;
    void AssignActorReferences(Actor* newActor) override;
    void UpdateBehaviour() override;       // the stream's timers, the aim, the burning, the prompt
    void LateUpdateBehaviour() override;   // bends the spine after the animation
    void FixedUpdateBehaviour() override;  // the shoulder camera follows
    void TerminateBehaviour() override;

    // ---- Authoring --------------------------------------------------------------------------------
    // The stream volume: a box on the form, read at its object's position and rotation with half
    // its size as half-extents.
    void SetOverlapBox(engine::BoxCollider* box);
    void SetCameraPitchRotator(engine::GameObject* object) { _cameraPitchRotator = object; }
    void SetPivot(engine::GameObject* object) { _pivot = object; }
    void SetBackbone(engine::GameObject* object) { _backbone = object; }
    void SetPitchSpeed(float degreesPerSecond) { _pitchSpeed = degreesPerSecond; }
    void SetYawSpeed(float degreesPerSecond) { _yawSpeed = degreesPerSecond; }

private:
    engine::Transform& ActorTransform() const;
    engine::Vector3 HeadPoint() const;  // kHeadHeight above the actor
    float ActorYaw() const;             // degrees
    engine::Vector3 CameraOffsetPosition(float pitch) const;
    // Whether a line on "Ground" from `from` to the head point meets nothing but `own` (a ray that
    // starts inside the flammable's own collider meets it at once).
    bool Visible(const engine::Vector3& from, const engine::Collider* own, bool ignoreTriggers);
    void Aim(float dt);
    void Burn(float dt);
    void UpdatePrompt();
    Flammable* FindPromptTarget();
    void DestroyStance();  // the movement and yaw requests

    // Authored.
    engine::Ref<engine::BoxCollider> _overlapBox;
    engine::Ref<engine::GameObject> _cameraPitchRotator;
    engine::Ref<engine::GameObject> _pivot;
    engine::Ref<engine::GameObject> _backbone;
    float _pitchSpeed = 90;  // degrees per second at full stick
    float _yawSpeed = 90;    // degrees per second at full stick

    // Siblings, cached by AssignActorReferences; each may be none.
    engine::Ref<Actor_Input> _input;
    engine::Ref<Actor_Movement> _movement;
    engine::Ref<Actor_Camera2> _camera;
    engine::Ref<Actor_ButtonPrompt> _buttonPrompt;
    engine::Ref<Actor_Targeting> _targeting;

    // Requests it owns.
    std::unique_ptr<MovementSource> _movementSource;
    std::unique_ptr<RotationSource> _rotationSource;
    std::shared_ptr<CameraSource> _cameraSource;
    std::unique_ptr<ButtonPrompt> _fireShootButtonPrompt;

    // Aim.
    engine::Ref<Flammable> _currentTarget;
    float _currentPitchRotation = 0;  // degrees
    float _targetPitchRotation = 0;   // degrees
    float _pitchRotationVelocity = 0;
    float _turningVelocity = 0;

    bool _shooting = false;
    bool _prewarming = false;
    float _turning = 0;
    float _timeShooting = 0;               // seconds, capped
    float _timeSinceShooting = kTimerCap;  // seconds, capped; 0 after initialisation

    int _searchMask = 0;                       // "Ground" and "Actor"
    int _groundMask = 0;                       // "Ground"
    std::vector<engine::Collider*> _hits;      // scratch, reserved once
    std::vector<engine::RaycastHit> _rayHits;  // scratch, reserved once

    FireShootEvent _startPrewarmEvent;
    FireShootEvent _startFireShootEvent;
    FireShootEvent _cancelFireShootEvent;
};
