/*
 * Samples a path at whole metres and writes the points into a line renderer, converting each to
 * the space the line draws in. CreateLine can be called again after the path changes; it resets
 * the point count first.
 */
#include "world/props/line_renderer_on_path.h"

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

void LineRendererOnPath::CreateLine() {
    const engine::PathComponent* path = _path.Get();
    engine::LineRenderer* line = _line.Get();
    if (!path || !line) {
        engine::Log::Error("LineRendererOnPath on \"{}\" draws nothing: its {} is missing.",
                           gameObject().name(), path ? "line renderer" : "path");
        return;
    }
    // A length of 7.4 gives 8 points, the last at 7 metres; 7.6 gives 9, the last held at the end.
    const int count = static_cast<int>(engine::math::RoundHalfToEven(path->length())) + 1;
    line->SetPositionCount(count);
    for (int k = 0; k < count; ++k) {
        const engine::Vector3 point =
            path->GetPointAtDistance(static_cast<float>(k), engine::EndOfPath::Stop);
        line->SetPosition(k, line->useWorldSpace() ? point : line->transform().InverseTransformPoint(point));
    }
}
