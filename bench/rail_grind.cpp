// One fixed step of a grinding character, against the same path and physics queries made bare.
//
//   BM_GrindStep:          Actor_RailGrind::FixedUpdateBehaviour alone for a character grinding a
//                          closed 64 m loop of 256 vertices (it never reaches an end): the advance,
//                          the path's point, direction and rotation at the distance, the camera
//                          request's two slerps, the yaw request and the placement on the rail.
//   BM_BarePathQueries:    the path queries of that step on the bare BezierPath: the wrap, the point,
//                          the direction and the rotation at a distance that moves as the grind does.
//   BM_GrindingFrame:      engine::Runtime::Step of that character (one fixed step per frame) on a
//                          floor below the rail: the grind, the mover, the controller's probes and
//                          the physics step; allocs_per_frame counts heap allocations.
//   BM_BarePathAndSweeps:  the bare path queries plus the four raw sphere sweeps the controller makes
//                          per step (btCollisionWorld::convexSweepTest, all hits, a world of the floor).
// Ratios that count: BM_GrindStep / BM_BarePathQueries and BM_GrindingFrame / BM_BarePathAndSweeps.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "common/allocations_per_frame.h"
#include "common/raw_character_sweeps.h"
#include "content/heroes/hero_builder.h"
#include "engine/core/bezier_path.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/path_component.h"
#include "player/actor/actor.h"
#include "player/movement/actor_movement.h"
#include "player/traversal/actor_rail_grind.h"
#include "player/traversal/grind_rail.h"

namespace {

using engine::Vector3;

constexpr float kFrame = 0.02f;  // equal to the fixed step: one fixed step per frame
constexpr int kLoopVertices = 256;
constexpr float kLoopRadius = 64 / (2 * 3.14159265f);  // metres: a 64 m round
constexpr float kRailHeight = 3;                       // metres above the floor

std::vector<Vector3> Loop() {
    std::vector<Vector3> vertices;
    for (int i = 0; i < kLoopVertices; ++i) {
        const float a = 2 * 3.14159265f * static_cast<float>(i) / kLoopVertices;
        vertices.emplace_back(kLoopRadius * std::sin(a), kRailHeight, kLoopRadius * std::cos(a));
    }
    return vertices;
}

// A floor, the loop above it and a grinding hero (no camera rig: the rig's own blend is not the
// grind's work).
struct Ride {
    Ride() : runtime(std::make_unique<engine::Runtime>()) {
        engine::GameObject* floor = engine::GameObject::Create("Floor");
        floor->SetLayer(engine::LayerMask::NameToLayer("Ground"));
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->SetSize({100, 1, 100});
        engine::GameObject* rail = engine::GameObject::Create("Loop");
        rail->AddComponent<engine::PathComponent>()->SetPath(engine::BezierPath::FromVertices(Loop(), true));
        rail->AddComponent<GrindRail>();

        veyran::content::HeroOptions options;
        options.name = "Grinder";
        options.position = {0.5f, kRailHeight + 0.5f, kLoopRadius};
        options.player = false;
        options.camera = false;  // the grind's camera request is made and posed all the same
        options.extra = [this](engine::GameObject& hero, std::vector<ActorBehaviour*>& behaviours) {
            hero.transform().SetEulerAngles({0, 90, 0});
            grind = hero.AddComponent<Actor_RailGrind>();
            grind->SetMinGrindSpeed(12);
            grind->SetMaxGrindSpeed(18);
            behaviours.push_back(grind);
        };
        veyran::content::BuildHero(options);
        runtime->StepFrames(50, kFrame);  // on the rail, at full speed, the camera faded in
        if (!grind->grinding()) std::abort();
    }

    std::unique_ptr<engine::Runtime> runtime;
    Actor_RailGrind* grind = nullptr;
};

void BM_GrindStep(benchmark::State& state) {
    Ride ride;
    Actor_RailGrind* grind = ride.grind;
    for (auto _ : state) {
        grind->FixedUpdateBehaviour();
        benchmark::ClobberMemory();
    }
    if (!grind->grinding()) state.SkipWithError("left the rail");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GrindStep);

// The queries of one step on the rail, bare: what the grind cannot do without.
struct BarePath {
    BarePath() : path(engine::BezierPath::FromVertices(Loop(), true)) {}
    void Step() {
        distance += kFrame * 18;
        if (distance > path.length()) distance -= path.length();
        benchmark::DoNotOptimize(path.GetPointAtDistance(distance, engine::EndOfPath::Stop));
        benchmark::DoNotOptimize(path.GetDirectionAtDistance(distance, engine::EndOfPath::Stop));
        benchmark::DoNotOptimize(path.GetRotationAtDistance(distance, engine::EndOfPath::Stop));
    }
    engine::BezierPath path;
    float distance = 0;
};

void BM_BarePathQueries(benchmark::State& state) {
    BarePath bare;
    for (auto _ : state) bare.Step();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BarePathQueries);

void BM_GrindingFrame(benchmark::State& state) {
    Ride ride;
    veyran::bench::TimeFramesCountingAllocations(state, [&] { ride.runtime->Step(kFrame); });
    if (!ride.grind->grinding()) state.SkipWithError("left the rail");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GrindingFrame);

using RawWorld = veyran::bench::RawCharacterWorld;

void BM_BarePathAndSweeps(benchmark::State& state) {
    BarePath bare;
    RawWorld raw(50);
    for (auto _ : state) {
        bare.Step();
        raw.CharacterProbes(btVector3(0, kRailHeight, kLoopRadius));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BarePathAndSweeps);

}  // namespace

BENCHMARK_MAIN();
