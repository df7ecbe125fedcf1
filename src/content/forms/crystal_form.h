#pragma once

// The crystal form's abilities as shipped: the bridge with its piece templates, the wall with its
// rising crystals, and the crystal stream. Nothing is animated or drawn here, so the crystals are
// plain boxes.

class Actor_CrystalBridge;
class Actor_CrystalShield;
class Actor_CrystalShoot;
namespace engine {
class GameObject;
class Prefab;
}  // namespace engine

namespace veyran::content {

inline constexpr const char* kCrystalBridgeTemplate = "GlasshornBridge";
inline constexpr const char* kCrystalBridgePieceTemplate = "GlasshornBridgePiece";
inline constexpr const char* kCrystalWallTemplate = "GlasshornWall";
inline constexpr const char* kCrystalEncasingTemplate = "CrystalEncasing";
inline constexpr float kCrystalBridgeSpeed = 8;   // m/s
inline constexpr float kCrystalWallLifetime = 5;  // seconds of integrity

// Each builds its behaviour on `object` (a child of the form's root) with its authored parts.
Actor_CrystalBridge* BuildCrystalBridge(engine::GameObject& object);
Actor_CrystalShield* BuildCrystalShield(engine::GameObject& object);
Actor_CrystalShoot* BuildCrystalShoot(engine::GameObject& object);

// The shipped bridge, which lays the shipped pieces.
const engine::Prefab* CrystalBridgeTemplate();
// The crystal that wraps an encased object: a box growing to full size in a quarter of its life.
const engine::Prefab* CrystalEncasingTemplate();

}  // namespace veyran::content
