#pragma once

#include <memory>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "player/actor/actor_behaviour.h"
#include "player/traversal/grind_rail.h"

class Actor_Animation_Fighter;
class Actor_ButtonPrompt;
class Actor_Camera2;
class Actor_HealthAndDeath;
class Actor_Input;
class Actor_Movement;
class Actor_MultiplayerTether;
class Actor_SuperSpeed;
class Actor_Teleport;
class ButtonPrompt;
class CameraSource;
class GravityFreeze;
class MissionData;
class MovementSource;
class RotationSource;
struct DamageInfo;

// The speed form's rail grinding. At every fixed step in the air within 3 m of a rail segment (of
// a chunk whose box holds him) the character snaps onto the nearest point of the rail and slides
// along it, facing along it, with its own camera behind him. The grind speed only grows: from the
// larger of the speed he carried along the rail and the previous grind speed toward the maximum,
// and a speed already past it stays. He leaves the rail by jumping (after 0.4 s on it, and never
// on a forced rail), at the end of an open rail, or when something cancels the grind. On the
// ground near a rail a "Grind Rail" prompt on the jump button invites him up.
//
// While grinding the behaviour holds an override movement request, a gravity freeze, a yaw request
// and a camera request; every way out goes through Dismount, and the step after it (or any ending:
// death, a teleport or tether move, a mission quit or failure, the behaviour's end) removes the
// rest. Others read `grinding` to stand back.
class Actor_RailGrind : public ActorBehaviour {
public:
    static constexpr const char* kTag = "Rail grind";  // of its movement, gravity and yaw requests
    static constexpr float kReach = 3;                 // metres from a rail segment at which he attaches
    static constexpr float kJumpOffDelay = 0.4f;       // seconds on a rail before the jump button works
    static constexpr float kJumpOffPower = 12;         // m/s upward, jumping off
    static constexpr float kEndOfRailPower = 6;        // m/s upward, launched off an open rail's end
    static constexpr float kRemountDelay = 0.75f;      // seconds before the last two rails count again
    static constexpr float kAcceleration = 7.5f;       // m/s per second toward the maximum speed
    static constexpr float kSuperSpeedFactor = 1.45f;  // faster along the rail at super speed's first tier
    static constexpr float kBlendOnRate = 4;           // per second: on the rail after 0.25 s
    static constexpr float kCameraFadeSeconds = 0.5f;

    Actor_RailGrind();
    ~Actor_RailGrind() override;

    // ---- Authoring --------------------------------------------------------------------------------
    void SetMinGrindSpeed(float metresPerSecond) { _minGrindSpeed = metresPerSecond; }
    void SetMaxGrindSpeed(float metresPerSecond) { _maxGrindSpeed = metresPerSecond; }

    // ---- Queries ----------------------------------------------------------------------------------
    bool grinding() const { return _currentRail.Get() != nullptr; }
    GrindRail* currentRail() const { return _currentRail.Get(); }
    bool grindingInReverse() const { return _grindingInReverse; }  // against the path's direction
    // The path's rotation and unit direction where he grinds; identity and straight up off a rail.
    const engine::Quaternion& railRotation() const { return _railRotation; }
    const engine::Vector3& railDirection() const { return _railDirection; }
    GrindRail* hoverRail() const { return _hoverRail.Get(); }          // nearest rail in reach this step
    const engine::Vector3& hoverPoint() const { return _hoverPoint; }  // smoothed nearest point on it
    float timeSinceGrinding() const { return _timeSinceGrinding; }     // fixed-step seconds, 0..100
    float timeSpentGrinding() const { return _timeSpentGrinding; }     // fixed-step seconds, 0..1000
    float distanceAlongPath() const { return _distanceAlongPath; }     // in the path's own units
    float currentGrindSpeed() const { return _currentGrindSpeed; }     // m/s, negative in reverse
    float minGrindSpeed() const { return _minGrindSpeed; }
    float maxGrindSpeed() const { return _maxGrindSpeed; }
    MovementSource* movementSource() const { return _movementSource.get(); }
    GravityFreeze* gravityFreeze() const { return _gravityFreeze.get(); }
    RotationSource* rotationSource() const { return _rotationSource.get(); }
    CameraSource* cameraSource() const { return _cameraSource.get(); }
    ButtonPrompt* railButtonPrompt() const { return _railButtonPrompt.get(); }
    GrindEvent& grindStartedEvent() { return _grindStartedEvent; }  // the rail attached to
    GrindEvent& grindEndedEvent() { return _grindEndedEvent; }      // the rail left

    // ---- Commands ---------------------------------------------------------------------------------
    // Leaves the rail (when on one): the movement request keeps the rail's velocity until the next
    // fixed step removes it, grindEndedEvent is raised; always frees gravity and fades the camera out.
    void Dismount();

    // ---- Behaviour calls --------------------------------------------------------------------------
    void InitializeBehaviour(Actor* newActor) override;  // the grind speed starts at the minimum
    void AssignActorReferences(
        Actor* newActor) override;         // siblings; jump, teleport, tether, death, missions
    void UpdateBehaviour() override;       // the jump off
    void LateUpdateBehaviour() override;   // holds the mesh on the body
    void FixedUpdateBehaviour() override;  // timers, the slide, or the search for a rail
    void TerminateBehaviour() override;    // Dismount and clean-up

    static const Gate kGrindGate;  // the states that keep him off a rail

private:
    bool CanGrind() const;  // airborne and no state of kGrindGate holds
    void CheckAttachToRail();
    void AttachTo(GrindRail& rail, int vertex, const engine::Vector3& nearest);
    bool CheckReachEndOfRail();
    void AlignCamera();
    void UpdateCharacterMovement();
    void AlignPlayer();
    void CleanUpMovementSources();
    void UpdateRailPose();  // railRotation and railDirection at the current distance
    float TravelYaw() const;
    void EndEverything();  // Dismount, clean-up and the prompt: every cancelling path

    // Listeners.
    void JumpEventReceived() { Dismount(); }
    void TetherReceived() { EndEverything(); }
    void DieReceived(DamageInfo damageInfo);
    void MissionQuitReceived(MissionData* mission);

    // Authored.
    float _minGrindSpeed = 10;  // m/s along the rail
    float _maxGrindSpeed = 20;  // m/s along the rail

    // Siblings, cached by AssignActorReferences; any may be none.
    engine::Ref<Actor_Movement> _movement;
    engine::Ref<Actor_Input> _input;
    engine::Ref<Actor_Camera2> _cameraRig;
    engine::Ref<Actor_SuperSpeed> _superSpeed;
    engine::Ref<Actor_ButtonPrompt> _buttonPrompts;
    engine::Ref<Actor_HealthAndDeath> _healthAndDeath;
    engine::Ref<Actor_Teleport> _teleport;
    engine::Ref<Actor_MultiplayerTether> _tether;
    engine::Ref<Actor_Animation_Fighter> _fighterAnimation;

    engine::Ref<GrindRail> _currentRail;
    bool _riding = false;  // a rail was attached and not yet left (the rail may be destroyed under him)
    engine::Ref<GrindRail> _lastGrindRail;
    engine::Ref<GrindRail> _lastLastGrindRail;
    float _distanceAlongPath = 0;                    // path units
    float _currentGrindSpeed = 0;                    // m/s along the path direction, negative in reverse
    float _timeSpentGrinding = 0;                    // fixed-step seconds on the current rail
    float _timeSinceGrinding = 0;                    // fixed-step seconds since leaving a rail
    engine::Vector3 _lastPositionOnGround{0, 0, 0};  // where the blend onto the rail starts
    bool _grindingInReverse = false;
    engine::Quaternion _railRotation = engine::math::Identity();
    engine::Vector3 _railDirection{0, 1, 0};
    engine::Ref<GrindRail> _hoverRail;
    engine::Vector3 _hoverPoint{0, 0, 0};

    std::unique_ptr<MovementSource> _movementSource;
    std::unique_ptr<GravityFreeze> _gravityFreeze;
    std::unique_ptr<RotationSource> _rotationSource;
    std::shared_ptr<CameraSource> _cameraSource;
    std::unique_ptr<ButtonPrompt> _railButtonPrompt;

    GrindEvent _grindStartedEvent;
    GrindEvent _grindEndedEvent;
};
