#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/render/particle_system.h"
#include "player/actor/actor_behaviour.h"

// The snowfall around a character, thicker the higher he stands: of the authored levels the last
// whose height he is above plays, and every other is stopped. Below every height no snow falls.
class Actor_Snow : public ActorBehaviour {
public:
    void UpdateBehaviour() override;

    // The playing level's index; -1 when he is below every height.
    int snowLevel() const { return _snowLevel; }

    // ---- Authoring --------------------------------------------------------------------------------
    // One particle system per level, each with the height (metres) he must be above for it. A
    // height without its level, or the reverse, is logged and the extra entries are dropped.
    void SetSnowLevels(std::vector<engine::Ref<engine::ParticleSystem>> levels, std::vector<float> heights);

private:
    std::vector<engine::Ref<engine::ParticleSystem>> _snowLevels;
    std::vector<float> _heights;  // metres, world height of his feet; one per level
    int _snowLevel = -1;
};
