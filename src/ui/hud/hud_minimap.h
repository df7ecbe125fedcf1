#pragma once

#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "engine/ui/rect_transform.h"
#include "ui/hud/hud_element.h"
#include "ui/hud/minimap.h"

class Actor_Camera;
class Actor_Camera2;
class Actor_Conversation;

// A player's minimap: one icon per registered minimap marker, placed around the HUD's actor and
// turned with his camera's heading. Icons are made and destroyed only when the registry changes (so a
// minimap made after a marker was registered shows it from the next change on); each frame only moves
// and turns them. Plain markers go under the masked parent, which clips those out of range; markers
// that stick to the edge go under the unmasked one and are held inside the minimap's frame.
class HUD_Minimap : public HUD_Element {
public:
    static constexpr float kEdgeRange = 30;  // metres: an edge marker farther away is pulled in to this

    // ---- Pure steps -------------------------------------------------------------------------------
    // Where `marker` lands on a minimap around `player`, whose camera has heading `yaw` (degrees), in
    // minimap units: `multiplier` units per metre, then `offset` added.
    static engine::Vector2 Place(const MinimapMarker& marker, const engine::Vector3& player, float yaw,
                                 float multiplier, const engine::Vector2& offset);
    // Holds an edge marker's position inside the frame of the minimap's art (minimap units).
    static engine::Vector2 ClampToFrame(engine::Vector2 position);

    // ---- HUD element ------------------------------------------------------------------------------
    void AssignActorBehaviours() override;  // the actor's cameras (their yaw pivot) and conversation
    bool CanDisplay() const override;       // hidden while a conversation stops gameplay or a cutscene runs

    // ---- Commands ---------------------------------------------------------------------------------
    void ClearEnemies();  // destroys every icon; the next registry change makes them again

    // ---- Queries ----------------------------------------------------------------------------------
    struct Icon {
        engine::Ref<engine::RectTransform> icon;  // the icon's object
        std::shared_ptr<MinimapMarker> marker;    // what it shows
    };
    const std::vector<Icon>& icons() const { return _iconDict; }        // in the order made
    engine::RectTransform* IconFor(const MinimapMarker* marker) const;  // none when not shown

    // ---- Authoring --------------------------------------------------------------------------------
    void SetIconParents(engine::GameObject* masked, engine::GameObject* notMasked) {
        _iconsParentMasked = masked;
        _iconsParentNotMasked = notMasked;
    }
    void SetIconPrefab(const engine::Prefab* prefab) { _iconPrefab = prefab; }  // carries an image
    void SetPositionMultiplier(float unitsPerMetre) { _positionMultiplier = unitsPerMetre; }
    void SetPositionOffset(const engine::Vector2& offset) { _positionOffset = offset; }

protected:
    void Awake() override;      // listens to the registry
    void Update() override;     // visibility, then UpdateIcons
    void OnDestroy() override;  // stops listening

private:
    void MinimapUpdateReceived();
    void UpdateIcons();
    bool MakeIcon(const std::shared_ptr<MinimapMarker>& marker);

    engine::Ref<engine::GameObject> _iconsParentMasked;     // icons of plain markers
    engine::Ref<engine::GameObject> _iconsParentNotMasked;  // icons of edge markers
    engine::Ref<const engine::Prefab> _iconPrefab;
    float _positionMultiplier = 1;          // minimap units per metre
    engine::Vector2 _positionOffset{0, 0};  // minimap units, after scaling
    std::vector<Icon> _iconDict;            // one per shown marker
    engine::Ref<Actor_Camera> _cameraOld;   // of the current actor; may be none
    engine::Ref<Actor_Camera2> _camera;     // likewise
    engine::Ref<Actor_Conversation> _conversation;
    engine::Ref<engine::GameObject> _yawRotator;  // the camera's yaw pivot; may be none
    engine::LogOnce _cannotMakeIcon;
};
