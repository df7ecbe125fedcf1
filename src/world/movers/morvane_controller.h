#pragma once

#include <vector>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/runtime/routine.h"
#include "engine/scene/component.h"

namespace engine {
class BoxCollider;
class Collider;
}  // namespace engine
class MorvaneTriggerObject;

// Watches a box volume that travels with the villain: every obstacle spot on its layer that comes
// inside is raised, and remembered so that a reset of the chase can lower all of them again.
class MorvaneController : public engine::Component {
public:
    // ---- Commands ---------------------------------------------------------------------------------
    // Lowers every obstacle raised so far; they stay listed and each rises again once back inside.
    void Reset();

    // ---- Queries ----------------------------------------------------------------------------------
    const std::vector<engine::Ref<MorvaneTriggerObject>>& objectsTriggered() const {
        return _objectsTriggered;
    }

    // ---- Authoring --------------------------------------------------------------------------------
    void SetCollider(engine::BoxCollider* box);
    void SetTriggerLayer(int layerMask) { _morvaneTriggerLayer = layerMask; }

private:
    void Start() override;
    engine::Routine WatchRoutine();

    engine::Ref<engine::BoxCollider> _collider;                        // the watched volume
    int _morvaneTriggerLayer = 0;                                      // mask of the obstacle spots' layers
    std::vector<engine::Ref<MorvaneTriggerObject>> _objectsTriggered;  // each once, in trigger order
    std::vector<engine::Collider*> _found;                             // this frame's overlaps, reused
};
