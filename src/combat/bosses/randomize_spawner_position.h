#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"

namespace engine {
class GameObject;
}

// Keeps a spawner somewhere near the players: every frame it moves the spawner to a random point
// within a radius of a randomly picked player, at a fixed height above him.
class RandomizeSpawnerPosition : public engine::Component {
public:
    // ---- Authoring --------------------------------------------------------------------------------
    engine::Vector3 _centerPoint{0, 0, 0};     // only its height is used: added to the player's
    engine::Ref<engine::GameObject> _spawner;  // what is moved
    float _radius = 0;                         // metres, on the ground plane

private:
    void Update() override;
};
