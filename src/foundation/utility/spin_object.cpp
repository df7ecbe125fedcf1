/*
 * Update scales both rates by the frame's game time and applies them in turn; a missing object is
 * skipped.
 */
#include "foundation/utility/spin_object.h"

#include "engine/runtime/time.h"

namespace Corvo::Common::Utility {

void SpinObject::Update() {
    engine::GameObject* object = obj.Get();
    if (!object) return;
    float delta = engine::Time::deltaTime();
    object->transform().Rotate(worldSpin * delta, true);
    object->transform().Rotate(selfSpin * delta, false);
}

}  // namespace Corvo::Common::Utility
