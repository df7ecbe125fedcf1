/*
 * Places a spawner anew each frame around a player drawn at random, so it jumps from spot to spot
 * instead of drifting.
 */
#include "combat/bosses/randomize_spawner_position.h"

#include <vector>

#include "engine/core/random.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "foundation/utility/extension_functions.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"

void RandomizeSpawnerPosition::Update() {
    engine::Vector3 base{0, 0, 0};
    const std::vector<engine::Ref<Actor>>& players = Actor_Player::players();
    // No player, or a picked entry whose player has gone, centres on the world origin.
    if (!players.empty())
        if (const Actor* player = Corvo::Common::Utility::ExtensionFunctions::Random(players).Get())
            base = player->transform().position();
    // The circle's y becomes the offset along z. With a radius of 10, a draw of (0.5, -0.2) puts
    // the spawner 5 along x and -2 along z from the player.
    const engine::Vector2 p = engine::Random::InsideUnitCircle();
    if (engine::GameObject* spawner = _spawner.Get())
        spawner->transform().SetPosition(
            {base.x + p.x * _radius, base.y + _centerPoint.y, base.z + p.y * _radius});
}
