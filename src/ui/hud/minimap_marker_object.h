#pragma once

#include <memory>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/ui/sprite.h"
#include "ui/hud/minimap.h"

// Puts its object on every minimap while it is enabled, following the object's position and yaw.
// The settings are authored before the component wakes (in a template or a creation batch): the
// marker is made from them then, and the minimaps read them only when they make its icon.
class MinimapMarkerObject : public engine::Component {
public:
    // ---- Queries ----------------------------------------------------------------------------------
    const std::shared_ptr<MinimapMarker>& minimapMarker() const { return _minimapMarker; }

    // ---- Authoring --------------------------------------------------------------------------------
    void SetUseRotation(bool useRotation) { _useRotation = useRotation; }
    void SetStickToEdge(bool stickToEdge) { _stickToEdge = stickToEdge; }
    void SetSprite(engine::Sprite* sprite) { _sprite = sprite; }
    void SetScale(float scale) { _scale = scale; }

protected:
    void Awake() override;      // makes the marker at the object's position and yaw
    void OnEnable() override;   // registers it
    void Update() override;     // copies the position and yaw
    void OnDisable() override;  // unregisters it
    void OnDestroy() override;  // likewise

private:
    void Follow();

    bool _useRotation = false;
    bool _stickToEdge = false;
    engine::Ref<engine::Sprite> _sprite;
    float _scale = 1;
    std::shared_ptr<MinimapMarker> _minimapMarker;  // shared with the registry and the minimaps
};
