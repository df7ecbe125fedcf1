/*
 * Adds velocity times frame time each frame: motion (2, 0, 0) over 0.5 seconds moves 1 unit.
 */
#include "foundation/utility/move.h"

#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"

void Move::Update() {
    engine::Vector3 step = _motion * engine::Time::deltaTime();
    if (_space == engine::Space::Self) step = transform().rotation() * step;
    transform().SetPosition(transform().position() + step);
}
