/*
 * Overwrites the local bounds of each listed renderer once, at start, and logs empty entries by
 * index instead of stopping at them.
 */
#include "world/props/bounds_increaser.h"

#include "engine/core/log.h"
#include "engine/scene/game_object.h"

void BoundsIncreaser::Start() {
    // The second value is the half size, so 15000 metres each way.
    const engine::Bounds huge{{0, 0, 0}, {kSide / 2, kSide / 2, kSide / 2}};
    for (size_t i = 0; i < _smrs.size(); ++i) {
        if (engine::SkinnedMeshRenderer* renderer = _smrs[i].Get()) {
            renderer->SetLocalBounds(huge);
            continue;
        }
        engine::Log::Error(
            "BoundsIncreaser \"{}\": renderer {} is missing; the others are widened. Remove the "
            "empty entry.",
            gameObject().name(), i);
    }
}
