/*
 * Spaces prefab copies along a path by distance, parenting each to this object's transform. Create
 * checks its inputs first and makes nothing at all when one is missing.
 */
#include "world/props/instantiate_along_path.h"

#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"

void InstantiateAlongPath::Create() {
    const engine::PathComponent* path = _path.Get();
    if (!_template || !path || _count < 1) {
        engine::Log::Error(
            "InstantiateAlongPath on \"{}\" made no copies: it needs a template, a path and a count of at "
            "least one (template {}, path {}, count {}).",
            gameObject().name(), _template ? "set" : "missing", path ? "set" : "missing", _count);
        return;
    }
    for (int i = 0; i < _count; ++i) {
        // Dividing by the count, not count - 1, leaves the path's end empty: 4 copies on 20 metres
        // stand at 0, 5, 10 and 15.
        const float distance = static_cast<float>(i) / static_cast<float>(_count) * path->length();
        engine::Instantiate(*_template, path->GetPointAtDistance(distance, engine::EndOfPath::Stop),
                            path->GetRotationAtDistance(distance, engine::EndOfPath::Stop), &transform());
    }
}
