#pragma once

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "ui/hud/hud_element.h"

class Actor_Conversation;
class Actor_Player;
class HUD_Waypoint;
class Waypoint;

// A player's waypoint layer: one marker per waypoint of the global set that this HUD's player may
// see. A waypoint on screen within kEdgeRadius of the centre shows its icon there; one farther out or
// behind the camera shows an arrow on the circle of that radius, pointing the way to turn. Markers
// come and go with the set, checked once per frame.
class HUD_Waypoints : public HUD_Element {
public:
    static constexpr float kEdgeRadius = 200;  // canvas units from the centre
    static constexpr float kEyeHeight = 2;     // metres above the actor's origin the distance is taken from

    // Where a projected waypoint lands on the canvas.
    struct Placement {
        engine::Vector2 offset{0, 0};     // from the canvas centre, canvas units
        engine::Vector2 direction{0, 1};  // unit vector toward the waypoint
        float angle = 90;                 // of the direction, degrees counter-clockwise from +x
        bool behind = false;              // the waypoint is behind the camera
        bool atEdge() const;              // behind, or farther than kEdgeRadius from the centre
    };

    // ---- Pure steps -------------------------------------------------------------------------------
    // A camera's viewport point (x, y in 0..1, z the signed depth) on a canvas of `width` x `height`.
    // Behind the camera the projection comes out mirrored through the centre, so the offset is
    // turned back; a waypoint exactly on the view axis behind points straight down.
    static Placement Place(const engine::Vector3& viewport, float width, float height);
    // "N m" below 1000 m (whole metres, halves to even), else "N.N km".
    static std::string DistanceText(float metres);

    // ---- HUD element ------------------------------------------------------------------------------
    void AssignActorBehaviours() override;  // the actor's conversation state and player behaviour
    bool CanDisplay() const override;       // hidden while the actor's conversation stops gameplay

    // ---- Queries ----------------------------------------------------------------------------------
    const std::vector<engine::Ref<HUD_Waypoint>>& hudWaypoints() const { return _hudWaypoints; }
    HUD_Waypoint* MarkerFor(const Waypoint* waypoint) const;  // none when no marker tracks it

    // ---- Authoring --------------------------------------------------------------------------------
    void SetCanvas(engine::RectTransform* canvas) { _canvas = canvas; }
    void SetWaypointPrefab(const engine::Prefab* prefab) { _waypointPrefab = prefab; }
    void SetWaypointParent(engine::GameObject* parent) { _waypointParent = parent; }
    void SetDefaultSprites(engine::Sprite* icon, engine::Sprite* arrow) {
        _defaultSprite = icon;
        _defaultArrowSprite = arrow;
    }

protected:
    void Update() override;

private:
    void SpawnMissingMarkers();
    bool ShownOnThisHUD(const Waypoint& waypoint) const;
    void Refresh(HUD_Waypoint& marker, const Waypoint& waypoint, const Placement& placement,
                 const engine::Vector3& eye);

    engine::Ref<engine::RectTransform> _canvas;         // its size is the canvas the markers are placed on
    engine::Ref<const engine::Prefab> _waypointPrefab;  // one marker: carries a HUD_Waypoint
    engine::Ref<engine::GameObject> _waypointParent;    // the markers are placed under it
    engine::Ref<engine::Sprite> _defaultSprite;
    engine::Ref<engine::Sprite> _defaultArrowSprite;
    std::vector<engine::Ref<HUD_Waypoint>> _hudWaypoints;  // spawned, in the order spawned
    engine::Ref<Actor_Conversation> _conversation;         // of the current actor; may be none
    engine::Ref<Actor_Player> _player;                     // of the current actor; may be none
    engine::LogOnce _cannotSpawn;
    engine::LogOnce _noCanvas;
};
