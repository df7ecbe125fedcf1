/*
 * Drives a camera from a priority stack of behaviours: the last entry gets the frame and
 * fixed-step calls, and the state given to SetCameraState is what the rig poses. The frame update
 * advances the shake and the time since the last hit; the fixed step turns these and the state
 * into the chain's pose and field of view, then shortens the distance to the roll rotator where
 * something blocks. Adding, removing or pruning a behaviour ends in UpdatePriorities, which tells
 * the holders who has the camera. SetChain must come before InitializeBehaviour, which detaches
 * the pivot and records the yaw rotator.
 */
#include "player/camera/actor_camera.h"

#include <algorithm>

#include "combat/attacks/actor_attack.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "engine/scene/transform.h"
#include "foundation/flow/quitting.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/utility/extra_math.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "player/camera/cam_behav_player.h"
#include "player/camera/cam_behav_player_new.h"
#include "player/camera/camera_behaviour.h"
#include "player/camera/camera_render_events.h"
#include "player/camera/lod_effect.h"
#include "player/input/actor_input.h"
#include "progression/platform/actor_rumple.h"
#include "story/conversations/actor_conversation.h"
#include "story/conversations/conversation.h"
#include "world/streaming/region_agent.h"

// One ignore set serves the rigs together: the obstacle cast reads it, and quitting to the menu
// empties it.
engine::ManagerState<Actor_Camera::State> Actor_Camera::state;

namespace {

// Gives null for an object that is unset or gone, so each stage of the chain may be missing and
// callers have to check.
engine::Transform* TransformOf(const engine::Ref<engine::GameObject>& object) {
    engine::GameObject* o = object.Get();
    return o ? &o->transform() : nullptr;
}

}  // namespace

// ---- authoring -----------------------------------------------------------------------------------

void Actor_Camera::SetChain(engine::GameObject* pivot, engine::GameObject* yawRotator,
                            engine::GameObject* pitchRotator, engine::GameObject* rollRotator,
                            engine::GameObject* cameraHolder, engine::Camera* camera) {
    _pivot = pivot;
    _yawRotator = yawRotator;
    _pitchRotator = pitchRotator;
    _rollRotator = rollRotator;
    _cameraHolder = cameraHolder;
    _camera = camera;
}

// Replaces the stack without initialising the behaviours or giving out priority;
// InitializeBehaviour does both later. Null entries and duplicates are dropped here, and SortStack
// relies on there being no nulls.
void Actor_Camera::SetCameraBehaviours(const std::vector<CameraBehaviour*>& behaviours) {
    _cameraBehaviours.clear();
    for (CameraBehaviour* behaviour : behaviours)
        if (behaviour && !HasCameraBehaviour(behaviour)) _cameraBehaviours.emplace_back(behaviour);
    SortStack();
}

void Actor_Camera::SetLodEffect(LODEffect* lodEffect) {
    _lodEffect = lodEffect;
}

void Actor_Camera::SetPlayerBehaviour(CamBehav_PlayerNew* playerBehaviour) {
    _playerBehaviour = playerBehaviour;
}

void Actor_Camera::SetRegionAgent(Corvo::OpenWorld::RegionLoading::RegionAgent* regionAgent) {
    _regionAgent = regionAgent;
}

// ---- queries -------------------------------------------------------------------------------------

engine::Transform* Actor_Camera::cameraHolder() const {
    return TransformOf(_cameraHolder);
}

engine::Transform* Actor_Camera::yawRotator() const {
    return TransformOf(_yawRotator);
}

engine::Transform* Actor_Camera::pitchRotator() const {
    return TransformOf(_pitchRotator);
}

engine::Transform* Actor_Camera::rollRotator() const {
    return TransformOf(_rollRotator);
}

Actor_Input* Actor_Camera::input() const {
    return _input.Get();
}

// ---- lifecycle -----------------------------------------------------------------------------------

void Actor_Camera::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    _input = GetBehaviour<Actor_Input>();
    _player = GetBehaviour<Actor_Player>();
    _attack = GetBehaviour<Actor_Attack>();
    _conversation = GetBehaviour<Actor_Conversation>();
    _rumple = GetBehaviour<Actor_Rumple>();
    // Siblings are optional, so a listener is added only where the sibling exists; without an
    // attack behaviour the field of view simply stays at its rest width.
    if (Actor_Attack* attack = _attack.Get())
        attack->attackLandedEvent().AddListener(this, &Actor_Camera::AttackLandedReceived);
    if (Actor_Conversation* conversation = _conversation.Get())
        conversation->startConversationEvent().AddListener(this, &Actor_Camera::ConversationStartReceived);
    Quitting::quitToMenuEvent().AddListener(this, &Actor_Camera::QuitReceived);
    if (_screenShakeEvent)
        Corvo::Common::GameEvents::GameEventManager::AddListener(_screenShakeEvent.Get(), this,
                                                                 &Actor_Camera::ScreenShakeReceived);
}

void Actor_Camera::InitializeBehaviour(Actor* newActor) {
    ActorBehaviour::InitializeBehaviour(newActor);
    obstacles_.Prepare();
    // The chain is posed in world space from its pivot; it must not ride along with the actor.
    if (engine::GameObject* pivot = _pivot.Get()) pivot->transform().SetParent(nullptr, true);
    // The loop below dereferences each entry unchecked, so behaviours that have gone must be
    // dropped first.
    Prune();
    for (const engine::Ref<CameraBehaviour>& behaviour : _cameraBehaviours) behaviour->Initialize(actor());
    // Follows the loop so that the behaviours are initialised before they hear whether they have
    // priority.
    UpdatePriorities();
    // Starts at the cap, as if the last hit were long ago; zero would open with the narrowed view
    // of a fresh hit.
    _timeSinceAttackLanded = kTimerCap;
    // Records the template's yaw rotator, which PoseChain keeps posing and ResetYawRotator
    // restores after an override.
    _orgYawRotator = _yawRotator;
}

void Actor_Camera::TerminateBehaviour() {
    // The pivot was detached from the actor at initialisation, so it has to be destroyed
    // explicitly, and its children go with it.
    if (engine::GameObject* pivot = _pivot.Get()) engine::Destroy(pivot);
}

// ---- stack ---------------------------------------------------------------------------------------

void Actor_Camera::AddCameraBehaviour(CameraBehaviour* behaviour) {
    if (!behaviour || HasCameraBehaviour(behaviour)) return;
    // Initialised before it joins the stack, because UpdatePriorities below may give it the camera
    // at once.
    behaviour->Initialize(actor());
    _cameraBehaviours.emplace_back(behaviour);
    // Has to precede the sort, whose comparison dereferences both entries.
    Prune();
    SortStack();
    UpdatePriorities();
}

void Actor_Camera::RemoveCameraBehaviour(CameraBehaviour* behaviour) {
    if (behaviour) {
        std::erase_if(_cameraBehaviours, [behaviour](const auto& b) { return b.Get() == behaviour; });
        // UpdatePriorities only reaches behaviours still in the stack, so the removed one is told
        // here that it has lost the camera. The previous behaviour passed along may be the removed
        // one itself.
        behaviour->SetHasPriority(false, _mostRecentBehaviour.Get());
    }
    UpdatePriorities();
}

bool Actor_Camera::HasCameraBehaviour(const CameraBehaviour* behaviour) const {
    // A destroyed entry that is not yet pruned also reads as null, so without this check a null
    // argument could match it.
    if (!behaviour) return false;
    return std::any_of(_cameraBehaviours.begin(), _cameraBehaviours.end(),
                       [behaviour](const auto& b) { return b.Get() == behaviour; });
}

// Orders by ascending numeric priority, which puts the highest at the back where TopBehaviour
// looks. With priorities 1, 3 and a newly appended 1, the result is old 1, new 1, 3.
void Actor_Camera::SortStack() {
    std::stable_sort(_cameraBehaviours.begin(), _cameraBehaviours.end(), [](const auto& a, const auto& b) {
        return static_cast<int>(a->GetCameraPriority()) < static_cast<int>(b->GetCameraPriority());
    });
}

// The result lets the per-frame callers redo priorities only when an entry was really dropped.
bool Actor_Camera::Prune() {
    return std::erase_if(_cameraBehaviours, [](const auto& b) { return !b; }) > 0;
}

CameraBehaviour* Actor_Camera::TopBehaviour() const {
    return _cameraBehaviours.empty() ? nullptr : _cameraBehaviours.back().Get();
}

// Tells each held behaviour whether it has the camera, passing the one that had it before. With
// three entries, the first two hear false and the third true.
void Actor_Camera::UpdatePriorities() {
    Prune();
    CameraBehaviour* previous = _mostRecentBehaviour.Get();
    // A gain may add or remove behaviours; walk a copy so every held one is told once.
    const std::vector<engine::Ref<CameraBehaviour>> stack = _cameraBehaviours;
    for (size_t i = 0; i < stack.size(); ++i)
        if (CameraBehaviour* behaviour = stack[i].Get())
            behaviour->SetHasPriority(i + 1 == stack.size(), previous);
    // Read from the live stack rather than the copy, since the calls above may have changed who is
    // on top.
    CameraBehaviour* top = TopBehaviour();
    _mostRecentBehaviour = top;
    // An orbit camera that takes over with a cut starts far out, so the obstacle pull-in snaps it in
    // rather than easing it out from wherever the last shot left the distance.
    if (top != previous && (!previous || previous->SnapOnLosePriority()) &&
        dynamic_cast<CamBehav_Player*>(top))
        _currentDistance = kPlayerSnapDistance;
}

// ---- commands ------------------------------------------------------------------------------------

void Actor_Camera::ShakeCamera(float amount) {
    CameraRigDuties::RaiseShake(amount, _cameraShakePower, _cameraShakeTimer, _rumple.Get());
}

void Actor_Camera::ScreenShakeReceived(const Corvo::Common::GameEvents::GameEventInfo& payload) {
    ShakeCamera(payload.GetFloat("Amount"));
}

void Actor_Camera::ConversationStartReceived(Conversation* conversation) {
    // Only ever raises the flag; UpdateBehaviour passes it on to the region agent switch.
    if (conversation && conversation->useRegionLoadingOnCamera()) _regionAgentActive = true;
}

void Actor_Camera::AlignPlayerCamera(const engine::Vector3& rotation) {
    if (CamBehav_PlayerNew* player = _playerBehaviour.Get()) player->AlignToRotation(rotation);
}

void Actor_Camera::OverrideYawRotator(engine::Transform* yawRotator) {
    // A null argument leaves the rig exposing no yaw rotator until ResetYawRotator is called.
    _yawRotator = yawRotator ? &yawRotator->gameObject() : nullptr;
}

void Actor_Camera::ResetYawRotator() {
    _yawRotator = _orgYawRotator;
}

// ---- per frame -----------------------------------------------------------------------------------

void Actor_Camera::UpdateBehaviour() {
    if (Prune()) UpdatePriorities();  // a destroyed holder hands the camera down
    // Waits for Camera_TrailerTools: while a developer trailer camera exists (trailerToolsEnabled)
    // the rig skips this frame's shake, behaviour and screen work, as it does while paused.
    if (!_paused) {
        const float dt = engine::Time::deltaTime();
        CameraRigDuties::AdvanceShake(dt, _cameraShakePower, _cameraShakeTimer, _cameraShakeOffset);
        // Counts in frame time and stops at 100 seconds; AttackLandedReceived sets it back to
        // zero.
        _timeSinceAttackLanded = engine::math::MoveTowards(_timeSinceAttackLanded, kTimerCap, dt);
        if (CameraBehaviour* top = TopBehaviour()) top->UpdateBehaviour();
        LayOutScreens();
    }
    // Stands outside the pause check, so the region agent and the lead player flag stay current
    // while the camera is paused.
    CameraRigDuties::SwitchRegionAgent(_player.Get(), _regionAgentActive, _regionAgent.Get(),
                                       _conversation.Get());
    if (LODEffect* lodEffect = _lodEffect.Get(); lodEffect && _player)
        lodEffect->SetLeadPlayer(CameraRigDuties::IsLeadPlayer(_player.Get()));
}

void Actor_Camera::LayOutScreens() {
    const Actor_Player* player = _player.Get();
    // With the pause menu open both cameras are off and the far-world layout is left as it was.
    if (!CameraRigDuties::LayOutViewports(player, _camera.Get(), _lodCamera.Get())) return;
    if (LODEffect* lodEffect = _lodEffect.Get())
        lodEffect->SetMultiplayerMode(CameraRigDuties::FarWorldMode(player));
}

// ---- fixed step ----------------------------------------------------------------------------------

void Actor_Camera::FixedUpdateBehaviour() {
    // A behaviour can be destroyed between two frame updates, so the step prunes for itself before
    // it asks for the top one.
    if (Prune()) UpdatePriorities();
    // Waits for Camera_TrailerTools: no step work either while a trailer camera exists.
    if (_paused) return;
    // Runs before PoseChain so that a state the behaviour sets in this step is also posed in this
    // step.
    if (CameraBehaviour* top = TopBehaviour()) top->FixedUpdateBehaviour();
    PoseChain();
    if (engine::Camera* camera = _camera.Get()) {
        using Corvo::Common::Utility::ExtraMath;
        // Wider at rest, dipping to the state's own value the moment a hit lands.
        const float widening =
            std::clamp(ExtraMath::Map(_timeSinceAttackLanded, 0, kHitFovSeconds, 0, kRestFovWidening), 0.0f,
                       kRestFovWidening);
        // With a state of 60 degrees, the view is 60 at the hit, 61.25 after 0.0875 seconds and
        // 62.5 from 0.175 seconds on. The clamp holds it there while the timer runs on towards
        // 100.
        camera->SetFieldOfView(_currentCameraState.fieldOfView + widening);
    }
    // Needs the finished pose, because it measures between the world positions of the pitch and
    // roll rotators.
    PullInFrontOfObstacles();
}

// Writes every stage afresh from the state, which also undoes the previous step's pull-in of the
// roll rotator. Missing stages are skipped.
void Actor_Camera::PoseChain() {
    const CameraState& s = _currentCameraState;
    if (engine::Transform* pivot = TransformOf(_pivot))
        pivot->SetPositionAndRotation(s.pivotPosition, s.pivotRotation);
    const auto local = [](engine::Transform* stage, const engine::Vector3& position,
                          const engine::Quaternion& rotation) {
        if (!stage) return;
        stage->SetLocalPosition(position);
        stage->SetLocalRotation(rotation);
    };
    // The chain's own yaw stage, whatever the rig exposes in its place.
    local(TransformOf(initialized() ? _orgYawRotator : _yawRotator), s.yawPosition, s.yawRotation);
    local(TransformOf(_pitchRotator), s.pitchPosition, s.pitchRotation);
    local(TransformOf(_rollRotator), s.rollPosition, s.rollRotation);
    // The shake is added only to the posed position and not to the stored state, so offsets do not
    // build up from step to step.
    local(TransformOf(_cameraHolder), s.holderPosition + _cameraShakeOffset, s.holderRotation);
}

void Actor_Camera::PullInFrontOfObstacles() {
    engine::Transform* pitch = TransformOf(_pitchRotator);
    engine::Transform* roll = TransformOf(_rollRotator);
    if (!pitch || !roll) return;
    const engine::Vector3 origin = pitch->position();
    const engine::Vector3 toRoll = roll->position() - origin;
    const float length = glm::length(toRoll);
    // Without a distance there is no direction to pull the camera in along.
    if (!_currentCameraState.raycastBlocking || length < engine::math::kEpsilon) {
        // Keeps the distance in line with the unblocked pose, so that blocking starts from the
        // real length when it is switched on.
        _currentDistance = length;
        return;
    }
    // The previous distance goes in along with the smoothing flag and the step time, so the result
    // can depend on where the camera was in the last step.
    _currentDistance = obstacles_.Distance(origin, -pitch->forward(), length, kCastBuffer, _currentDistance,
                                           _currentCameraState.raycastBlockingSmoothing,
                                           state->_blockerIgnoreObjects, engine::Time::fixedDeltaTime());
    // Dividing by the length gives a unit direction, so the roll rotator stays on its line from
    // the pitch rotator. At a length of 4 and a distance of 3 it sits three quarters of the way
    // out.
    roll->SetPosition(origin + toRoll / length * _currentDistance);
}

CameraRenderEvents* Actor_Camera::cameraRenderEvents() const {
    return _cameraRenderEvents.Get();
}

void Actor_Camera::SetCameraRenderEvents(CameraRenderEvents* events) {
    _cameraRenderEvents = events;
}
