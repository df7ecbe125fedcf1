#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/physics/box_collider.h"
#include "player/actor/actor_behaviour.h"

class Actor_Animation;
class TriggerObject;
namespace engine {
class Collider;
}

// The trigger-volume detector of an actor. Every frame it overlaps its detection box (slightly
// shrunk) with the physics layer "Trigger" and tells each volume found when this actor enters,
// stays in and leaves it: entry at the first frame of overlap, a stay from the second frame on, a
// leave at the first frame without overlap. At each fixed step the box follows the animated model
// rather than the physics body.
//
// Volumes are held by handle: one destroyed while the actor is inside drops out quietly at the next
// frame (nothing can be told about a leave from an object that is gone).
class Actor_TriggerObjects : public ActorBehaviour {
public:
    static constexpr float kHalfExtentFactor = 0.45f;  // of the box's size; a true box would be 0.5

    // ---- Queries ----------------------------------------------------------------------------------
    // The volumes overlapped at the last frame update; read by behaviours that look for their zones.
    const std::vector<engine::Ref<TriggerObject>>& currentObjects() const { return currentObjects_; }
    bool IsInside(const TriggerObject* volume) const;
    engine::BoxCollider* boxCollider() const { return _boxCollider.Get(); }

    // ---- Lifecycle --------------------------------------------------------------------------------
    void InitializeBehaviour(Actor* newActor) override;    // reports a missing detection box
    void AssignActorReferences(Actor* newActor) override;  // the animation behaviour
    void UpdateBehaviour() override;                       // detection
    void FixedUpdateBehaviour() override;                  // the box follows the animated model
    void TerminateBehaviour() override;                    // removed or its actor gone; the box stays

    // ---- Authoring --------------------------------------------------------------------------------
    void SetBoxCollider(engine::BoxCollider* box) { _boxCollider = box; }  // on a child of the actor

private:
    void OnDestroy() override;  // the box goes with the detector
    void Overlap();

    engine::Ref<engine::BoxCollider> _boxCollider;  // authored detection box
    engine::Ref<Actor_Animation> _animation;        // sibling; may be none
    bool _boxDetached = false;                      // the box's object was taken out of the actor's hierarchy
    // Scratch of one update, kept for their storage: overlapped colliders, their volumes, the set.
    std::vector<engine::Collider*> _colliders;
    std::vector<TriggerObject*> _volumesOnCollider;
    std::vector<engine::Ref<TriggerObject>> _overlappedObjects;
    std::vector<engine::Ref<TriggerObject>> currentObjects_;  // each volume once
};
