#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/runtime/manager_state.h"
#include "engine/scene/game_object.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_info.h"
#include "foundation/utility/request_group.h"
#include "player/actor/actor_behaviour.h"
#include "player/camera/camera_rig_duties.h"
#include "player/camera/camera_source.h"

class Actor_Conversation;
class Actor_Player;
class Actor_Rumple;
class CameraRenderEvents;
class Conversation;
class LODEffect;
namespace Corvo::OpenWorld::RegionLoading {
class RegionAgent;
}

// A newer request goes above the held ones of its own level.
struct CameraSourceRules {
    static constexpr RequestOrder order = RequestOrder::HighestFirstNewerOnTop;
    static constexpr std::size_t typical = 16;  // free roam plus what abilities, zones and conversations add
    static constexpr RequestGroupWords words{
        .group = "Actor_Camera2",
        .operation = "AddCameraSource",
        .kind = "camera request",
        .noun = "request",
        .remedy = "Create a new request each time the camera is wanted again."};
};

// The camera rig of one local player: it holds the camera requests that anything has added for this
// player, kept sorted by priority level (highest first; sorted only when a request is added), and
// at each fixed step blends them from the lowest up into the pose and field of view of the player's
// game camera, pulling each request that asks for it in front of obstacles. Once per frame it lays
// out the split-screen viewports, tells the far-world pass its layout, runs the vertical shake and
// switches the camera's region agent.
//
// The rig never drops a request and never changes a weight: a request leaves when it is destroyed,
// as in every request group (foundation/utility/request_group.h).
// With no request the camera stands at the origin, unturned, with a 60 degree field of view.
class Actor_Camera2 : public ActorBehaviour {
public:
    using ObjectSet = CameraBlockerSet;
    using CameraSourceGroup = RequestGroup<CameraSource, CameraSourceRules>;

    static constexpr float kDefaultFov = 60;                           // degrees, with no request held
    static constexpr float kCastRadius = CameraObstacleCast::kRadius;  // metres
    static constexpr float kDistanceEaseRate = CameraObstacleCast::kEaseOutRate;
    static constexpr float kShakePhaseRate = CameraRigDuties::kShakePhaseRate;  // radians per second

    // ---- Requests ---------------------------------------------------------------------------------
    // Adds a live request once (again: nothing) and re-sorts; a newer request goes above the held
    // ones of its own level. No request, or one already destroyed (it would never leave), is logged
    // and refused. Trap: the rig does not keep the request alive; a request nobody else holds (a
    // temporary) is destroyed, and leaves, as soon as its last pointer goes.
    void AddCameraSource(CameraSource* cameraSource) { _cameraSources.Add(cameraSource); }
    void AddCameraSource(const std::shared_ptr<CameraSource>& cameraSource) {
        AddCameraSource(cameraSource.get());
    }
    // Highest first.
    const std::vector<CameraSource*>& cameraSources() const { return _cameraSources.requests(); }

    // ---- Shake ------------------------------------------------------------------------------------
    // Raises the shake to `amount` when that is stronger (from rest the phase restarts), and asks the
    // actor's rumble behaviour, if any, to rumble with `amount` in every case.
    void ShakeCamera(float amount);
    void ResetCameraShakeTimer() { _cameraShakeTimer = 0; }
    float cameraShakePower() const { return _cameraShakePower; }
    float cameraShakeTimer() const { return _cameraShakeTimer; }  // radians, 0..2 pi
    const engine::Vector3& cameraShakeOffset() const { return _cameraShakeOffset; }

    // ---- Blend (the fixed step uses these) --------------------------------------------------------
    // Each held request's obstacle-adjusted position, lerped from the lowest up by its weight; the
    // lowest request's own weight is never used. Updates every blocking request's cast distance.
    engine::Vector3 GetTargetPosition();
    engine::Quaternion GetTargetRotation() const;  // slerped the same way
    float GetFOV() const;                          // lerped the same way
    // One log line listing the held requests, highest first: "<tag>: <weight, 0.00>    " each.
    void UpdateDebug() const;

    // ---- Queries ----------------------------------------------------------------------------------
    engine::Camera* camera() const { return _gameCamera.Get(); }  // the game camera
    engine::Transform* yawRotator() const;                        // the camera's heading, yaw only
    engine::Transform* cameraHolder() const;                      // carries the game camera
    CameraRenderEvents* cameraRenderEvents() const;               // the game camera's, or none
    bool regionAgentActive() const { return _regionAgentActive; }
    // Objects that never block the camera (carried objects, crystal shields, large climbable enemies):
    // other subsystems add and remove them; the rig only reads the set and empties it on the return
    // to the main menu. Remove an object through the handle it was added with.
    static ObjectSet& blockerIgnoreObjects() { return state->_blockerIgnoreObjects; }

    // ---- Behaviour calls --------------------------------------------------------------------------
    void InitializeBehaviour(Actor* newActor) override;    // references, then detaches the holder
    void AssignActorReferences(Actor* newActor) override;  // player, rumble, conversation; events
    void UpdateBehaviour() override;                       // viewports, far-world layout, shake, region agent
    void FixedUpdateBehaviour() override;                  // the blend
    void TerminateBehaviour() override;                    // destroys the holder with the game camera on it

    // ---- Authoring (the player template sets these before the actor wakes) ------------------------
    void SetCameraHolder(engine::GameObject* holder) { _cameraHolder = holder; }
    void SetGameCamera(engine::Camera* camera) { _gameCamera = camera; }
    void SetLodCamera(engine::Camera* camera) { _lodCamera = camera; }
    void SetCameraRenderEvents(CameraRenderEvents* events);  // on the game camera's object
    void SetRaycastSource(engine::GameObject* source) { _raycastSource = source; }
    void SetLodEffect(LODEffect* lodEffect);
    void SetYawRotator(engine::GameObject* yawRotator) { _yawRotator = yawRotator; }
    void SetScreenShakeEvent(Corvo::Common::GameEvents::GameEventData* event) { _screenShakeEvent = event; }
    // The region agent under the rig, whose object the rig switches on and off.
    void SetRegionAgent(Corvo::OpenWorld::RegionLoading::RegionAgent* regionAgent);

private:
    // Listeners.
    void ScreenShakeReceived(const Corvo::Common::GameEvents::GameEventInfo& payload);
    void QuitReceived() { state->_blockerIgnoreObjects.clear(); }
    void ConversationStartReceived(Conversation* conversation);

    // The request's position pulled in front of the first valid obstacle between the cast origin and
    // it; stores the (smoothed) distance in the request.
    engine::Vector3 ObstacleAdjustedPosition(CameraSource& cameraSource);
    bool Usable(const CameraSource& cameraSource) const;  // finite pose, fov and weight
    void UpdateViewports();
    void UpdateLodLayout();
    void UpdateShake();
    void UpdateRegionAgent();

    // Settings.
    engine::Ref<engine::GameObject> _cameraHolder;   // moved to the blended pose; detached at start
    engine::Ref<engine::Camera> _gameCamera;         // on the holder
    engine::Ref<engine::Camera> _lodCamera;          // the far-world camera, switched with the game camera
    engine::Ref<engine::GameObject> _raycastSource;  // origin of the obstacle casts
    engine::Ref<LODEffect> _lodEffect;
    engine::Ref<engine::GameObject> _yawRotator;  // turned to the camera's heading each fixed step
    // The game camera's render moments, through which the image effects bend the picture just
    // before it draws; may be none.
    engine::Ref<CameraRenderEvents> _cameraRenderEvents;
    engine::Ref<Corvo::Common::GameEvents::GameEventData> _screenShakeEvent;
    engine::Ref<Corvo::OpenWorld::RegionLoading::RegionAgent> _regionAgent;  // streams around the camera

    // Siblings; any may be none.
    engine::Ref<Actor_Player> _player;
    engine::Ref<Actor_Rumple> _rumple;
    engine::Ref<Actor_Conversation> _conversation;

    // State.
    CameraSourceGroup _cameraSources{this};  // highest level first; each leaves on its destroy event
    float _cameraShakePower = 0;
    float _cameraShakeTimer = 0;  // phase, radians in [0, 2 pi]
    engine::Vector3 _cameraShakeOffset{0, 0, 0};
    bool _regionAgentActive = false;

    CameraObstacleCast obstacles_;
    engine::LogOnce badRequest_;  // one error per run of unusable requests, not one per step

    struct State {
        ObjectSet _blockerIgnoreObjects;
    };
    static engine::ManagerState<State> state;
};
