#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/curve.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/runtime/routine.h"
#include "foundation/utility/disableable_value.h"
#include "player/actor/actor_behaviour.h"
#include "player/traversal/free_run_element.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine
class AnimEvents_Actor;
class ButtonPrompt;
class CameraSource;
class GravityFreeze;
class MissionData;
class MovementSource;
class RotationSource;
struct DamageInfo;
class Actor_Animation_Fighter;
class Actor_ButtonPrompt;
class Actor_Camera2;
class Actor_HealthAndDeath;
class Actor_Input;
class Actor_Movement;
class Actor_MultiplayerTether;
class Actor_Teleport;

// The brawler form's parkour over free-run elements. Near an element a "Start Free Running" prompt
// shows on the jump button; jump leaps onto it. On an element the hero hangs or balances at its grab
// pose: jump leaps along the element's jump link, the move stick carries him to a neighbouring wall
// point or balance pole (or a landing point), dodge drops him off, and arriving on a landing point
// drops him there. While on elements the behaviour holds him with its own movement, gravity and yaw
// requests, switches the controller's ground snap and colliders off and drives its own camera.
//
// Every way out (drop, teleport, tether move, death, mission fail or quit, the behaviour's end)
// goes through one clean-up that frees the element and releases everything held. Others read
// `freeRunning` or `currentElement` to stand back.
class Actor_FreeRunning : public ActorBehaviour {
public:
    static constexpr const char* kTag = "Free Running";  // of its movement, gravity and yaw requests
    static constexpr float kInputDelay = 0.15f;          // seconds on an element before input counts
    static constexpr float kLeapSeconds = 0.4f;          // a leap between elements
    static constexpr float kFirstGrabSpeed = 20;         // metres per second onto the first element
    static constexpr float kLaunchWindow = 0.1f;         // seconds a launch signal stays good
    static constexpr float kCameraFadeSeconds = 0.5f;

    Actor_FreeRunning();
    ~Actor_FreeRunning() override;

    // ---- Authoring --------------------------------------------------------------------------------
    void SetCheckPoint(engine::GameObject* checkPoint) { _checkPoint = checkPoint; }  // search centre
    void SetFirstGrabRadius(float metres) { _firstGrabRadius = metres; }
    void SetWallPointGrabRadius(float metres) { _wallPointGrabRadius = metres; }
    void SetSwingPoleGrabRadius(float metres) { _swingPoleGrabRadius = metres; }  // no search uses it
    void SetBalancePoleGrabRadius(float metres) { _balancePoleGrabRadius = metres; }
    // Height of a leap between elements over normalised time 0..1, in fifths of a metre.
    void SetMoveGrabCurveVertical(const engine::AnimationCurve& curve) { _moveGrabCurveVertical = curve; }
    void SetAnimEventsActor(AnimEvents_Actor* animEvents);  // the source of the swing-pole launch

    // ---- Queries ----------------------------------------------------------------------------------
    // From the first frame of a leap onto an element until the hero leaves the elements.
    bool freeRunning() const { return currentElement() != nullptr; }
    bool onElement() const { return _onElement; }  // arrived, sitting on currentElement
    FreeRunElement* currentElement() const { return _currentElement.Get(); }  // moved to or sat on
    float currentCameraRotation() const { return _currentCameraRotation; }    // degrees of yaw
    bool reverseElementRotation() const { return _reverseElementRotation; }
    bool waitingForSwingPoleLaunch() const { return _waitingForSwingPoleLaunch; }
    FreeRunElement* hoverElement() const { return _hoverElement.Get(); }  // a jump press begins on it
    FreeRunElement* jumpOnElementFromZone() const { return _jumpOnElementFromZone.Get(); }
    CameraSource* cameraSource() const { return _cameraSource.get(); }  // the free-running camera, or none
    ButtonPrompt* beginButtonPrompt() const { return _beginButtonPrompt.get(); }
    ButtonPrompt* jumpOffButtonPrompt() const { return _jumpOffButtonPrompt.get(); }
    MovementSource* movementSource() const { return _movementSource.get(); }
    GravityFreeze* gravityFreeze() const { return _gravityFreeze.get(); }
    RotationSource* rotationSource() const { return _rotationSource.get(); }
    FreeRunElementEvent& beginMoveToElementEvent() { return _beginMoveToElementEvent; }  // the element left
    FreeRunElementEvent& arriveAtElementEvent() { return _arriveAtElementEvent; }
    FreeRunElementEvent& leaveElementEvent() { return _leaveElementEvent; }      // possibly none
    FreeRunElementEvent& jumpOffElementEvent() { return _jumpOffElementEvent; }  // leaping to a landing point
    FreeRunElementEvent& dropEvent() { return _dropEvent; }

    // ---- Commands ---------------------------------------------------------------------------------
    // Fades the camera out, raises dropEvent with the current element and leaves the elements.
    void DropOffElement();
    // The element a jump-on zone forces as the first of a run while the player stands in it; none
    // lets the search choose.
    void SetJumpOnElementFromZone(FreeRunElement* element) { _jumpOnElementFromZone = element; }
    void GroltSwingPoleLaunchReceived() { _swingPoleLaunchTimer = kLaunchWindow; }

    // ---- Behaviour calls --------------------------------------------------------------------------
    void AssignActorReferences(Actor* newActor) override;  // siblings; teleport, tether, death, missions
    void UpdateBehaviour() override;       // timers, the hold, then the begin or the on-element input
    void LateUpdateBehaviour() override;   // holds the pose again after the frame's moves
    void FixedUpdateBehaviour() override;  // holds the pose, then the camera
    void TerminateBehaviour() override;    // clean-up; the camera fades out

    static const Gate kBeginGate;  // the states that keep him from beginning

private:
    struct Candidate {
        FreeRunElement* element;
        float distance;  // metres from the collider's object to the actor
    };

    bool CanBeginFreeRunning() const;  // no leap runs and no state of kBeginGate holds
    void GatherHoverElement();
    void UpdateBeginPrompt();
    void CheckBeginFreeRun();
    bool CheckJumpToElement();
    bool CheckDropOffElement();
    void CheckAutoMove();
    void StartMovingToElement(bool firstGrab, bool launchWait);
    engine::Routine MoveToElementRoutine(bool firstGrab, bool launchWait);
    void CreateRequests(float yaw);
    void SnapToCurrentElement();
    void CancelCurrentMotionRoutine();
    void LeaveElement();
    void AdjustCamera();
    void FreezeMovement();
    void ReleaseBody();  // ground snap and colliders back on (unless another party holds them off)
    void FreeElement(FreeRunElement* element);  // leaves it when this actor holds it, or nobody does
    void FadeOutCamera();
    void Reset(bool fadeCamera);
    bool JumpPressed() const;
    bool DodgePressed() const;

    // Listeners.
    void TeleportReceived() { Reset(false); }
    void DieReceived(DamageInfo damageInfo);
    void MissionFailReceived(MissionData* mission);
    void MissionQuitReceived(MissionData* mission);

    // Authored.
    engine::Ref<engine::GameObject> _checkPoint;  // its position is the centre of every search
    float _firstGrabRadius = 3;                   // metres
    float _wallPointGrabRadius = 3;               // metres
    float _swingPoleGrabRadius = 3;               // metres; only drawn by authoring tools
    float _balancePoleGrabRadius = 3;             // metres
    engine::AnimationCurve _moveGrabCurveVertical;
    engine::Ref<AnimEvents_Actor> _animEventsActor;

    // Siblings, cached by AssignActorReferences; any may be none.
    engine::Ref<Actor_Input> _input;
    engine::Ref<Actor_Movement> _movement;
    engine::Ref<Actor_Camera2> _cameraRig;
    engine::Ref<Actor_Animation_Fighter> _fighterAnimation;
    engine::Ref<Actor_ButtonPrompt> _buttonPrompts;
    engine::Ref<Actor_Teleport> _teleport;
    engine::Ref<Actor_HealthAndDeath> _healthAndDeath;
    engine::Ref<Actor_MultiplayerTether> _tether;

    // Held from the start of a leap until the hero leaves the elements.
    std::unique_ptr<MovementSource> _movementSource;
    std::unique_ptr<GravityFreeze> _gravityFreeze;
    std::unique_ptr<RotationSource> _rotationSource;
    std::unique_ptr<Corvo::Common::Utility::Disabler> _colliderDisabler;  // on the mover, while free running
    engine::RoutineHandle _currentMotionRoutine;                          // the running leap
    uint32_t _run = 0;  // numbers the leaps; a cancel moves it on

    float _timeOnElement = 0;  // seconds since arriving, 0..10
    std::unique_ptr<ButtonPrompt> _beginButtonPrompt;
    std::unique_ptr<ButtonPrompt> _jumpOffButtonPrompt;
    engine::Ref<FreeRunElement> _hoverElement;
    engine::Ref<FreeRunElement> _elementJumpedOffOf;  // the start of the current leap; none when free
    engine::Ref<FreeRunElement> _jumpOnElementFromZone;
    bool _waitingForSwingPoleLaunch = false;
    float _swingPoleLaunchTimer = -1;  // seconds; 0.1 on the launch signal, down to -1
    std::shared_ptr<CameraSource> _cameraSource;
    bool _reverseElementRotation = false;
    bool _onElement = false;
    engine::Ref<FreeRunElement> _currentElement;
    float _currentCameraRotation = 0;  // degrees of yaw

    FreeRunElementEvent _beginMoveToElementEvent;
    FreeRunElementEvent _arriveAtElementEvent;
    FreeRunElementEvent _leaveElementEvent;
    FreeRunElementEvent _jumpOffElementEvent;
    FreeRunElementEvent _dropEvent;

    int _freeRunningMask = 0;              // "FreeRunning"
    int _groundMask = 0;                   // "Ground"
    std::vector<engine::Collider*> _hits;  // one search's colliders; storage reused
    std::vector<Candidate> _candidates;    // storage reused
};
