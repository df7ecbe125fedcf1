/*
 * Keeps a name and a 32-bit collision mask for each of 32 layers. Lookups check the index first
 * and answer a bad one with a neutral value, while setters log it and change nothing. The matrix
 * stays symmetric because each change is written to the masks of both layers.
 */
#include "engine/physics/physics_layers.h"

#include "engine/core/log.h"

namespace engine {

namespace {
// LayerToName returns a reference, so the empty answer needs an object that outlives the call.
const std::string kNoName;
}

PhysicsLayers::PhysicsLayers() {
    names_[0] = "Default";
    names_[1] = "TransparentFX";
    names_[2] = "Ignore Raycast";
    names_[4] = "Water";
    names_[5] = "UI";
    const char* game[] = {
        "Ground",       "Actor",     "Trigger",       "FreeRunning", "Hitbox",  "AlienAbilityDetection",
        "Overloadable", "Smashable", "EnemyKillZone", "Regions",     "GameMenu"};
    // The eleven names fill layers 8 to 18; 3, 6, 7 and 19 to 31 stay unnamed.
    int index = 8;
    for (const char* name : game) names_[index++] = name;
    collides_.fill(~0u);
}

int PhysicsLayers::NameToLayer(std::string_view name) const {
    // Without this an empty name would match the first unnamed layer.
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i)
        if (names_[i] == name) return i;
    return -1;
}

const std::string& PhysicsLayers::LayerToName(int layer) const {
    return IsValid(layer) ? names_[layer] : kNoName;
}

bool PhysicsLayers::SetLayerName(int layer, std::string_view name) {
    if (!IsValid(layer)) {
        Log::Error("Layer {} cannot be named \"{}\": layers are 0 to 31; no layer is renamed.", layer, name);
        return false;
    }
    // An empty name gives -1 here, so several layers may be unnamed.
    int existing = NameToLayer(name);
    if (existing >= 0 && existing != layer) {
        Log::Error(
            "Layer {} cannot be named \"{}\": layer {} already has that name; layer {} keeps its name.",
            layer, name, existing, layer);
        return false;
    }
    names_[layer] = std::string(name);
    return true;
}

void PhysicsLayers::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!IsValid(a) || !IsValid(b)) {
        Log::Error(
            "IgnoreLayerCollision was given layers {} and {}; layers are 0 to 31, so the collision matrix is "
            "unchanged.",
            a, b);
        return;
    }
    // Ignoring 8 with 9 clears bit 9 of entry 8 and bit 8 of entry 9.
    if (ignore) {
        collides_[a] &= ~Bit(b);
        collides_[b] &= ~Bit(a);
    } else {
        collides_[a] |= Bit(b);
        collides_[b] |= Bit(a);
    }
}

bool PhysicsLayers::GetIgnoreLayerCollision(int a, int b) const {
    if (!IsValid(a) || !IsValid(b)) return false;
    return (collides_[a] & Bit(b)) == 0;
}

uint32_t PhysicsLayers::CollisionMask(int layer) const {
    return IsValid(layer) ? collides_[layer] : 0u;
}

}  // namespace engine
