#include "player/camera/actor_camera2.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "foundation/flow/quitting.h"
#include "foundation/gameevents/game_event_manager.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "player/actor/water_zone.h"
#include "player/camera/lod_effect.h"
#include "player/multiplayer/multiplayer.h"
#include "progression/platform/actor_rumple.h"
#include "story/conversations/actor_conversation.h"
#include "story/conversations/conversation.h"
#include "ui/menus/game_menu.h"
#include "world/streaming/region_agent.h"

engine::ManagerState<Actor_Camera2::State> Actor_Camera2::state;

namespace {

constexpr size_t kTypicalHits = 16;
constexpr float kTwoPi = 2 * engine::math::kPi;

bool Finite(const engine::Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

// ---- blend ---------------------------------------------------------------------------------------

bool Actor_Camera2::Usable(const CameraSource& s) const {
    const engine::Quaternion& q = s.rotation;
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
        const engine::Vector3 adjusted = ObstacleAdjustedPosition(source);
        if (!started) {
            running = adjusted;  // the lowest request is the base: its weight plays no part
            started = true;
            continue;
        }
        running += (adjusted - running) * engine::math::Clamp01(source.weight);
    }
    return running;
}

engine::Quaternion Actor_Camera2::GetTargetRotation() const {
    engine::Quaternion running = engine::math::Identity();
    bool started = false;
    const std::vector<CameraSource*>& held = _cameraSources.requests();
    for (auto it = held.rbegin(); it != held.rend(); ++it) {  // from the lowest request up
        const CameraSource& source = **it;
        if (!Usable(source)) continue;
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
        running =
            started ? running + (source.fov - running) * engine::math::Clamp01(source.weight) : source.fov;
        started = true;
    }
    return running;
}

engine::Vector3 Actor_Camera2::ObstacleAdjustedPosition(CameraSource& source) {
    const engine::GameObject* origin = _raycastSource.Get();
    if (!source.raycastBlocking || origin == nullptr) return source.position;
    const engine::Vector3 o = origin->transform().position();
    const engine::Vector3 d = source.position - o;
    const float length = glm::length(d);
    if (length < engine::math::kEpsilon) {
        // A request at the cast origin itself has no direction to cast in: nothing lies between.
        source.currentRaycastDistance = 0;
        return o;
    }
    const engine::Vector3 u = d / length;
    float nearest = length;
    // The cast starts a buffer out from the origin, and hit distances count from there.
    const float castLength = length - source.raycastBufferDistance;
    if (castLength > 0) {
        engine::Physics::SphereCastAll(o + u * source.raycastBufferDistance, kCastRadius, u, hits_,
                                       castLength, castMask_, engine::QueryTriggerInteraction::Ignore);
        for (const engine::RaycastHit& hit : hits_)  // nearest first
            if (BlocksCamera(hit)) {
                nearest = hit.distance;
                break;
            }
    }
    float distance = nearest;
    if (nearest >= source.currentRaycastDistance && source.raycastSmoothing)
        distance = source.currentRaycastDistance +
                   (nearest - source.currentRaycastDistance) *
                       engine::math::Clamp01(engine::Time::deltaTime() * kDistanceEaseRate);
    source.currentRaycastDistance = distance;
    return o + u * distance;
}

bool Actor_Camera2::BlocksCamera(const engine::RaycastHit& hit) const {
    engine::GameObject* object = hit.gameObject();
    if (object == nullptr) return false;
    if (state->_blockerIgnoreObjects.contains(engine::Ref<engine::GameObject>(object))) return false;
    // Water surfaces are the only trigger-layer colliders that stop the camera.
    if (object->layer() == triggerLayer_ && object->GetComponent<WaterZone>() == nullptr) return false;
    return true;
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
    if (allUsable) badRequest_.Reset();

    const engine::Vector3 position = GetTargetPosition();
    const engine::Quaternion rotation = GetTargetRotation();
    const float fov = GetFOV();
    engine::GameObject* holder = _cameraHolder.Get();
    if (holder) holder->transform().SetPositionAndRotation(position + _cameraShakeOffset, rotation);
    if (engine::Camera* game = _gameCamera.Get()) game->SetFieldOfView(fov);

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

bool Actor_Camera2::SplitScreen() const {
    return Multiplayer::multiplayer() && Multiplayer::cameraSplit();
}

bool Actor_Camera2::IsLeadPlayer() const {
    const Actor_Player* player = _player.Get();
    return player && player->isLeadPlayer();
}

void Actor_Camera2::UpdateViewports() {
    if (!_player) return;
    engine::Camera* game = _gameCamera.Get();
    engine::Camera* lod = _lodCamera.Get();
    if (GameMenu::open()) {
        if (game) game->SetEnabled(false);
        if (lod) lod->SetEnabled(false);
        return;
    }
    if (lod) lod->SetEnabled(true);
    if (game == nullptr) return;
    const bool lead = IsLeadPlayer();
    if (SplitScreen()) {
        game->SetRect(lead ? engine::ViewportRect{0, 0, 0.5f, 1} : engine::ViewportRect{0.5f, 0, 0.5f, 1});
        game->SetEnabled(true);
    } else {
        game->SetRect({0, 0, 1, 1});
        game->SetEnabled(lead);
    }
}

void Actor_Camera2::UpdateLodLayout() {
    LODEffect* lodEffect = _lodEffect.Get();
    if (!_player || lodEffect == nullptr) return;
    const bool lead = IsLeadPlayer();
    lodEffect->SetLeadPlayer(lead);
    using Mode = LODEffect::MultiplayerMode;
    lodEffect->SetMultiplayerMode(SplitScreen() ? (lead ? Mode::Multiplayer1 : Mode::Multiplayer2)
                                                : Mode::SinglePlayer);
}

void Actor_Camera2::UpdateShake() {
    const float dt = engine::Time::deltaTime();
    _cameraShakeTimer = engine::math::MoveTowards(_cameraShakeTimer, kShakePhaseTarget, kShakePhaseRate * dt);
    _cameraShakeTimer = std::clamp(engine::math::Repeat(_cameraShakeTimer, kTwoPi), 0.0f, kTwoPi);
    _cameraShakePower = engine::math::MoveTowards(_cameraShakePower, 0, kShakeDecay * dt);
    _cameraShakeOffset = {0, std::sin(_cameraShakeTimer) * _cameraShakePower * kShakeHeight, 0};
}

void Actor_Camera2::SetRegionAgent(Corvo::OpenWorld::RegionLoading::RegionAgent* regionAgent) {
    _regionAgent = regionAgent;
}

void Actor_Camera2::UpdateRegionAgent() {
    Corvo::OpenWorld::RegionLoading::RegionAgent* agent = _regionAgent.Get();
    if (!IsLeadPlayer() || !_regionAgentActive) {
        if (agent) agent->gameObject().SetActive(false);
        return;
    }
    if (agent) agent->gameObject().SetActive(true);
    // Kept on for the frame in which the conversation ends, then let go.
    if (const Actor_Conversation* conversation = _conversation.Get();
        conversation && !conversation->conversing())
        _regionAgentActive = false;
}

// ---- shake ---------------------------------------------------------------------------------------

void Actor_Camera2::ShakeCamera(float amount) {
    if (amount > _cameraShakePower) {
        if (_cameraShakePower < 0.001f) _cameraShakeTimer = 0;  // from rest the wave starts at its zero
        _cameraShakePower = amount;
    }
    if (Actor_Rumple* rumple = _rumple.Get()) rumple->PerformRumple(amount);
}

void Actor_Camera2::ScreenShakeReceived(const Corvo::Common::GameEvents::GameEventInfo& payload) {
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
    hits_.reserve(kTypicalHits);
    castMask_ = engine::LayerMask::GetMask("Ground", "Trigger");
    triggerLayer_ = engine::LayerMask::NameToLayer("Trigger");
    if (!_cameraHolder || !_gameCamera || !_raycastSource || !_yawRotator)
        engine::Log::Error(
            "Actor_Camera2 on \"{}\" lacks its camera holder, game camera, cast origin or yaw rotator; what "
            "needs them is left out. Assign them on the player template.",
            gameObject().name());
    if (engine::GameObject* holder = _cameraHolder.Get()) holder->transform().SetParent(nullptr, true);
}

void Actor_Camera2::TerminateBehaviour() {
    if (engine::GameObject* holder = _cameraHolder.Get()) engine::Destroy(holder);
}

void Actor_Camera2::ConversationStartReceived(Conversation* conversation) {
    if (conversation && conversation->useRegionLoadingOnCamera()) _regionAgentActive = true;
}
