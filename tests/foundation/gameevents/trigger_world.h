#pragma once

// Trigger volumes and actors with a detector, in a small physics world: each volume a trigger box
// on the layer "Trigger", each actor an object with a detection box on a child, moved by setting
// its position between frames.

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "foundation/gameevents/actor_trigger_objects.h"
#include "foundation/gameevents/trigger_object.h"
#include "player/actor/actor.h"
#include "support/runtime_fixture.h"

namespace trigger_test {

using engine::Vector3;

struct Walker {
    engine::GameObject* object = nullptr;
    Actor* actor = nullptr;
    Actor_TriggerObjects* detector = nullptr;
    engine::BoxCollider* box = nullptr;

    void MoveTo(const Vector3& position) const { object->transform().SetPosition(position); }
};

// Counts what a volume is told, and which actor each call was about.
class RecordingVolume : public TriggerObject {
public:
    bool CanTrigger(Actor* actor) override {
        ++canTriggerCalls;
        return TriggerObject::CanTrigger(actor);
    }
    void UpdateInTrigger(Actor* actor) override {
        ++stays;
        lastStay = actor;
    }
    void TriggerAction(Actor* actor) override {
        TriggerObject::TriggerAction(actor);
        fired.push_back(actor);
    }
    void ResetAction(Actor* actor) override {
        TriggerObject::ResetAction(actor);
        resets.push_back(actor);
    }

    int canTriggerCalls = 0;
    int stays = 0;
    Actor* lastStay = nullptr;
    std::vector<Actor*> fired;
    std::vector<Actor*> resets;
};

class TriggerWorld : public veyran::testing::RuntimeTest {
protected:
    static int Layer(const char* name) { return engine::LayerMask::NameToLayer(name); }

    // A trigger box of `size` centred on `centre`, carrying a volume component of type T.
    template <class T = RecordingVolume>
    T* Volume(const Vector3& centre, const Vector3& size = {2, 2, 2}, const std::string& name = "Volume") {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->SetLayer(Layer("Trigger"));
        object->transform().SetPosition(centre);
        auto* box = object->AddComponent<engine::BoxCollider>();
        box->SetIsTrigger(true);
        box->SetSize(size);
        return object->AddComponent<T>();
    }

    // An actor at `position` whose detection box (size `boxSize`) sits on a child object, centred
    // one metre up. `extra` adds behaviours to the actor's list after the detector.
    Walker MakeWalker(
        const Vector3& position,
        const std::function<void(engine::GameObject&, std::vector<ActorBehaviour*>&)>& extra = {},
        const Vector3& boxSize = {1, 2, 1}, const std::string& name = "Walker") {
        Walker w;
        w.object = engine::GameObject::Create(name);
        w.object->SetLayer(Layer("Actor"));
        w.object->transform().SetPosition(position);
        engine::CreationBatch batch(world());
        engine::GameObject* boxObject = engine::GameObject::Create(name + " Trigger Box");
        boxObject->transform().SetParent(&w.object->transform(), false);
        w.box = boxObject->AddComponent<engine::BoxCollider>();
        w.box->SetIsTrigger(true);
        w.box->SetSize(boxSize);
        w.box->SetCenter({0, 1, 0});
        w.actor = w.object->AddComponent<Actor>();
        w.detector = w.object->AddComponent<Actor_TriggerObjects>();
        w.detector->SetBoxCollider(w.box);
        std::vector<ActorBehaviour*> list{w.detector};
        if (extra) extra(*w.object, list);
        w.actor->SetActorBehaviours(list);
        return w;
    }
};

}  // namespace trigger_test
