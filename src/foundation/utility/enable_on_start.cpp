/*
 * Activates the referenced object at Start, provided the reference still resolves to one.
 */
#include "foundation/utility/enable_on_start.h"

#include "engine/scene/game_object.h"

void EnableOnStart::Start() {
    if (engine::GameObject* object = _objectToEnable.Get()) object->SetActive(true);
}
