/*
 * Turns the global waypoint set into markers on this HUD's canvas, frame by frame. Update first
 * spawns the markers that are lacking, then walks the list, dropping those whose waypoint has
 * gone. For the others it projects the waypoint through the HUD's camera, Place turns the viewport
 * point into an offset and direction, and Refresh picks icon or arrow and writes the distance.
 * AssignActorBehaviours supplies the conversation that hides the layer and the player that decides
 * which waypoints are shown here. Without an actor or a camera, Update leaves the markers as they
 * were.
 */
#include "ui/hud/hud_waypoints.h"

#include <cmath>
#include <memory>

#include <fmt/format.h>

#include "engine/render/camera.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/image.h"
#include "engine/ui/rich_text_label.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "story/conversations/actor_conversation.h"
#include "story/missions/waypoint.h"
#include "story/missions/waypoints.h"
#include "ui/hud/hud.h"
#include "ui/hud/hud_waypoint.h"

namespace {

constexpr float kCentreEpsilon = 1e-4f;  // canvas units: closer to the centre has no direction

// The sprite is touched only when switching on, so callers may pass an empty reference when
// switching off.
void SetImage(engine::Image* image, bool on, const engine::Ref<engine::Sprite>& sprite) {
    if (!image) return;
    image->SetEnabled(on);
    if (on) image->SetSprite(sprite);
}

}  // namespace

bool HUD_Waypoints::Placement::atEdge() const {
    return behind || std::hypot(offset.x, offset.y) > kEdgeRadius;
}

// On a 1920 x 1080 canvas, viewport (0.5, 0.75) in front gives offset (0, 270), direction (0, 1)
// and angle 90. The same point with negative depth is turned to (0, -270) and angle -90.
HUD_Waypoints::Placement HUD_Waypoints::Place(const engine::Vector3& viewport, float width, float height) {
    Placement placement;
    placement.behind = viewport.z < 0;
    engine::Vector2 offset((viewport.x - 0.5f) * width, (viewport.y - 0.5f) * height);
    if (placement.behind) offset = -offset;
    placement.offset = offset;
    const float r = std::hypot(offset.x, offset.y);
    // Guards the division: an offset of zero length would make the direction and the angle NaN.
    if (r > kCentreEpsilon) {
        placement.direction = offset / r;
    } else {
        // On the view axis: in front it sits in the middle; straight behind, "turn around" is down.
        placement.direction = placement.behind ? engine::Vector2(0, -1) : engine::Vector2(0, 1);
    }
    placement.angle = std::atan2(placement.direction.y, placement.direction.x) * engine::math::kRad2Deg;
    return placement;
}

std::string HUD_Waypoints::DistanceText(float metres) {
    const float rounded = engine::math::RoundHalfToEven(metres);
    // The rounded value picks the unit, so 999.6 reads "1.0 km" and not "1000 m", while 999.4
    // reads "999 m".
    if (rounded < 1000) return fmt::format("{} m", static_cast<long long>(rounded));
    return fmt::format("{:.1f} km", metres / 1000);
}

void HUD_Waypoints::AssignActorBehaviours() {
    Actor* actor = currentActor();
    _conversation = actor ? actor->GetBehaviour<Actor_Conversation>() : nullptr;
    _player = actor ? actor->GetBehaviour<Actor_Player>() : nullptr;
}

bool HUD_Waypoints::CanDisplay() const {
    const Actor_Conversation* conversation = _conversation.Get();
    return !(conversation && conversation->gameplayStopped());
}

HUD_Waypoint* HUD_Waypoints::MarkerFor(const Waypoint* waypoint) const {
    // A marker whose waypoint was dropped also reads as null, so without this test a null argument
    // could match it.
    if (!waypoint) return nullptr;
    for (const engine::Ref<HUD_Waypoint>& entry : _hudWaypoints)
        if (HUD_Waypoint* marker = entry.Get(); marker && marker->waypoint().get() == waypoint) return marker;
    return nullptr;
}

void HUD_Waypoints::Update() {
    HUD_Element::Update();
    HUD* hud = parentHud();
    Actor* actor = currentActor();
    engine::Camera* camera = hud ? hud->currentCamera() : nullptr;
    if (!actor || !camera) return;

    // Runs before the loop below so that a new marker is placed in the frame it is spawned.
    SpawnMissingMarkers();

    const engine::RectTransform* canvas = _canvas.Get();
    if (!canvas)
        _noCanvas.Error(
            "HUD_Waypoints on \"{}\": no canvas rectangle is set; markers are placed "
            "as on a canvas of no size.",
            gameObject().name());
    else
        _noCanvas.Reset();
    const engine::RectTransform::Rect rect = canvas ? canvas->rect() : engine::RectTransform::Rect{};
    const engine::Vector3 eye = actor->transform().position() + engine::Vector3(0, kEyeHeight, 0);
    // Walks backwards because erasing entry i shifts only the entries after it, which are already
    // handled.
    for (size_t i = _hudWaypoints.size(); i-- > 0;) {
        HUD_Waypoint* marker = _hudWaypoints[i].Get();
        const std::shared_ptr<Waypoint> waypoint = marker ? marker->waypoint() : nullptr;
        // A waypoint is gone when its owner has dropped it or when it is alive but out of the set.
        // A destroyed marker lands here too, and then only its entry is erased.
        if (!waypoint || !Waypoints::Contains(waypoint.get())) {
            if (marker) engine::Destroy(&marker->gameObject());
            _hudWaypoints.erase(_hudWaypoints.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        const engine::Vector3 viewport = camera->WorldToViewportPoint(waypoint->position);
        Refresh(*marker, *waypoint, Place(viewport, rect.width, rect.height), eye);
    }
}

void HUD_Waypoints::SpawnMissingMarkers() {
    for (const std::shared_ptr<Waypoint>& waypoint : Waypoints::waypoints()) {
        if (MarkerFor(waypoint.get())) continue;
        const engine::Prefab* prefab = _waypointPrefab.Get();
        engine::GameObject* parent = _waypointParent.Get();
        if (!prefab || !parent) {
            _cannotSpawn.Error(
                "HUD_Waypoints on \"{}\": a waypoint marker needs a marker template and a parent; "
                "no waypoint is shown.",
                gameObject().name());
            // Gives up on the whole set, since the template and parent are the same for each
            // waypoint. The next Update tries again.
            return;
        }
        engine::GameObject* object = engine::Instantiate(
            *prefab, parent->transform().position(), parent->transform().rotation(), &parent->transform());
        HUD_Waypoint* marker = object->GetComponentInChildren<HUD_Waypoint>(true);  // the layer may be hidden
        if (!marker) {
            _cannotSpawn.Error(
                "HUD_Waypoints on \"{}\": the marker template \"{}\" has no HUD_Waypoint; no waypoint "
                "is shown.",
                gameObject().name(), prefab->name());
            // This copy never enters _hudWaypoints, so nothing here would remove it later, and
            // each frame's retry would add another.
            engine::DestroyImmediate(object);
            return;
        }
        if (!object->GetComponent<engine::RectTransform>()) object->AddComponent<engine::RectTransform>();
        marker->Initialize(waypoint);
        _hudWaypoints.emplace_back(marker);
        _cannotSpawn.Reset();
    }
}

bool HUD_Waypoints::ShownOnThisHUD(const Waypoint& waypoint) const {
    const Actor_Player* player = _player.Get();
    // A HUD whose actor has no player behaviour shows every waypoint, whatever its display type.
    if (!player) return true;
    switch (waypoint.displayType) {
        case Waypoint::DisplayType::Player1:
            return player->isLeadPlayer();
        case Waypoint::DisplayType::Player2:
            return !player->isLeadPlayer();
        case Waypoint::DisplayType::BothPlayers:
            break;
    }
    return true;
}

void HUD_Waypoints::Refresh(HUD_Waypoint& marker, const Waypoint& waypoint, const Placement& placement,
                            const engine::Vector3& eye) {
    const bool shown = ShownOnThisHUD(waypoint);
    const bool overrides = waypoint.usesOverrides();
    engine::Image* icon = marker.waypointImage();
    engine::Image* arrow = marker.arrowImage();
    engine::Vector2 position = placement.offset;
    // A waypoint meant for the other player takes the else branch, where both images go off; its
    // marker stays in the list.
    if (shown && placement.atEdge()) {
        SetImage(arrow, true, overrides ? waypoint.overrideArrowSprite : _defaultArrowSprite);
        SetImage(icon, false, {});
        // No rotation corresponds to angle 90, so the arrow art has to point up. A waypoint to the
        // right, angle 0, turns it by -90 degrees.
        if (arrow)
            arrow->transform().SetLocalRotation(
                engine::math::AngleAxis(placement.angle - 90, engine::math::Forward()));
        // Keeps only the direction: an offset of (480, 0) is drawn at (200, 0).
        position = placement.direction * kEdgeRadius;
    } else {
        SetImage(icon, shown, overrides ? waypoint.overrideSprite : _defaultSprite);
        SetImage(arrow, false, {});
    }
    if (engine::RectTransform* rect = marker.gameObject().GetComponent<engine::RectTransform>())
        rect->SetAnchoredPosition(position);

    engine::RichTextLabel* text = marker.distanceText();
    if (!text) return;
    const engine::Vector3 between = eye - waypoint.position;
    // Measured from above the actor's origin, not from the camera. The text is emptied when the
    // waypoint is not shown.
    text->SetText(shown ? DistanceText(std::sqrt(glm::dot(between, between))) : std::string());
    text->SetEnableVertexGradient(overrides);
    if (overrides) text->SetColorGradient(waypoint.overrideVertexGradient);
}
