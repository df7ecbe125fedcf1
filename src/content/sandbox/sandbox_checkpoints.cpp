/*
 * Lays a checkpoint and a death box across the road as trigger volumes under one course object,
 * and logs what happens on them. A checkpoint set on the same object gathers both volumes when it
 * wakes and runs the respawns. The report then listens to the set and to its death boxes. That
 * fixes the build order: volumes first, then the set, then the report.
 */
#include "content/sandbox/sandbox_checkpoints.h"

#include <string>

#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "player/actor/actor.h"
#include "player/actor/trigger_object_death_box.h"
#include "story/missions/check_point_set.h"
#include "story/missions/trigger_object_check_point.h"

namespace veyran::content {
namespace {

constexpr float kRoadWidth = 12;  // metres: the volumes span it
constexpr float kDepth = 1;       // metres along the road

// Makes a trigger box under the course and puts a component of type T on it. The box reaches from
// y 0 to 2 and x -6 to 6, and half a metre either side of z, so nobody on the road can walk round
// it.
template <class T>
T* Volume(engine::GameObject& set, const std::string& name, float z) {
    engine::GameObject* volume = engine::GameObject::Create(name);
    volume->SetLayer(engine::LayerMask::NameToLayer("Trigger"));
    volume->transform().SetParent(&set.transform(), false);
    volume->transform().SetPosition({0, 1, z});
    auto* box = volume->AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize({kRoadWidth, 2, kDepth});
    return volume->AddComponent<T>();
}

// Reports what the course does: the checkpoint recorded and each respawn at it.
class SandboxCourseReport : public engine::Component {
    // Subscribing waits until Start because the death boxes come from the set's own list, which is
    // filled when the set wakes. With no set on the object, nothing is subscribed and the course
    // stays silent.
    void Start() override {
        set_ = gameObject().GetComponent<CheckPointSet>();
        if (CheckPointSet* set = set_.Get()) {
            set->checkPointEvent().AddListener(this, &SandboxCourseReport::Reached);
            set->respawnEvent().AddListener(this, &SandboxCourseReport::Respawned);
            for (const engine::Ref<TriggerObject_DeathBox>& box : set->respawns())
                if (TriggerObject_DeathBox* live = box.Get())
                    live->triggerEvent().AddListener(this, &SandboxCourseReport::Caught);
        }
    }
    // Reads the actor from the box, since the event passes the box alone.
    void Caught(TriggerObject* box) {
        const Actor* actor = box ? box->lastActor() : nullptr;
        if (actor)
            engine::Log::Message("{} runs into the death box \"{}\"", actor->gameObject().name(),
                                 box->gameObject().name());
    }
    void Reached() {
        const CheckPointSet* set = set_.Get();
        const TriggerObject_CheckPoint* checkpoint = set ? set->currentCheckpoint() : nullptr;
        if (checkpoint) engine::Log::Message("Checkpoint \"{}\" reached", checkpoint->gameObject().name());
    }
    // Names the checkpoint the set holds when the event arrives; if none has been recorded,
    // nothing is logged.
    void Respawned() {
        const CheckPointSet* set = set_.Get();
        const TriggerObject_CheckPoint* checkpoint = set ? set->currentCheckpoint() : nullptr;
        if (checkpoint)
            engine::Log::Message("Respawned at checkpoint \"{}\"", checkpoint->gameObject().name());
    }

    engine::Ref<CheckPointSet> set_;
};

}  // namespace

void BuildSandboxCheckpoints(float checkpointZ, float deathBoxZ) {
    engine::CreationBatch batch;
    engine::GameObject* course = engine::GameObject::Create("Checkpoint course");
    Volume<TriggerObject_CheckPoint>(*course, "Road checkpoint", checkpointZ);
    Volume<TriggerObject_DeathBox>(*course, "Rockfall", deathBoxZ);
    // After the volumes: the set gathers them as it wakes.
    course->AddComponent<CheckPointSet>();
    course->AddComponent<SandboxCourseReport>();
}

}  // namespace veyran::content
