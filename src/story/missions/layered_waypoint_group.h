#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

class TriggerObject_LayeredWaypoint;

// Swaps which scene waypoint is shown by the area the lead player stands in: every frame each layer's
// waypoint object is active exactly while the lead player is inside that layer (several may be at
// once), and the default one exactly while he is inside none.
class LayeredWaypointGroup : public engine::Component {
public:
    const std::vector<engine::Ref<TriggerObject_LayeredWaypoint>>& layeredWaypoints() const {
        return _layeredWaypoints;
    }

    // ---- Authoring --------------------------------------------------------------------------------
    void SetDefaultWaypoint(engine::GameObject* object) { _defaultWaypoint = object; }

private:
    void Start() override;  // gathers the layers among the active descendants, in hierarchy order
    void Update() override;

    engine::Ref<engine::GameObject> _defaultWaypoint;  // may be none
    std::vector<engine::Ref<TriggerObject_LayeredWaypoint>> _layeredWaypoints;
};
