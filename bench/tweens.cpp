// A frame of tween and motion components, against the same arithmetic on plain poses.
//
//   BM_TweenFrame:      engine::Runtime::Step of 1,000 scene objects, each with one component:
//                       250 looping SimpleAnimations (nine curves), 250 Wiggles (three noisy
//                       position axes, three rotation axes), 250 SpinObjects (world and own turns)
//                       and 250 Moves (own axes). The frame's other work is that of an empty world.
//   BM_EmptyFrame:      engine::Runtime::Step of a world with no objects: the frame's fixed cost.
//   BM_BareLoop:        the same poses computed in a loop over plain arrays with the same curve,
//                       Euler-angle, noise and quaternion calls, written to plain structs.
// Ratios that count: (BM_TweenFrame - BM_EmptyFrame) / BM_BareLoop, and BM_TweenFrame / BM_BareLoop
// (items are components in both).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/curve.h"
#include "engine/core/math.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "foundation/utility/move.h"
#include "foundation/utility/simple_animation.h"
#include "foundation/utility/spin_object.h"
#include "foundation/utility/wiggle.h"

namespace {

using Corvo::Common::Utility::GradientNoise1D;
using Corvo::Common::Utility::SimpleAnimation;
using Corvo::Common::Utility::SpinObject;
using Corvo::Common::Utility::Wiggle;
using engine::AnimationCurve;
using engine::Quaternion;
using engine::Vector3;

constexpr float kFrame = 0.02f;
constexpr int kEach = 250;  // of each of the four kinds

AnimationCurve Rise() {
    return AnimationCurve::EaseInOut(0, 0, 1, 1);
}
AnimationCurve Flat(float value) {
    return AnimationCurve::Constant(0, 1, value);
}

struct Scene {
    Scene() : runtime(std::make_unique<engine::Runtime>()) {
        for (int i = 0; i < kEach; ++i) {
            auto* object = engine::GameObject::Create("Animated");
            auto* animation = object->AddComponent<SimpleAnimation>();
            animation->SetObject(object);
            animation->SetLength(1.5f);
            animation->SetLoop(true);
            animation->SetPlayOnStart(true);
            animation->SetPositionCurves(Rise(), Rise(), Flat(0));
            animation->SetRotationCurves(Flat(0), Rise(), Flat(0));
            animation->SetScaleCurves(Flat(1), Rise(), Flat(1));

            auto* leaf = engine::GameObject::Create("Wiggled");
            auto* wiggle = leaf->AddComponent<Wiggle>();
            wiggle->SetWiggler(leaf);
            wiggle->SetPositionWiggle({1, 2, 3}, {0.1f, 0.2f, 0.1f});
            wiggle->SetRotationWiggle({1, 1, 1}, {5, 5, 5});

            auto* top = engine::GameObject::Create("Spun");
            auto* spin = top->AddComponent<SpinObject>();
            spin->SetObj(top);
            spin->SetWorldSpin({0, 90, 0});
            spin->SetSelfSpin({10, 0, 0});

            auto* cart = engine::GameObject::Create("Moved");
            cart->transform().SetEulerAngles({0, static_cast<float>(i), 0});
            cart->AddComponent<Move>()->SetMotion({0, 0, 1});
        }
        runtime->StepFrames(10, kFrame);
    }
    std::unique_ptr<engine::Runtime> runtime;
};

void BM_TweenFrame(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) scene.runtime->Step(kFrame);
    state.SetItemsProcessed(state.iterations() * kEach * 4);
}
BENCHMARK(BM_TweenFrame);

void BM_EmptyFrame(benchmark::State& state) {
    auto runtime = std::make_unique<engine::Runtime>();
    runtime->StepFrames(10, kFrame);
    for (auto _ : state) runtime->Step(kFrame);
    state.SetItemsProcessed(state.iterations() * kEach * 4);
}
BENCHMARK(BM_EmptyFrame);

struct Pose {
    Vector3 position{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};
    Vector3 scale{1, 1, 1};
};

void BM_BareLoop(benchmark::State& state) {
    // The same nine curves, noise generators and rates as the scene above.
    struct Curves {
        AnimationCurve px = Rise(), py = Rise(), pz = Flat(0), rx = Flat(0), ry = Rise(), rz = Flat(0),
                       sx = Flat(1), sy = Rise(), sz = Flat(1);
    };
    std::vector<Curves> curves(kEach);
    std::vector<float> timers(kEach, 0);
    std::vector<GradientNoise1D> noises(kEach);
    std::vector<float> noiseTimers(kEach, 0);
    std::vector<Pose> animated(kEach), wiggled(kEach), spun(kEach), moved(kEach);
    for (int i = 0; i < kEach; ++i) moved[i].rotation = engine::math::Euler(0, static_cast<float>(i), 0);
    const Vector3 offsets[2] = {{0, 122.234f, 352.763f}, {561.562f, 712.254f, 940.967f}};
    const Vector3 frequency[2] = {{1, 2, 3}, {1, 1, 1}};
    const Vector3 amplitude[2] = {{0.1f, 0.2f, 0.1f}, {5, 5, 5}};

    for (auto _ : state) {
        for (int i = 0; i < kEach; ++i) {
            float& t = timers[i];
            t = engine::math::MoveTowards(t, 2, kFrame / 1.5f);
            if (t >= 1) t -= 1;
            const Curves& c = curves[i];
            animated[i].position = Vector3(c.px.Evaluate(t), c.py.Evaluate(t), c.pz.Evaluate(t));
            animated[i].rotation = engine::math::Euler(c.rx.Evaluate(t), c.ry.Evaluate(t), c.rz.Evaluate(t));
            animated[i].scale = Vector3(c.sx.Evaluate(t), c.sy.Evaluate(t), c.sz.Evaluate(t));

            float& n = noiseTimers[i];
            n += kFrame;
            Vector3 change[2];
            for (int kind = 0; kind < 2; ++kind)
                for (int axis = 0; axis < 3; ++axis)
                    change[kind][axis] = noises[i].Noise(frequency[kind][axis] * n + offsets[kind][axis]) *
                                         amplitude[kind][axis];
            wiggled[i].position = change[0];
            wiggled[i].rotation = engine::math::Euler(change[1]);

            spun[i].rotation = engine::math::Euler(Vector3(0, 90, 0) * kFrame) * spun[i].rotation;
            spun[i].rotation =
                glm::normalize(spun[i].rotation * engine::math::Euler(Vector3(10, 0, 0) * kFrame));

            moved[i].position += moved[i].rotation * (Vector3(0, 0, 1) * kFrame);
        }
        benchmark::DoNotOptimize(animated.data());
        benchmark::DoNotOptimize(wiggled.data());
        benchmark::DoNotOptimize(spun.data());
        benchmark::DoNotOptimize(moved.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kEach * 4);
}
BENCHMARK(BM_BareLoop);

}  // namespace

BENCHMARK_MAIN();
