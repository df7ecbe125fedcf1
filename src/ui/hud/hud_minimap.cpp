/*
 * Keeps one icon object per registered marker and turns world positions into minimap positions
 * around the player. Registry changes drive MinimapUpdateReceived, which makes missing icons and
 * destroys stale ones in _iconDict. Each frame UpdateIcons walks that same list, and Place and
 * ClampToFrame do the arithmetic without touching any member. The heading comes from the yaw pivot
 * that AssignActorBehaviours picks, so that has to run again whenever the actor or his camera
 * changes.
 */
#include "ui/hud/hud_minimap.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/runtime.h"
#include "engine/ui/image.h"
#include "player/actor/actor.h"
#include "player/camera/actor_camera.h"
#include "player/camera/actor_camera2.h"
#include "story/activities/cutscenes.h"
#include "story/conversations/actor_conversation.h"

namespace {

constexpr float kZeroDistance = 0.00001f;  // metres: nearer has no direction to pull along

// The frame of the minimap's art, in minimap units: a sloped top, a steep left edge, a straight
// right edge and bottom.
constexpr float kTopSlope = 0.08f;
constexpr float kTop = 45;
// The left edge is the line x = (y - 730) / 15, so it leans slightly: x is about -48.7 at y 0 and
// -51.4 at y -41.
constexpr float kLeftOffset = 730;
constexpr float kLeftSlope = 15;
constexpr float kRight = 43.5f;
constexpr float kBottom = -41;

// Compares addresses and never reads through `marker`, so the pointer need not belong to the
// registry.
bool Registered(const MinimapMarker* marker) {
    const auto& markers = Minimap::markers();
    return std::any_of(markers.begin(), markers.end(),
                       [marker](const std::shared_ptr<MinimapMarker>& m) { return m.get() == marker; });
}

}  // namespace

// The limits depend on each other, as the left one needs y and the top one needs x. From (-100,
// -100) the first pass gives (-55.33, -41); the second takes the left limit again at y -41 and
// moves x in to -51.4.
engine::Vector2 HUD_Minimap::ClampToFrame(engine::Vector2 p) {
    // Two passes: the sloped top and the left edge meet at an angle one pass leaves the corner of.
    p.x = std::min(std::max(p.x, (p.y - kLeftOffset) / kLeftSlope), kRight);
    p.y = std::max(std::min(p.y, kTopSlope * p.x + kTop), kBottom);
    p.x = std::min(std::max(p.x, (p.y - kLeftOffset) / kLeftSlope), kRight);
    p.y = std::min(p.y, kTopSlope * p.x + kTop);
    p.y = std::max(p.y, kBottom);
    return p;
}

engine::Vector2 HUD_Minimap::Place(const MinimapMarker& marker, const engine::Vector3& player, float yaw,
                                   float multiplier, const engine::Vector2& offset) {
    engine::Vector3 world = marker.worldPosition;
    if (marker.stickToEdge) {
        const engine::Vector3 toMarker = world - player;
        // The distance includes height, which is dropped later. A marker 30 m away on the ground
        // and 40 m up is 50 m off, so it is pulled to 18 m on the ground and 24 m up.
        const float distance = glm::length(toMarker);
        if (distance > kEdgeRange) {
            const engine::Vector3 direction =
                distance < kZeroDistance ? engine::Vector3(0, 0, 0) : toMarker / distance;
            world = player + direction * kEdgeRange;
        }
    }
    // Turning by the opposite of the heading puts what lies ahead of the camera at the top. With
    // yaw 90, a marker 10 m along +x turns to +z and lands at (0, 10) for multiplier 1 and no
    // offset.
    const engine::Vector3 turned = engine::math::AngleAxis(-yaw, engine::math::Up()) * (world - player);
    engine::Vector2 position = engine::Vector2(turned.x, turned.z) * multiplier + offset;
    // Clamped last, because the frame's limits are in final units, after multiplier and offset.
    if (marker.stickToEdge) position = ClampToFrame(position);
    return position;
}

void HUD_Minimap::Awake() {
    Minimap::markersUpdated().AddListener(this, &HUD_Minimap::MinimapUpdateReceived);
}

void HUD_Minimap::OnDestroy() {
    Minimap::markersUpdated().RemoveListener(this, &HUD_Minimap::MinimapUpdateReceived);
}

void HUD_Minimap::AssignActorBehaviours() {
    Actor* actor = currentActor();
    Actor_Camera* cameraOld = actor ? actor->GetBehaviour<Actor_Camera>() : nullptr;
    Actor_Camera2* camera = actor ? actor->GetBehaviour<Actor_Camera2>() : nullptr;
    _cameraOld = cameraOld;
    _camera = camera;
    _conversation = actor ? actor->GetBehaviour<Actor_Conversation>() : nullptr;
    // The newer rig, when the actor has one, is the heading the player sees.
    engine::Transform* yaw = cameraOld ? cameraOld->yawRotator() : nullptr;
    // A newer rig without a yaw pivot leaves the older rig's pivot in use; with neither, the map
    // stays unturned at yaw 0.
    if (camera && camera->yawRotator()) yaw = camera->yawRotator();
    _yawRotator = yaw ? &yaw->gameObject() : nullptr;
}

bool HUD_Minimap::CanDisplay() const {
    const Actor_Conversation* conversation = _conversation.Get();
    if (conversation && conversation->gameplayStopped()) return false;
    return !Cutscenes::inCutscene();
}

engine::RectTransform* HUD_Minimap::IconFor(const MinimapMarker* marker) const {
    for (const Icon& entry : _iconDict)
        if (entry.marker.get() == marker) return entry.icon.Get();
    return nullptr;
}

void HUD_Minimap::ClearEnemies() {
    for (const Icon& entry : _iconDict)
        if (engine::RectTransform* icon = entry.icon.Get()) engine::Destroy(&icon->gameObject());
    _iconDict.clear();
}

void HUD_Minimap::MinimapUpdateReceived() {
    for (const std::shared_ptr<MinimapMarker>& marker : Minimap::markers()) {
        if (IconFor(marker.get())) continue;
        // A failure ends the pass, so the markers after this one wait for the next registry
        // change.
        if (!MakeIcon(marker)) break;
    }
    std::erase_if(_iconDict, [](const Icon& entry) {
        // The entry shares ownership of its marker, so the address cannot be reused by a new
        // marker while the entry exists, and comparing addresses is enough.
        if (entry.marker && Registered(entry.marker.get())) return false;
        if (engine::RectTransform* icon = entry.icon.Get()) engine::Destroy(&icon->gameObject());
        return true;
    });
}

bool HUD_Minimap::MakeIcon(const std::shared_ptr<MinimapMarker>& marker) {
    const engine::Prefab* prefab = _iconPrefab.Get();
    // The parent is chosen once, here, while Place reads stickToEdge every frame; changing the
    // flag on a shown marker would clamp the icon but not move it to the other parent.
    engine::GameObject* parent = marker->stickToEdge ? _iconsParentNotMasked.Get() : _iconsParentMasked.Get();
    if (!prefab || !parent) {
        _cannotMakeIcon.Error(
            "HUD_Minimap on \"{}\": a minimap icon needs an icon template and both icon parents (masked "
            "and not masked); no marker is shown.",
            gameObject().name());
        return false;
    }
    engine::GameObject* object = engine::Instantiate(*prefab, parent->transform().position(),
                                                     parent->transform().rotation(), &parent->transform());
    engine::Image* image = object->GetComponentInChildren<engine::Image>(true);
    if (!image) {
        _cannotMakeIcon.Error(
            "HUD_Minimap on \"{}\": the icon template \"{}\" has no image; no marker is shown.",
            gameObject().name(), prefab->name());
        engine::DestroyImmediate(object);
        return false;
    }
    // Sprite and scale are read only when the icon is made. Position and rotation are read again
    // each frame.
    image->SetSprite(marker->sprite);
    object->transform().SetLocalScale({marker->scale, marker->scale, marker->scale});
    auto* rect = object->GetComponent<engine::RectTransform>();
    if (!rect) rect = object->AddComponent<engine::RectTransform>();
    _iconDict.push_back({rect, marker});
    _cannotMakeIcon.Reset();
    return true;
}

void HUD_Minimap::Update() {
    HUD_Element::Update();
    UpdateIcons();
}

void HUD_Minimap::UpdateIcons() {
    const Actor* actor = currentActor();
    const engine::Vector3 player = actor ? actor->transform().position() : engine::Vector3(0, 0, 0);
    const engine::GameObject* yawRotator = _yawRotator.Get();
    const float yaw = yawRotator ? yawRotator->transform().eulerAngles().y : 0;
    for (const Icon& entry : _iconDict) {
        engine::RectTransform* icon = entry.icon.Get();
        if (!icon || !entry.marker) continue;
        const MinimapMarker& marker = *entry.marker;
        icon->SetAnchoredPosition(Place(marker, player, yaw, _positionMultiplier, _positionOffset));
        // Rotation about the forward axis is anticlockwise: a marker with rotation 0 seen at yaw
        // 90 turns its icon 90 degrees to the left, and one whose rotation equals the yaw stays
        // upright.
        icon->transform().SetLocalRotation(
            marker.useRotation ? engine::math::AngleAxis(yaw - marker.rotation, engine::math::Forward())
                               : engine::math::Identity());
    }
}
