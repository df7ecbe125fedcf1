#pragma once

#include "engine/core/object.h"
#include "engine/scene/component.h"

class PathObject;

// Places a chase runner from its distance along the path: at each fixed step its object goes to the
// path point there (held at the end), facing along the path in the ground plane.
class MorvanePathFollower : public engine::Component {
public:
    // ---- Authoring --------------------------------------------------------------------------------
    void SetPathObject(PathObject* pathObject);

private:
    void Start() override;  // a missing path object or path is reported here, once
    void FixedUpdate() override;

    engine::Ref<PathObject> _pathObject;
};
