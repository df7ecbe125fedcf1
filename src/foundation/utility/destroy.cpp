/*
 * Schedules the destruction once; a time set after Start changes nothing.
 */
#include "foundation/utility/destroy.h"

#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"

void Destroy::Start() {
    engine::Destroy(&gameObject(), _time);
}
