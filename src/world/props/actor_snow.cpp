/*
 * SetSnowLevels pairs particle systems with heights by index; UpdateBehaviour picks one index from
 * the object's height and plays that system while stopping the others.
 */
#include "world/props/actor_snow.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/scene/game_object.h"

void Actor_Snow::SetSnowLevels(std::vector<engine::Ref<engine::ParticleSystem>> levels,
                               std::vector<float> heights) {
    if (levels.size() != heights.size()) {
        engine::Log::Error(
            "Actor_Snow on {}: {} snow levels but {} heights; each level needs one height, "
            "so only the first {} are used.",
            gameObject().name(), levels.size(), heights.size(), std::min(levels.size(), heights.size()));
        const size_t count = std::min(levels.size(), heights.size());
        levels.resize(count);
        heights.resize(count);
    }
    _snowLevels = std::move(levels);
    _heights = std::move(heights);
}

void Actor_Snow::UpdateBehaviour() {
    const float height = transform().position().y;
    _snowLevel = -1;
    // The last height exceeded wins, so an ascending list picks the highest one passed: with 0, 10
    // and 20, a height of 12 gives 1. When none is exceeded it stays -1 and no system is left
    // playing.
    for (size_t i = 0; i < _heights.size(); ++i)
        if (height > _heights[i]) _snowLevel = static_cast<int>(i);
    for (size_t i = 0; i < _snowLevels.size(); ++i) {
        engine::ParticleSystem* level = _snowLevels[i].Get();
        if (!level) continue;
        const bool chosen = static_cast<int>(i) == _snowLevel;
        if (chosen && !level->isPlaying()) level->Play();
        if (!chosen && level->isPlaying()) level->Stop();
    }
}
