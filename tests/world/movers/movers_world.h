#pragma once

// Paths, a walker that sets off trigger volumes, and a bare player, for the movers' tests.

#include <string>
#include <vector>

#include "engine/core/bezier_path.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/scene/game_object.h"
#include "engine/scene/path_component.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "foundation/gameevents/actor_trigger_objects.h"
#include "foundation/gameevents/trigger_object.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "support/runtime_fixture.h"

namespace movers_test {

using engine::Vector3;

class MoversWorld : public veyran::testing::RuntimeTest {
protected:
    // A straight path from the origin along +x of `length` metres (none for 0: a path of no length).
    engine::PathComponent* StraightPath(float length, const std::string& name = "Path") {
        engine::GameObject* object = engine::GameObject::Create(name);
        auto* path = object->AddComponent<engine::PathComponent>();
        path->SetPath(engine::BezierPath::FromVertices({{0, 0, 0}, {length, 0, 0}}));
        return path;
    }

    // A 2 m cube of trigger volume centred on `centre`.
    TriggerObject* Volume(const Vector3& centre) {
        engine::GameObject* object = engine::GameObject::Create("Volume");
        object->SetLayer(engine::LayerMask::NameToLayer("Trigger"));
        object->transform().SetPosition(centre);
        auto* box = object->AddComponent<engine::BoxCollider>();
        box->SetIsTrigger(true);
        box->SetSize({2, 2, 2});
        return object->AddComponent<TriggerObject>();
    }

    // An actor whose detector finds the volumes he stands in; a player when `player` is set.
    engine::GameObject* Walker(const Vector3& at, bool player = false) {
        engine::GameObject* object = engine::GameObject::Create(player ? "Player" : "Walker");
        object->transform().SetPosition(at);
        engine::CreationBatch batch(world());
        engine::GameObject* boxObject = engine::GameObject::Create("Box");
        boxObject->transform().SetParent(&object->transform(), false);
        auto* box = boxObject->AddComponent<engine::BoxCollider>();
        box->SetIsTrigger(true);
        box->SetCenter({0, 1, 0});
        auto* actor = object->AddComponent<Actor>();
        auto* detector = object->AddComponent<Actor_TriggerObjects>();
        detector->SetBoxCollider(box);
        std::vector<ActorBehaviour*> list{detector};
        if (player) list.insert(list.begin(), object->AddComponent<Actor_Player>());
        actor->SetActorBehaviours(list);
        return object;
    }
};

}  // namespace movers_test
