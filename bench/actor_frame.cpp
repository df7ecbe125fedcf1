// One engine frame of many actors, against the bare virtual calls the frame boils down to.
//
//   BM_ActorFrame:   engine::Runtime::Step of 1,000 actors with 8 behaviours each (one fixed step per
//                    frame), every behaviour doing a trivial step in each of its three frame calls.
//   BM_VirtualFloor: the same behaviour objects, each called directly for its update, late and fixed
//                    step through an ActorBehaviour pointer. The ratio of the two is the frame's cost.
//   BM_VirtualFloorByPass: the floor's calls grouped into three passes, as a frame groups them.
//   BM_ActorFrameChangingEveryFrame: BM_ActorFrame with one component switching another on or off in
//                    each update, so that the world lists every frame's calls anew.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "player/actor/actor.h"
#include "player/actor/actor_behaviour.h"

namespace {

constexpr int kActors = 1000;
constexpr int kBehavioursPerActor = 8;
constexpr float kFrame = 0.02f;  // equal to the fixed step: one fixed step per frame

class Counting : public ActorBehaviour {
public:
    void UpdateBehaviour() override { Tick(); }
    void LateUpdateBehaviour() override { Tick(); }
    void FixedUpdateBehaviour() override { Tick(); }

private:
    void Tick() {
        ++count_;
        benchmark::DoNotOptimize(count_);
    }
    uint64_t count_ = 0;
};

// An actor holds one behaviour of each concrete type.
template <int N>
class Worker final : public Counting {};

template <int... N>
void AddWorkers(engine::GameObject& object, std::vector<ActorBehaviour*>& out,
                std::integer_sequence<int, N...>) {
    (out.push_back(object.AddComponent<Worker<N>>()), ...);
}

// Switches another component on or off in each of its updates.
class Switcher : public engine::Component {
public:
    engine::Component* other = nullptr;

private:
    void Update() override { other->SetEnabled(!other->enabled()); }
};

class Switched : public engine::Component {
    void Update() override {}
};

struct Scene {
    Scene() : runtime(std::make_unique<engine::Runtime>()) {
        for (int i = 0; i < kActors; ++i) {
            engine::GameObject* object = engine::GameObject::Create("Actor " + std::to_string(i));
            engine::CreationBatch batch(runtime->world());
            Actor* actor = object->AddComponent<Actor>();
            std::vector<ActorBehaviour*> list;
            AddWorkers(*object, list, std::make_integer_sequence<int, kBehavioursPerActor>{});
            actor->SetActorBehaviours(list);
            behaviours.insert(behaviours.end(), list.begin(), list.end());
        }
        switcher = runtime->world().CreateGameObject("Switcher")->AddComponent<Switcher>();
        switcher->other = runtime->world().CreateGameObject("Switched")->AddComponent<Switched>();
        switcher->SetEnabled(false);     // switched on by the benchmark that wants it only
        runtime->StepFrames(3, kFrame);  // starts done, unused engine calls dropped from the lists
    }
    std::unique_ptr<engine::Runtime> runtime;
    std::vector<ActorBehaviour*> behaviours;  // every actor's list, in order
    Switcher* switcher = nullptr;
};

Scene& Shared() {
    static Scene scene;
    return scene;
}

void BM_ActorFrame(benchmark::State& state) {
    Scene& scene = Shared();
    for (auto _ : state) scene.runtime->Step(kFrame);
    state.SetItemsProcessed(state.iterations() * kActors * kBehavioursPerActor);
}
BENCHMARK(BM_ActorFrame);

void BM_ActorFrameChangingEveryFrame(benchmark::State& state) {
    Scene& scene = Shared();
    scene.switcher->SetEnabled(true);
    scene.runtime->StepFrames(2, kFrame);  // it starts
    for (auto _ : state) scene.runtime->Step(kFrame);
    scene.switcher->SetEnabled(false);
    scene.switcher->other->SetEnabled(true);
    state.SetItemsProcessed(state.iterations() * kActors * kBehavioursPerActor);
}
BENCHMARK(BM_ActorFrameChangingEveryFrame);

void BM_VirtualFloor(benchmark::State& state) {
    Scene& scene = Shared();
    for (auto _ : state) {
        for (ActorBehaviour* behaviour : scene.behaviours) {
            behaviour->UpdateBehaviour();
            behaviour->LateUpdateBehaviour();
            behaviour->FixedUpdateBehaviour();
        }
    }
    state.SetItemsProcessed(state.iterations() * kActors * kBehavioursPerActor);
}
BENCHMARK(BM_VirtualFloor);

// The same calls made the way a frame orders them: one pass over every behaviour per engine call.
// Between this and the floor lies what three walks over the working set cost, not the framework.
void BM_VirtualFloorByPass(benchmark::State& state) {
    Scene& scene = Shared();
    for (auto _ : state) {
        for (ActorBehaviour* behaviour : scene.behaviours) behaviour->FixedUpdateBehaviour();
        for (ActorBehaviour* behaviour : scene.behaviours) behaviour->UpdateBehaviour();
        for (ActorBehaviour* behaviour : scene.behaviours) behaviour->LateUpdateBehaviour();
    }
    state.SetItemsProcessed(state.iterations() * kActors * kBehavioursPerActor);
}
BENCHMARK(BM_VirtualFloorByPass);

}  // namespace

BENCHMARK_MAIN();
