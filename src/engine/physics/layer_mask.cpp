/*
 * Answers layer lookups by forwarding to the layer table of the current runtime's PhysicsWorld, so
 * each result reflects that table at the moment of the call.
 */
#include "engine/physics/layer_mask.h"

#include "engine/core/log.h"
#include "engine/physics/detail/physics_world.h"

namespace engine {

int LayerMask::NameToLayer(std::string_view name) {
    return Runtime::Current().Get<PhysicsWorld>().layers().NameToLayer(name);
}

std::string LayerMask::LayerToName(int layer) {
    return Runtime::Current().Get<PhysicsWorld>().layers().LayerToName(layer);
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    const PhysicsLayers& layers = Runtime::Current().Get<PhysicsWorld>().layers();
    uint32_t mask = 0;
    for (std::string_view name : names) {
        int layer = layers.NameToLayer(name);
        // A negative index has no bit, so it must not reach Bit. Names on layers 3 and 5 give 8 |
        // 32 = 40.
        if (layer < 0)
            Log::Error("LayerMask.GetMask: no layer is named \"{}\"; it is left out of the mask.", name);
        else
            mask |= PhysicsLayers::Bit(layer);
    }
    return static_cast<int>(mask);
}

}  // namespace engine
