/*
 * Blends the held camera requests into one pose and field of view and applies them to the holder,
 * the game camera and the yaw rotator. The blend runs in the fixed step: position, rotation and
 * field of view walk the same list from back to front and skip the same unusable requests, so the
 * three results belong together. The per-frame update advances the shake offset, which the next
 * fixed step adds to the blended position. Viewports, shake, far-world mode and region switching
 * are worked out by CameraRigDuties from the references and state passed to it here.
 */
#include "player/camera/actor_camera2.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "foundation/flow/quitting.h"
#include "foundation/gameevents/game_event_manager.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "player/camera/camera_render_events.h"
#include "player/camera/lod_effect.h"
#include "progression/platform/actor_rumple.h"
#include "story/conversations/actor_conversation.h"
#include "story/conversations/conversation.h"
#include "world/streaming/region_agent.h"

// The set of ignored blockers is shared by all rigs: an object added on behalf of one player is
// also ignored in the other player's casts, and clearing it in QuitReceived clears it for both.
engine::ManagerState<Actor_Camera2::State> Actor_Camera2::state;

namespace {

// One NaN or infinite component fails the whole vector, because the running blend would carry it
// into the final pose.
bool Finite(const engine::Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

// ---- blend ---------------------------------------------------------------------------------------

bool Actor_Camera2::Usable(const CameraSource& s) const {
    const engine::Quaternion& q = s.rotation;
    // The length test refuses a zero quaternion, which GetTargetRotation could not normalize. A
    // rotation that is merely not of unit length passes and is normalized there. The weight has to
    // be finite but may lie outside 0 to 1, since the position and field of view blends clamp it.
    return Finite(s.position) && std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) &&
           std::isfinite(q.z) && glm::length(q) > 1e-6f && std::isfinite(s.fov) && std::isfinite(s.weight);
}

engine::Vector3 Actor_Camera2::GetTargetPosition() {
    engine::Vector3 running(0, 0, 0);
    bool started = false;
    const std::vector<CameraSource*>& held = _cameraSources.requests();
    for (auto it = held.rbegin(); it != held.rend(); ++it) {  // from the lowest request up
        CameraSource& source = **it;
        if (!Usable(source)) continue;
        // Obstacles are resolved per request, before blending, so the blended point itself is not
        // cast against. The call also stores the new cast distance in the request, so calling
        // GetTargetPosition more than once in a step can advance the smoothing again.
        const engine::Vector3 adjusted = ObstacleAdjustedPosition(source);
        if (!started) {
            running = adjusted;  // the lowest request is the base: its weight plays no part
            started = true;
            continue;
        }
        // Example on one axis: a base at 0, then a request at 10 with weight 0.5 gives 5, then a
        // top request at 20 with weight 1 gives 20. A full weight hides whatever lies below it.
        running += (adjusted - running) * engine::math::Clamp01(source.weight);
    }
    // Still the origin when requests are held but none of them is usable.
    return running;
}

engine::Quaternion Actor_Camera2::GetTargetRotation() const {
    engine::Quaternion running = engine::math::Identity();
    bool started = false;
    const std::vector<CameraSource*>& held = _cameraSources.requests();
    for (auto it = held.rbegin(); it != held.rend(); ++it) {  // from the lowest request up
        const CameraSource& source = **it;
        if (!Usable(source)) continue;
        // Slerp needs unit quaternions, while Usable lets other lengths through.
        const engine::Quaternion rotation = glm::normalize(source.rotation);
        running = started ? engine::math::Slerp(running, rotation, source.weight) : rotation;
        started = true;
    }
    return running;
}

float Actor_Camera2::GetFOV() const {
    float running = kDefaultFov;
    bool started = false;
    const std::vector<CameraSource*>& held = _cameraSources.requests();
    for (auto it = held.rbegin(); it != held.rend(); ++it) {  // from the lowest request up
        const CameraSource& source = **it;
        if (!Usable(source)) continue;
        // Example: a base of 60 degrees and a request of 40 with weight 0.25 give 60 - 20 * 0.25 =
        // 55.
        running =
            started ? running + (source.fov - running) * engine::math::Clamp01(source.weight) : source.fov;
        started = true;
    }
    return running;
}

engine::Vector3 Actor_Camera2::ObstacleAdjustedPosition(CameraSource& source) {
    const engine::GameObject* origin = _raycastSource.Get();
    // On this path the request's stored cast distance stays as it was; without a cast origin even
    // a blocking request is used at its raw position.
    if (!source.raycastBlocking || origin == nullptr) return source.position;
    const engine::Vector3 o = origin->transform().position();
    const engine::Vector3 d = source.position - o;
    const float length = glm::length(d);
    if (length < engine::math::kEpsilon) {
        // A request at the cast origin itself has no direction to cast in: nothing lies between.
        source.currentRaycastDistance = 0;
        return o;
    }
    // The early return above keeps this division away from a zero length.
    const engine::Vector3 u = d / length;
    // The previous distance goes in and the new one comes out, so the smoothing state lives in the
    // request and carries over from step to step. With a request 4 metres from the origin and a
    // result of 2.5, the camera stands 2.5 metres along the same ray.
    source.currentRaycastDistance =
        obstacles_.Distance(o, u, length, source.raycastBufferDistance, source.currentRaycastDistance,
                            source.raycastSmoothing, state->_blockerIgnoreObjects, engine::Time::deltaTime());
    return o + u * source.currentRaycastDistance;
}

void Actor_Camera2::FixedUpdateBehaviour() {
    bool allUsable = true;
    for (const CameraSource* source : _cameraSources.requests())
        if (!Usable(*source)) {
            allUsable = false;
            badRequest_.Error(
                "Actor_Camera2 on \"{}\": the camera request \"{}\" has a pose, field of view or weight that "
                "is not finite; it is left out of the blend until its owner writes finite values.",
                gameObject().name(), source->tag);
        }
    // Re-arms the error only after a step in which no request was bad, so a later failure is
    // reported anew.
    if (allUsable) badRequest_.Reset();

    const engine::Vector3 position = GetTargetPosition();
    const engine::Quaternion rotation = GetTargetRotation();
    const float fov = GetFOV();
    engine::GameObject* holder = _cameraHolder.Get();
    // The shake is added after the blend, so it changes neither the requests nor their cast
    // distances.
    if (holder) holder->transform().SetPositionAndRotation(position + _cameraShakeOffset, rotation);
    if (engine::Camera* game = _gameCamera.Get()) game->SetFieldOfView(fov);

    // The heading is the view direction with its height removed. Looking 60 degrees down leaves a
    // flat length of 0.5, which is scaled back to 1 before it becomes a rotation.
    if (engine::GameObject* yaw = _yawRotator.Get()) {
        engine::Vector3 flat = rotation * engine::math::Forward();
        flat.y = 0;
        const float flatLength = glm::length(flat);
        // Looking straight up or down leaves no heading: the zero vector gives the identity.
        flat = flatLength > engine::math::kEpsilon ? flat / flatLength : engine::Vector3(0, 0, 0);
        yaw->transform().SetRotation(engine::math::LookRotation(flat, engine::math::Up()));
    }
}

void Actor_Camera2::UpdateDebug() const {
    std::string line;
    for (const CameraSource* source : _cameraSources.requests())
        line += fmt::format("{}: {:.2f}    ", source->tag, source->weight);
    engine::Log::Message(line);
}

// ---- per frame -----------------------------------------------------------------------------------

void Actor_Camera2::UpdateBehaviour() {
    UpdateViewports();
    UpdateLodLayout();
    UpdateShake();
    UpdateRegionAgent();
}

void Actor_Camera2::UpdateViewports() {
    CameraRigDuties::LayOutViewports(_player.Get(), _gameCamera.Get(), _lodCamera.Get());
}

void Actor_Camera2::UpdateLodLayout() {
    LODEffect* lodEffect = _lodEffect.Get();
    const Actor_Player* player = _player.Get();
    if (!player || lodEffect == nullptr) return;
    lodEffect->SetLeadPlayer(CameraRigDuties::IsLeadPlayer(player));
    lodEffect->SetMultiplayerMode(CameraRigDuties::FarWorldMode(player));
}

void Actor_Camera2::UpdateShake() {
    CameraRigDuties::AdvanceShake(engine::Time::deltaTime(), _cameraShakePower, _cameraShakeTimer,
                                  _cameraShakeOffset);
}

void Actor_Camera2::SetRegionAgent(Corvo::OpenWorld::RegionLoading::RegionAgent* regionAgent) {
    _regionAgent = regionAgent;
}

void Actor_Camera2::UpdateRegionAgent() {
    // A flag raised by ConversationStartReceived takes effect here, on the next per-frame update.
    CameraRigDuties::SwitchRegionAgent(_player.Get(), _regionAgentActive, _regionAgent.Get(),
                                       _conversation.Get());
}

// ---- shake ---------------------------------------------------------------------------------------

void Actor_Camera2::ShakeCamera(float amount) {
    CameraRigDuties::RaiseShake(amount, _cameraShakePower, _cameraShakeTimer, _rumple.Get());
}

void Actor_Camera2::ScreenShakeReceived(const Corvo::Common::GameEvents::GameEventInfo& payload) {
    // The event has to carry its strength as a float under this key.
    ShakeCamera(payload.GetFloat("Amount"));
}

// ---- lifecycle -----------------------------------------------------------------------------------

void Actor_Camera2::SetLodEffect(LODEffect* lodEffect) {
    _lodEffect = lodEffect;
}

engine::Transform* Actor_Camera2::yawRotator() const {
    engine::GameObject* yaw = _yawRotator.Get();
    return yaw ? &yaw->transform() : nullptr;
}

engine::Transform* Actor_Camera2::cameraHolder() const {
    engine::GameObject* holder = _cameraHolder.Get();
    return holder ? &holder->transform() : nullptr;
}

void Actor_Camera2::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    _player = GetBehaviour<Actor_Player>();
    _rumple = GetBehaviour<Actor_Rumple>();
    _conversation = GetBehaviour<Actor_Conversation>();
    if (Actor_Conversation* conversation = _conversation.Get())
        conversation->startConversationEvent().AddListener(this, &Actor_Camera2::ConversationStartReceived);
    Quitting::quitToMenuEvent().AddListener(this, &Actor_Camera2::QuitReceived);
    if (_screenShakeEvent)
        Corvo::Common::GameEvents::GameEventManager::AddListener(_screenShakeEvent.Get(), this,
                                                                 &Actor_Camera2::ScreenShakeReceived);
}

void Actor_Camera2::InitializeBehaviour(Actor* newActor) {
    ActorBehaviour::InitializeBehaviour(newActor);
    obstacles_.Prepare();
    // Initialization goes on after this error because the users of these handles test them one by
    // one: without a cast origin, for example, requests are still blended, but unblocked.
    if (!_cameraHolder || !_gameCamera || !_raycastSource || !_yawRotator)
        engine::Log::Error(
            "Actor_Camera2 on \"{}\" lacks its camera holder, game camera, cast origin or yaw rotator; what "
            "needs them is left out. Assign them on the player template.",
            gameObject().name());
    // Once detached, the holder no longer inherits the actor's movement, which would otherwise
    // shift the camera between fixed steps.
    if (engine::GameObject* holder = _cameraHolder.Get()) holder->transform().SetParent(nullptr, true);
}

void Actor_Camera2::TerminateBehaviour() {
    // The holder left the actor's hierarchy at initialization, so it would outlive the actor if it
    // were not destroyed here.
    if (engine::GameObject* holder = _cameraHolder.Get()) engine::Destroy(holder);
}

void Actor_Camera2::ConversationStartReceived(Conversation* conversation) {
    // This only raises the flag: a conversation without the option leaves it as it was.
    if (conversation && conversation->useRegionLoadingOnCamera()) _regionAgentActive = true;
}

CameraRenderEvents* Actor_Camera2::cameraRenderEvents() const {
    return _cameraRenderEvents.Get();
}

void Actor_Camera2::SetCameraRenderEvents(CameraRenderEvents* events) {
    _cameraRenderEvents = events;
}
