#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

// Leads to three hidden objects in turn: of its three waypoint objects only the one of the first
// object not yet found (custom values "FindTransformers.transformer1" to "...3" at 1 when found) is
// shown; once all three are found the waypoints are left as they are. A list of other than three is
// refused with one error when it starts.
class FindTheTransformersWaypoints : public engine::Component {
public:
    static constexpr int kObjects = 3;
    static constexpr const char* kFound[kObjects] = {
        "FindTransformers.transformer1", "FindTransformers.transformer2", "FindTransformers.transformer3"};

    // ---- Authoring --------------------------------------------------------------------------------
    void SetWaypointObjects(std::vector<engine::Ref<engine::GameObject>> waypoints) {
        _waypointObjects = std::move(waypoints);
    }

private:
    void Start() override;
    void Update() override;

    std::vector<engine::Ref<engine::GameObject>> _waypointObjects;
    bool _authored = false;
};
