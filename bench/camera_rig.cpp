// The camera rig's fixed step, against the bare blend arithmetic it wraps.
//
//   BM_RigFixedStep:         Actor_Camera2::FixedUpdateBehaviour of 2 players, each holding 12 camera
//                            requests over the priority levels (none blocking): the walk from the lowest
//                            request up, the pose written to the holder, the field of view and the
//                            yaw rotator.
//   BM_RigFixedStepBlocking: the same with every request blocking, against a wall behind the players:
//                            one sphere cast per request per step on top.
//   BM_BareBlend:            the floor: the same 2 x 12 lerps of position and field of view and slerps
//                            of rotation over plain arrays, with the result written to memory.
// The ratio that counts: BM_RigFixedStep / BM_BareBlend (items are rig steps in all three).
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/render/camera.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "player/camera/actor_camera2.h"
#include "player/camera/camera_source.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

constexpr int kPlayers = 2;
constexpr int kRequests = 12;
constexpr float kFrame = 0.02f;

struct Player {
    Actor_Camera2* rig = nullptr;
    std::vector<std::shared_ptr<CameraSource>> requests;
};

// One runtime with two player rigs, each holding kRequests requests, and a wall behind them.
struct Field {
    explicit Field(bool blocking) : runtime(std::make_unique<engine::Runtime>()) {
        engine::GameObject* wall = engine::GameObject::Create("Wall");
        wall->SetLayer(engine::LayerMask::NameToLayer("Ground"));
        wall->transform().SetPosition({0, 1.5f, -3});
        wall->AddComponent<engine::BoxCollider>()->SetSize({40, 6, 0.2f});
        for (int i = 0; i < kPlayers; ++i) Spawn(players[i], Vector3(i * 4.0f, 0, 0), blocking);
        runtime->StepFrames(5, kFrame);  // woken, cast buffers at working size
    }

    void Spawn(Player& player, const Vector3& feet, bool blocking) {
        engine::GameObject* object = engine::GameObject::Create("Player");
        object->transform().SetPosition(feet);
        engine::CreationBatch batch(runtime->world());
        auto* actor = object->AddComponent<Actor>();
        auto* playerBehaviour = object->AddComponent<Actor_Player>();
        player.rig = object->AddComponent<Actor_Camera2>();
        actor->SetActorBehaviours({playerBehaviour, player.rig});
        engine::GameObject* holder = engine::GameObject::Create("Holder");
        auto* camera = holder->AddComponent<engine::Camera>();
        engine::GameObject* cast = engine::GameObject::Create("Cast");
        cast->transform().SetParent(&object->transform(), false);
        cast->transform().SetLocalPosition({0, 1.5f, 0});
        engine::GameObject* yaw = engine::GameObject::Create("Yaw");
        player.rig->SetCameraHolder(holder);
        player.rig->SetGameCamera(camera);
        player.rig->SetRaycastSource(cast);
        player.rig->SetYawRotator(yaw);
        for (int i = 0; i < kRequests; ++i) {
            const auto level = static_cast<CameraPriorityLevel>(i % 11);
            player.requests.push_back(
                CameraSource::Create(level, feet + Vector3(0.3f * i, 1.5f + 0.1f * i, -5),
                                     engine::math::Euler(5.0f * i, 10.0f * i, 0), 60 - i,
                                     static_cast<float>(i) / kRequests, blocking, "Bench"));
            player.rig->AddCameraSource(player.requests.back());
        }
    }

    std::unique_ptr<engine::Runtime> runtime;
    std::array<Player, kPlayers> players;
};

void RigSteps(benchmark::State& state, bool blocking) {
    Field field(blocking);
    for (auto _ : state) {
        for (Player& player : field.players) player.rig->FixedUpdateBehaviour();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPlayers);
}

void BM_RigFixedStep(benchmark::State& state) {
    RigSteps(state, false);
}
void BM_RigFixedStepBlocking(benchmark::State& state) {
    RigSteps(state, true);
}

struct Pose {
    Vector3 position;
    Quaternion rotation;
    float fov;
    float weight;
};

void BM_BareBlend(benchmark::State& state) {
    std::array<std::array<Pose, kRequests>, kPlayers> sets{};
    for (int p = 0; p < kPlayers; ++p)
        for (int i = 0; i < kRequests; ++i)
            sets[p][i] = {Vector3(0.3f * i + 4.0f * p, 1.5f + 0.1f * i, -5),
                          engine::math::Euler(5.0f * i, 10.0f * i, 0), 60.0f - i,
                          static_cast<float>(i) / kRequests};
    std::array<Pose, kPlayers> out{};
    for (auto _ : state) {
        for (int p = 0; p < kPlayers; ++p) {
            const auto& set = sets[p];
            Vector3 position = set[kRequests - 1].position;
            Quaternion rotation = set[kRequests - 1].rotation;
            float fov = set[kRequests - 1].fov;
            for (int i = kRequests - 2; i >= 0; --i) {
                const float w = engine::math::Clamp01(set[i].weight);
                position += (set[i].position - position) * w;
                rotation = engine::math::Slerp(rotation, set[i].rotation, w);
                fov += (set[i].fov - fov) * w;
            }
            out[p] = {position, rotation, fov, 1};
        }
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPlayers);
}

}  // namespace

BENCHMARK(BM_RigFixedStep);
BENCHMARK(BM_RigFixedStepBlocking);
BENCHMARK(BM_BareBlend);
BENCHMARK_MAIN();
