/*
 * Marks the spot slammed, then destroys its object if one is set.
 */
#include "forms/ability_objects/ground_slammable.h"

#include "engine/runtime/runtime.h"

void GroundSlammable::Slam() {
    _slammed = true;
    if (engine::GameObject* object = _destroyObject.Get()) engine::Destroy(object);
}
