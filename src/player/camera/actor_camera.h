#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/runtime/manager_state.h"
#include "engine/scene/game_object.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_info.h"
#include "player/actor/actor_behaviour.h"
#include "player/camera/camera_behaviour.h"
#include "player/camera/camera_rig_duties.h"

class Actor_Attack;
class Actor_Conversation;
class Actor_Input;
class Actor_Player;
class Actor_Rumple;
class CamBehav_PlayerNew;
class CameraRenderEvents;
class Conversation;
class LODEffect;
struct DamageInfo;
namespace Corvo::OpenWorld::RegionLoading {
class RegionAgent;
}

// The older camera rig: a stack of camera behaviours, lowest priority first, of which the last has
// priority and writes the whole camera state; at each fixed step the rig poses its chain (pivot,
// yaw, pitch and roll rotators, holder with the game camera, each the child of the one before) and
// the camera's field of view from that state, then pulls the roll rotator in front of obstacles
// when the state asks for it. Once per frame it shakes, lays out the split-screen viewports and the
// far-world layout, and switches its region agent, as the request rig does.
//
// The rig never removes a behaviour by itself. With an empty stack it keeps applying the last state
// it was given.
class Actor_Camera : public ActorBehaviour {
public:
    // A complete camera pose: the pivot in world space, the stages below it in local space.
    struct CameraState {
        engine::Vector3 pivotPosition{0, 0, 0};
        engine::Quaternion pivotRotation = engine::math::Identity();
        engine::Vector3 yawPosition{0, 0, 0};
        engine::Quaternion yawRotation = engine::math::Identity();
        engine::Vector3 pitchPosition{0, 0, 0};
        engine::Quaternion pitchRotation = engine::math::Identity();
        engine::Vector3 rollPosition{0, 0, 0};
        engine::Quaternion rollRotation = engine::math::Identity();
        engine::Vector3 holderPosition{0, 0, 0};
        engine::Quaternion holderRotation = engine::math::Identity();
        float fieldOfView = 60;  // degrees
        bool raycastBlocking = false;
        bool raycastBlockingSmoothing = false;
    };

    static constexpr float kTimerCap = 100;          // seconds
    static constexpr float kRestFovWidening = 2.5f;  // degrees wider than the state at rest
    static constexpr float kHitFovSeconds = 0.175f;  // the widening comes back over this after a hit
    static constexpr float kCastBuffer = 0.25f;      // metres behind the pitch rotator the cast starts
    static constexpr float kPlayerSnapDistance =
        10;  // metres: a player camera taking over grows in from here

    // ---- Stack ------------------------------------------------------------------------------------
    // Initialises the behaviour with this actor, adds it once and re-sorts by priority (stable, so a
    // newer behaviour goes above the held ones of its own priority). Adding a held one does nothing.
    void AddCameraBehaviour(CameraBehaviour* behaviour);
    // Takes it out and away from the camera; one that is not held only updates priorities.
    void RemoveCameraBehaviour(CameraBehaviour* behaviour);
    bool HasCameraBehaviour(const CameraBehaviour* behaviour) const;  // false for none
    CameraBehaviour* mostRecentBehaviour() const { return _mostRecentBehaviour.Get(); }

    // ---- State ------------------------------------------------------------------------------------
    void SetCameraState(const CameraState& state) { _currentCameraState = state; }  // replaces it whole
    const CameraState& currentCameraState() const { return _currentCameraState; }
    // Stops and resumes the frame and step work (shake, behaviours, pose, screens).
    void PauseCamera() { _paused = true; }
    void ResumeCamera() { _paused = false; }
    bool paused() const { return _paused; }

    // ---- Commands ---------------------------------------------------------------------------------
    // Raises the shake to `amount` when that is stronger and rumbles the controller with it in every
    // case, as the request rig does.
    void ShakeCamera(float amount);
    void ResetCameraShakeTimer() { _cameraShakeTimer = 0; }
    // Turns the authored player orbit camera to (pitch, yaw, roll) degrees at once; nothing without one.
    void AlignPlayerCamera(const engine::Vector3& rotation);
    // What the rig exposes as its yaw rotator (the frame of movement and the minimap) becomes
    // `yawRotator`; the chain itself is still posed through the template's own.
    void OverrideYawRotator(engine::Transform* yawRotator);
    void ResetYawRotator();  // the template's own again

    // ---- Queries ----------------------------------------------------------------------------------
    engine::Transform* cameraHolder() const;
    engine::Transform* yawRotator() const;  // the exposed one: the template's, or the override
    engine::Transform* pitchRotator() const;
    engine::Transform* rollRotator() const;
    engine::Camera* camera() const { return _camera.Get(); }  // the game camera
    CameraRenderEvents* cameraRenderEvents() const;           // the game camera's, or none
    Actor_Input* input() const;
    float currentDistance() const { return _currentDistance; }  // metres, pitch rotator to roll rotator
    float timeSinceAttackLanded() const { return _timeSinceAttackLanded; }
    float cameraShakePower() const { return _cameraShakePower; }
    const engine::Vector3& cameraShakeOffset() const { return _cameraShakeOffset; }
    bool regionAgentActive() const { return _regionAgentActive; }
    // Objects that never block this rig's camera; emptied on the return to the main menu.
    static CameraBlockerSet& blockerIgnoreObjects() { return state->_blockerIgnoreObjects; }

    // ---- Behaviour calls --------------------------------------------------------------------------
    void InitializeBehaviour(Actor* newActor) override;    // detaches the pivot, readies the stack
    void AssignActorReferences(Actor* newActor) override;  // siblings and listeners
    void UpdateBehaviour() override;                       // shake, the top behaviour's frame, screens
    void FixedUpdateBehaviour() override;                  // the top behaviour's step, pose, fov, obstacles
    void TerminateBehaviour() override;                    // destroys the pivot with the chain

    // ---- Authoring (the template sets these before the actor wakes) -------------------------------
    void SetChain(engine::GameObject* pivot, engine::GameObject* yawRotator, engine::GameObject* pitchRotator,
                  engine::GameObject* rollRotator, engine::GameObject* cameraHolder, engine::Camera* camera);
    // The behaviours placed on the template, in any order; they are initialised with the rig.
    void SetCameraBehaviours(const std::vector<CameraBehaviour*>& behaviours);
    void SetLodCamera(engine::Camera* camera) { _lodCamera = camera; }
    void SetCameraRenderEvents(CameraRenderEvents* events);  // on the game camera's object
    void SetLodEffect(LODEffect* lodEffect);
    void SetPlayerBehaviour(CamBehav_PlayerNew* playerBehaviour);
    void SetScreenShakeEvent(Corvo::Common::GameEvents::GameEventData* event) { _screenShakeEvent = event; }
    void SetRegionAgent(Corvo::OpenWorld::RegionLoading::RegionAgent* regionAgent);

private:
    void UpdatePriorities();
    void SortStack();
    bool Prune();  // drops behaviours whose component has gone; true when any had
    CameraBehaviour* TopBehaviour() const;
    void PoseChain();
    void PullInFrontOfObstacles();
    void LayOutScreens();

    // Listeners.
    void AttackLandedReceived(const DamageInfo&) { _timeSinceAttackLanded = 0; }
    void ScreenShakeReceived(const Corvo::Common::GameEvents::GameEventInfo& payload);
    void QuitReceived() { state->_blockerIgnoreObjects.clear(); }
    void ConversationStartReceived(Conversation* conversation);

    // Settings.
    engine::Ref<engine::GameObject> _pivot;         // root of the chain; detached, posed in world space
    engine::Ref<engine::GameObject> _yawRotator;    // exposed yaw rotator: the template's or an override
    engine::Ref<engine::GameObject> _pitchRotator;  // the chain below, each posed locally
    engine::Ref<engine::GameObject> _rollRotator;
    engine::Ref<engine::GameObject> _cameraHolder;  // carries the game camera
    engine::Ref<engine::Camera> _camera;            // the game camera
    engine::Ref<engine::Camera> _lodCamera;         // the far-world camera
    engine::Ref<LODEffect> _lodEffect;
    engine::Ref<CamBehav_PlayerNew> _playerBehaviour;  // the orbit camera AlignPlayerCamera turns
    engine::Ref<Corvo::Common::GameEvents::GameEventData> _screenShakeEvent;  // "Amount"
    engine::Ref<Corvo::OpenWorld::RegionLoading::RegionAgent> _regionAgent;
    engine::Ref<CameraRenderEvents> _cameraRenderEvents;  // the game camera's render moments; may be none

    // Siblings; any may be none.
    engine::Ref<Actor_Player> _player;
    engine::Ref<Actor_Attack> _attack;
    engine::Ref<Actor_Conversation> _conversation;
    engine::Ref<Actor_Rumple> _rumple;
    engine::Ref<Actor_Input> _input;

    // State.
    std::vector<engine::Ref<CameraBehaviour>> _cameraBehaviours;  // lowest priority first
    engine::Ref<CameraBehaviour> _mostRecentBehaviour;            // had priority after the last update
    CameraState _currentCameraState;
    float _currentDistance = 0;  // metres, smoothed, from the pitch rotator to the roll rotator
    float _cameraShakePower = 0;
    float _cameraShakeTimer = 0;  // phase, radians in [0, 2 pi]
    engine::Vector3 _cameraShakeOffset{0, 0, 0};
    float _timeSinceAttackLanded = kTimerCap;        // seconds, counts up to 100
    engine::Ref<engine::GameObject> _orgYawRotator;  // the template's, kept so an override can be undone
    bool _paused = false;
    bool _regionAgentActive = false;
    CameraObstacleCast obstacles_;

    struct State {
        CameraBlockerSet _blockerIgnoreObjects;
    };
    static engine::ManagerState<State> state;
};
