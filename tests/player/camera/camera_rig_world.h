#pragma once

// Player actors with a camera rig, as the player template builds them (actor, player, conversation,
// rumble and rig on the player's object; a camera holder with the game camera and the far-world
// pass, the far-world camera under it; a cast origin, a yaw rotator and a region agent), and walls
// on "Ground" for the obstacle casts.

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "player/camera/actor_camera2.h"
#include "player/camera/lod_effect.h"
#include "progression/platform/actor_rumple.h"
#include "story/conversations/actor_conversation.h"
#include "support/runtime_fixture.h"
#include "world/streaming/region_agent.h"

namespace camera_test {

using engine::Quaternion;
using engine::Vector3;

struct PlayerRig {
    engine::GameObject* object = nullptr;
    Actor* actor = nullptr;
    Actor_Player* player = nullptr;
    Actor_Conversation* conversation = nullptr;
    Actor_Camera2* rig = nullptr;
    engine::GameObject* holder = nullptr;
    engine::Camera* gameCamera = nullptr;
    engine::Camera* lodCamera = nullptr;
    LODEffect* lod = nullptr;
    engine::GameObject* castOrigin = nullptr;
    engine::GameObject* yaw = nullptr;
    engine::GameObject* regionAgent = nullptr;
    Corvo::OpenWorld::RegionLoading::RegionAgent* regionAgentBehaviour = nullptr;  // on regionAgent
};

class CameraRigWorld : public veyran::testing::RuntimeTest {
protected:
    static constexpr float kCastHeight = 1.5f;

    // A player at `position` whose cast origin is kCastHeight above it. `extra` behaviours (built on
    // the player's object inside the batch) go between the player behaviour and the rig.
    PlayerRig MakePlayer(const std::string& name, const Vector3& position = {0, 0, 0}, bool withPlayer = true,
                         const std::function<std::vector<ActorBehaviour*>(engine::GameObject&)>& extra = {}) {
        PlayerRig p;
        p.object = engine::GameObject::Create(name);
        p.object->transform().SetPosition(position);
        engine::CreationBatch batch(world());
        p.actor = p.object->AddComponent<Actor>();
        std::vector<ActorBehaviour*> behaviours;
        if (withPlayer) behaviours.push_back(p.player = p.object->AddComponent<Actor_Player>());
        behaviours.push_back(p.conversation = p.object->AddComponent<Actor_Conversation>());
        behaviours.push_back(p.object->AddComponent<Actor_Rumple>());
        if (extra)
            for (ActorBehaviour* b : extra(*p.object)) behaviours.push_back(b);
        behaviours.push_back(p.rig = p.object->AddComponent<Actor_Camera2>());
        p.actor->SetActorBehaviours(behaviours);

        p.holder = Child(*p.object, name + " Holder", {0, 2, -5});
        p.gameCamera = p.holder->AddComponent<engine::Camera>();
        p.lod = p.holder->AddComponent<LODEffect>();
        engine::GameObject* far = Child(*p.holder, name + " Far", {0, 0, 0});
        p.lodCamera = far->AddComponent<engine::Camera>();
        p.lod->SetCameras(p.gameCamera, p.lodCamera);
        p.lod->SetMaterials(Material("SP"), Material("MP1"), Material("MP2"));
        p.castOrigin = Child(*p.object, name + " Cast", {0, kCastHeight, 0});
        p.yaw = Child(*p.object, name + " Yaw", {0, 0, 0});
        p.regionAgent = Child(*p.object, name + " Region Agent", {0, 0, 0});
        p.regionAgent->SetActive(false);
        p.regionAgentBehaviour = p.regionAgent->AddComponent<Corvo::OpenWorld::RegionLoading::RegionAgent>();

        p.rig->SetCameraHolder(p.holder);
        p.rig->SetGameCamera(p.gameCamera);
        p.rig->SetLodCamera(p.lodCamera);
        p.rig->SetLodEffect(p.lod);
        p.rig->SetRaycastSource(p.castOrigin);
        p.rig->SetYawRotator(p.yaw);
        p.rig->SetRegionAgent(p.regionAgentBehaviour);
        return p;
    }

    // A box on "Ground" (or another layer) centred at `centre`.
    engine::GameObject* Wall(const Vector3& centre, const Vector3& size, const char* layer = "Ground") {
        engine::GameObject* wall = engine::GameObject::Create("Wall");
        wall->SetLayer(engine::LayerMask::NameToLayer(layer));
        wall->transform().SetPosition(centre);
        wall->AddComponent<engine::BoxCollider>()->SetSize(size);
        return wall;
    }

    engine::Material* Material(const char* name) { return engine::Assets::Create<engine::Material>(name); }

private:
    static engine::GameObject* Child(engine::GameObject& parent, const std::string& name,
                                     const Vector3& local) {
        engine::GameObject* child = engine::GameObject::Create(name);
        child->transform().SetParent(&parent.transform(), false);
        child->transform().SetLocalPosition(local);
        return child;
    }
};

inline void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The same rotation, whichever sign the quaternion has.
inline void ExpectSameRotation(const Quaternion& actual, const Quaternion& expected,
                               float tolerance = 1e-4f) {
    EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1.0f, tolerance);
}

}  // namespace camera_test
