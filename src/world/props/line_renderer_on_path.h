#pragma once

#include "engine/core/object.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/path_component.h"

// Draws a path as a line with one point per metre from its start, set once when it starts.
class LineRendererOnPath : public engine::Component {
public:
    // ---- Commands ---------------------------------------------------------------------------------
    // The line gets round(length) + 1 points (halves to even), point k at k metres along the path
    // (held at its end), in the line's own space unless it draws in world space. Refused (logged)
    // without a path or a line.
    void CreateLine();

    // ---- Authoring (before it starts) -------------------------------------------------------------
    void SetPath(engine::PathComponent* path) { _path = path; }
    void SetLine(engine::LineRenderer* line) { _line = line; }

private:
    void Start() override { CreateLine(); }

    engine::Ref<engine::PathComponent> _path;
    engine::Ref<engine::LineRenderer> _line;
};
