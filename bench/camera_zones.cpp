// A frame of a player's camera inside two overlapping camera zones, against the same arithmetic
// and queries done bare.
//
//   BM_ZoneFrame: one player standing where a pivot zone and a reverse-pivot zone overlap, both
//                 entered and faded in. One frame's work for him: his trigger detector's overlap
//                 (both volumes stay), each zone's fixed step (the eased pose of its request) and his
//                 rig's fixed step (the blend of his free-roam request and the two zone shots, the
//                 pose written to the holder, the yaw rotator turned).
//   BM_BareZoneFrame: the floor: the same box overlap on "Trigger", the same pivot and reverse-pivot
//                 pose arithmetic and easing, and the same three-request blend over plain values,
//                 with the result written to memory.
// The ratio that counts: BM_ZoneFrame / BM_BareZoneFrame (items are frames in both).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "foundation/gameevents/actor_trigger_objects.h"
#include "foundation/utility/extension_functions.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "player/camera/actor_camera2.h"
#include "player/camera/camera_source.h"
#include "player/camera/camera_zone_pivot.h"
#include "player/camera/camera_zone_reverse_pivot.h"
#include "player/camera/trigger_object_camera_zone.h"

namespace {

using Corvo::Common::Utility::ExtensionFunctions;
using engine::Quaternion;
using engine::Vector3;

constexpr float kFrame = 0.02f;
const Vector3 kFeet{0.5f, 0, 10};
const Vector3 kPivot{0, 0, 30};
const Vector3 kReverseCamera{-6, 5, 4};
const Vector3 kReverseEuler{25, 0, 0};
const Vector3 kBoxSize{1, 2, 1};

// The zones' fixed step is the engine's call; the bench makes it callable.
class BenchPivot : public CameraZone_Pivot {
public:
    using CameraZone_Pivot::FixedUpdate;
};
class BenchReversePivot : public CameraZone_ReversePivot {
public:
    using CameraZone_ReversePivot::FixedUpdate;
};

engine::GameObject* Volume(const Vector3& centre) {
    engine::GameObject* object = engine::GameObject::Create("Zone");
    object->SetLayer(engine::LayerMask::NameToLayer("Trigger"));
    object->transform().SetPosition(centre);
    auto* box = object->AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize({6, 3, 6});
    return object;
}

template <class Zone>
Zone* AddZone(engine::GameObject& object) {
    auto* zone = object.AddComponent<Zone>();
    zone->_transitionLength = 0.5f;
    object.AddComponent<TriggerObject_CameraZone>()->_cameraZone = zone;
    return zone;
}

struct Field {
    Field() : runtime(std::make_unique<engine::Runtime>()) {
        engine::GameObject* pivotMark = engine::GameObject::Create("Pivot");
        pivotMark->transform().SetPosition(kPivot);
        engine::GameObject* cameraMark = engine::GameObject::Create("Camera");
        cameraMark->transform().SetPosition(kReverseCamera);
        cameraMark->transform().SetRotation(engine::math::Euler(kReverseEuler));
        pivot = AddZone<BenchPivot>(*Volume({0, 1.5f, 8}));
        pivot->_pivot = pivotMark;
        reverse = AddZone<BenchReversePivot>(*Volume({0, 1.5f, 12}));
        reverse->_cameraPosition = cameraMark;

        SpawnPlayer();
        runtime->StepFrames(60, kFrame);  // in both zones, fades ended, buffers at working size
    }

    // In one batch, so the player's parts wake together when it ends.
    void SpawnPlayer() {
        engine::GameObject* object = engine::GameObject::Create("Player");
        object->transform().SetPosition(kFeet);
        engine::CreationBatch batch(runtime->world());
        auto* actor = object->AddComponent<Actor>();
        auto* player = object->AddComponent<Actor_Player>();
        engine::GameObject* boxObject = engine::GameObject::Create("Trigger Box");
        boxObject->transform().SetParent(&object->transform(), false);
        auto* box = boxObject->AddComponent<engine::BoxCollider>();
        box->SetIsTrigger(true);
        box->SetSize(kBoxSize);
        box->SetCenter({0, 1, 0});
        detector = object->AddComponent<Actor_TriggerObjects>();
        detector->SetBoxCollider(box);
        rig = object->AddComponent<Actor_Camera2>();
        actor->SetActorBehaviours({player, detector, rig});
        engine::GameObject* holder = engine::GameObject::Create("Holder");
        rig->SetCameraHolder(holder);
        rig->SetGameCamera(holder->AddComponent<engine::Camera>());
        engine::GameObject* cast = engine::GameObject::Create("Cast");
        cast->transform().SetParent(&object->transform(), false);
        cast->transform().SetLocalPosition({0, 1.5f, 0});
        rig->SetRaycastSource(cast);
        rig->SetYawRotator(engine::GameObject::Create("Yaw"));
        freeRoam = CameraSource::Create(CameraPriorityLevel::FreeRoam, kFeet + Vector3(0, 2, -5),
                                        engine::math::Identity(), 60, 1, false, "FreeRoam");
        rig->AddCameraSource(freeRoam);
    }

    std::unique_ptr<engine::Runtime> runtime;
    BenchPivot* pivot = nullptr;
    BenchReversePivot* reverse = nullptr;
    Actor_TriggerObjects* detector = nullptr;
    Actor_Camera2* rig = nullptr;
    std::shared_ptr<CameraSource> freeRoam;
};

void BM_ZoneFrame(benchmark::State& state) {
    Field field;
    if (field.rig->cameraSources().size() != 3) state.SkipWithError("the player is not inside both zones");
    for (auto _ : state) {
        field.detector->UpdateBehaviour();
        field.pivot->FixedUpdate();
        field.reverse->FixedUpdate();
        field.rig->FixedUpdateBehaviour();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

struct Pose {
    Vector3 position;
    Quaternion rotation;
    float fov;
    float weight;
};

void BM_BareZoneFrame(benchmark::State& state) {
    Field field;  // the same world, for the same overlap query
    const float ease = std::clamp(engine::Time::fixedDeltaTime() * 10, 0.0f, 1.0f);
    const int mask = engine::LayerMask::GetMask("Trigger");
    std::vector<engine::Collider*> colliders;
    colliders.reserve(16);
    // Highest first, as the rig holds them: the newer zone, the older zone, free roam.
    std::array<Pose, 3> poses{{{kReverseCamera, engine::math::Identity(), 60, 1},
                               {kFeet, engine::math::Identity(), 60, 1},
                               {kFeet + Vector3(0, 2, -5), engine::math::Identity(), 60, 1}}};
    Pose out{};
    for (auto _ : state) {
        engine::Physics::OverlapBox(kFeet + Vector3(0, 1, 0), kBoxSize * 0.45f, colliders,
                                    engine::math::Identity(), mask, engine::QueryTriggerInteraction::Collide);
        benchmark::DoNotOptimize(colliders.data());

        // The pivot zone's shot.
        Vector3 at2 = kFeet;
        benchmark::DoNotOptimize(at2);
        const engine::Vector2 d = ExtensionFunctions::XZ(at2) - ExtensionFunctions::XZ(kPivot);
        const float length = glm::length(d);
        const engine::Vector2 n = length > 1e-5f ? d / length : engine::Vector2(0, 0);
        Pose& pivot = poses[1];
        pivot.rotation = engine::math::Slerp(
            pivot.rotation, engine::math::Euler(20, ExtensionFunctions::AngleInDegrees(d) + 180, 0), ease);
        pivot.position += (Vector3(at2.x + n.x * 6, at2.y + 3, at2.z + n.y * 6) - pivot.position) * ease;

        // The reverse-pivot zone's shot.
        Pose& reverse = poses[0];
        reverse.position = kReverseCamera;
        const float pitch = engine::math::EulerAngles(engine::math::Euler(kReverseEuler)).x;
        const float yaw = ExtensionFunctions::AngleInDegrees(ExtensionFunctions::XZ(at2) -
                                                             ExtensionFunctions::XZ(kReverseCamera));
        reverse.rotation = engine::math::Slerp(reverse.rotation, engine::math::Euler(pitch, yaw, 0), ease);

        // The blend from the lowest up.
        Vector3 position = poses[2].position;
        Quaternion rotation = poses[2].rotation;
        float fov = poses[2].fov;
        for (int i = 1; i >= 0; --i) {
            const float w = engine::math::Clamp01(poses[i].weight);
            position += (poses[i].position - position) * w;
            rotation = engine::math::Slerp(rotation, poses[i].rotation, w);
            fov += (poses[i].fov - fov) * w;
        }
        out = {position, rotation, fov, 1};
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_ZoneFrame);
BENCHMARK(BM_BareZoneFrame);
BENCHMARK_MAIN();
