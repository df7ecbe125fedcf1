#pragma once

class Actor;
namespace engine {
class Component;
class Transform;
}  // namespace engine

// The transform a part of a character measures by: its actor's, or the part's own while it has no
// actor (a behaviour before the actor first assigns its references, a hitbox root never given one).
// Declared apart from ActorBehaviour so that a part needs no more than this to ask.
engine::Transform& ActorOrOwnTransform(const Actor* actor, const engine::Component& self);
