#pragma once

// An actor carrying the older camera rig with its whole chain (pivot, yaw, pitch and roll rotators,
// holder with the game camera, each the child of the one before), as its template builds it.

#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "player/actor/actor.h"
#include "player/camera/actor_camera.h"

namespace camera_test {

struct LegacyRig {
    engine::GameObject* object = nullptr;
    Actor* actor = nullptr;
    Actor_Camera* rig = nullptr;
    engine::GameObject* pivot = nullptr;
    engine::GameObject* holder = nullptr;
    engine::Camera* camera = nullptr;
};

// `before` are built on the actor's object ahead of the rig, inside the same batch.
inline LegacyRig MakeLegacyRig(engine::World& world, const std::string& name,
                               const std::vector<ActorBehaviour*>& before = {}) {
    LegacyRig r;
    r.object = engine::GameObject::Create(name);
    engine::CreationBatch batch(world);
    r.actor = r.object->AddComponent<Actor>();
    r.rig = r.object->AddComponent<Actor_Camera>();
    std::vector<ActorBehaviour*> behaviours = before;
    behaviours.push_back(r.rig);
    const auto stage = [](engine::GameObject* parent, const std::string& stageName) {
        engine::GameObject* child = engine::GameObject::Create(stageName);
        child->transform().SetParent(&parent->transform(), false);
        return child;
    };
    r.pivot = stage(r.object, name + " Pivot");
    engine::GameObject* yaw = stage(r.pivot, name + " Yaw");
    engine::GameObject* pitch = stage(yaw, name + " Pitch");
    engine::GameObject* roll = stage(pitch, name + " Roll");
    r.holder = stage(roll, name + " Holder");
    r.camera = r.holder->AddComponent<engine::Camera>();
    r.rig->SetChain(r.pivot, yaw, pitch, roll, r.holder, r.camera);
    r.actor->SetActorBehaviours(behaviours);
    return r;
}

}  // namespace camera_test
