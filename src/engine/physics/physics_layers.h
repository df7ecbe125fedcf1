#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// The 32 named layers of one runtime and which pairs of them collide. Layer indices are what
// GameObject::layer holds; masks have bit i set for layer i.
//
// Built-in names: 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI". The
// game's names start at 8: "Ground", "Actor", "Trigger", "FreeRunning", "Hitbox",
// "AlienAbilityDetection", "Overloadable", "Smashable", "EnemyKillZone", "Regions", "GameMenu".
// Every pair of layers collides until told otherwise.
class PhysicsLayers {
public:
    static constexpr int kCount = 32;
    static constexpr int kIgnoreRaycast = 2;

    PhysicsLayers();

    // Names.
    int NameToLayer(std::string_view name) const;         // -1 when no layer has that name
    const std::string& LayerToName(int layer) const;      // "" when unnamed or out of range
    bool SetLayerName(int layer, std::string_view name);  // logs and refuses a bad index or a taken name

    // Collision matrix (symmetric).
    void IgnoreLayerCollision(int a, int b, bool ignore);  // logs and ignores a bad index
    bool GetIgnoreLayerCollision(int a, int b) const;      // false for a bad index
    uint32_t CollisionMask(int layer) const;  // layers that collide with `layer`; 0 for a bad index
    bool LayersCollide(int a, int b) const { return (CollisionMask(a) & Bit(b)) != 0; }

    static bool IsValid(int layer) { return layer >= 0 && layer < kCount; }
    static uint32_t Bit(int layer) { return IsValid(layer) ? (1u << layer) : 0u; }  // 0 for a bad index

private:
    std::array<std::string, kCount> names_;
    std::array<uint32_t, kCount> collides_;  // bit j of entry i: layers i and j collide
};

}  // namespace engine
