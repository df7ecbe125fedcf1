#include "foundation/gameevents/actor_trigger_objects.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/core/log.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "foundation/gameevents/trigger_object.h"
#include "presentation/animation/actor_animation.h"

namespace {

bool Contains(const std::vector<engine::Ref<TriggerObject>>& set, const TriggerObject* volume) {
    return std::any_of(set.begin(), set.end(),
                       [volume](const engine::Ref<TriggerObject>& entry) { return entry.Get() == volume; });
}

}  // namespace

bool Actor_TriggerObjects::IsInside(const TriggerObject* volume) const {
    return volume && Contains(currentObjects_, volume);
}

void Actor_TriggerObjects::InitializeBehaviour(Actor* newActor) {
    ActorBehaviour::InitializeBehaviour(newActor);
    if (!_boxCollider)
        engine::Log::Error(
            "Actor_TriggerObjects on \"{}\" has no detection box; the actor sets off no trigger volumes. "
            "Give the detector a box collider on a child of the actor.",
            gameObject().name());
    // Typical sets are a handful of volumes; the scratch grows past this only in crowded places.
    _colliders.reserve(16);
    _volumesOnCollider.reserve(4);
    _overlappedObjects.reserve(16);
    currentObjects_.reserve(16);
}

void Actor_TriggerObjects::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    _animation = GetBehaviour<Actor_Animation>();
}

void Actor_TriggerObjects::UpdateBehaviour() {
    ActorBehaviour::UpdateBehaviour();
    Actor* self = actor();
    _overlappedObjects.clear();
    Overlap();

    for (size_t i = 0; i < _colliders.size(); ++i) {
        _volumesOnCollider.clear();
        _colliders[i]->gameObject().GetComponents<TriggerObject>(_volumesOnCollider);
        for (TriggerObject* volume : _volumesOnCollider) {
            if (!Contains(_overlappedObjects, volume)) _overlappedObjects.emplace_back(volume);
            // Twice in a frame when two of its colliders overlap; the volume refuses the second.
            if (!Contains(currentObjects_, volume)) volume->Trigger(self);
        }
    }

    for (const engine::Ref<TriggerObject>& entry : currentObjects_) {
        TriggerObject* volume = entry.Get();
        if (!volume) continue;  // destroyed since the last update
        if (Contains(_overlappedObjects, volume))
            volume->UpdateInTrigger(self);
        else
            volume->ResetTrigger(self);
    }

    // A volume destroyed by an entry or a stay this frame is dropped now rather than next frame.
    currentObjects_.clear();
    for (const engine::Ref<TriggerObject>& entry : _overlappedObjects)
        if (entry) currentObjects_.push_back(entry);
}

void Actor_TriggerObjects::Overlap() {
    _colliders.clear();
    engine::BoxCollider* box = _boxCollider.Get();
    if (!box) return;
    const engine::Transform& frame = box->transform();
    const engine::Vector3 centre = frame.TransformPoint(box->center());
    const engine::Vector3 halfExtents = box->size() * kHalfExtentFactor;  // unscaled on purpose
    engine::Physics::OverlapBox(centre, halfExtents, _colliders, frame.rotation(),
                                engine::LayerMask::GetMask("Trigger"),
                                engine::QueryTriggerInteraction::Collide);
}

void Actor_TriggerObjects::FixedUpdateBehaviour() {
    ActorBehaviour::FixedUpdateBehaviour();
    engine::BoxCollider* box = _boxCollider.Get();
    const Actor_Animation* animation = _animation.Get();
    const engine::Animator* animator = animation ? animation->animator() : nullptr;
    if (!box || !animator) return;
    engine::Transform& boxTransform = box->transform();
    if (boxTransform.parent()) {
        boxTransform.SetParent(nullptr);
        _boxDetached = true;
    }
    const engine::Transform& model = animator->transform();
    boxTransform.SetPositionAndRotation(model.position(), model.rotation());
}

void Actor_TriggerObjects::TerminateBehaviour() {
    ActorBehaviour::TerminateBehaviour();
    // A detector taken off its actor may be given back (a form switch moves behaviours in and out):
    // its box stays until the detector itself goes. Volumes it was in are left as they are.
}

void Actor_TriggerObjects::OnDestroy() {
    engine::BoxCollider* box = _boxCollider.Get();
    if (!box) return;
    // Once taken out of the actor's hierarchy the box's object would outlive the actor; it goes
    // with the detector as it would have gone with the actor.
    if (_boxDetached && &box->gameObject() != &gameObject())
        engine::Destroy(&box->gameObject());
    else
        engine::Destroy(box);
}
