#pragma once

// The strong form's lifting as shipped: its hands, lift sphere, chunk spawn point, drop path and the
// chunk torn from the ground. Nothing is animated here, so the hands are fixed points in front of
// the chest.

class Actor_HeavyPickUp;
namespace engine {
class GameObject;
}

namespace veyran::content {

inline constexpr const char* kGroundChunkTemplate = "BrawnoxGroundChunk";

// Builds the behaviour on `object` (a child of the form's root) with its authored points beneath it.
Actor_HeavyPickUp* BuildHeavyPickUp(engine::GameObject& object);

}  // namespace veyran::content
