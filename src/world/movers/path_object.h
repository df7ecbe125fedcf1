#pragma once

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/path_component.h"

// A bare distance along a path, which other components drive (a chase runner, a cat) and read. It
// moves nothing itself: whoever owns the distance places what follows it.
class PathObject : public engine::Component {
public:
    // ---- Queries ----------------------------------------------------------------------------------
    engine::PathComponent* path() const { return _path.Get(); }  // none when unset or gone
    float distanceOnPath() const { return _distanceOnPath; }     // path units from its start

    // ---- Commands ---------------------------------------------------------------------------------
    void SetPathDistance(float distance) { _distanceOnPath = distance; }
    void MoveAlongPath(float amount) { _distanceOnPath += amount; }  // negative goes back

    // ---- Authoring --------------------------------------------------------------------------------
    void SetPath(engine::PathComponent* path) { _path = path; }

private:
    engine::Ref<engine::PathComponent> _path;
    float _distanceOnPath = 0;  // path units; not held to the path's length
};
