// A frame of a crystal bridge of 40 pieces with a character running across it, against the same
// piece updates made bare.
//
//   BM_BridgeUpdate:        engine::Runtime::Step of a world holding only a bridge of 40 standing
//                           pieces: each piece's lifetime and its scale's step toward full size,
//                           the scan for pieces to remove, the bridge's own timer, and the pieces'
//                           colliders following their scale in the physics step.
//   BM_BarePieceUpdates:    the same 40 lifetimes and scale steps on a plain array.
//   BM_BridgeFrame:         engine::Runtime::Step with that bridge and a hero running along it on its
//                           pieces (one fixed step per frame): the bridge, the pieces' colliders
//                           following their scale, the mover, the controller's probes and the
//                           physics step; allocs_per_frame counts heap allocations.
//   BM_BarePiecesAndSweeps: the bare piece updates plus the four raw sphere sweeps the controller
//                           makes per step (btCollisionWorld::convexSweepTest, a world of one floor).
// Ratios that count: BM_BridgeUpdate / BM_BarePieceUpdates and BM_BridgeFrame / BM_BarePiecesAndSweeps.
// The bridge is laid afresh and grown (outside the timing) every kRelay frames: the frames measured are
// those of a standing bridge, its pieces settled at full size and not yet shrinking.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "common/raw_character_sweeps.h"
#include "content/forms/crystal_form.h"
#include "content/heroes/hero_builder.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "forms/ability_objects/crystal_bridge.h"
#include "player/actor/actor.h"
#include "player/movement/actor_movement.h"
#include "player/movement/custom_character_controller.h"
#include "player/movement/movement_source.h"
#include "support/allocation_counter.h"

namespace {

using engine::Vector3;

constexpr float kFrame = 0.02f;  // equal to the fixed step: one fixed step per frame
constexpr int kPieces = 40;
constexpr float kSpacing = 0.4f;  // metres: a piece each 0.05 s at 8 m/s
constexpr float kLaidAt = 1;      // metres: the pieces' tops come to rest at 0
constexpr int kGrow = 80;         // frames for the pieces to settle at full size (1.6 s)
constexpr int kRelay = 15;        // frames measured before the pieces' two standing seconds are up
constexpr float kRunSpeed = 6;    // m/s along the bridge

// A bridge of kPieces pieces along +z, laid and grown to full size.
struct Bridge {
    Bridge() : runtime(std::make_unique<engine::Runtime>()) { Lay(); }

    void Lay() {
        if (bridge) engine::DestroyImmediate(&bridge->gameObject());
        engine::GameObject* object = engine::Instantiate(*veyran::content::CrystalBridgeTemplate());
        bridge = object->GetComponent<CrystalBridge>();
        for (int i = 0; i < kPieces; ++i)
            bridge->AddSection({0, kLaidAt, i * kSpacing}, engine::math::Identity());
    }

    std::unique_ptr<engine::Runtime> runtime;
    CrystalBridge* bridge = nullptr;
};

// The bridge with a hero running along it, on its pieces.
struct Run : Bridge {
    Run() {
        runtime->StepFrames(kGrow - 12, kFrame);  // the pieces grown
        veyran::content::HeroOptions options;
        options.name = "Runner";
        options.position = {0, 0.05f, 0};
        options.player = false;
        options.camera = false;
        hero = veyran::content::BuildHero(options);
        run = std::make_unique<MovementSource>(Vector3(0, 0, kRunSpeed), nullptr,
                                               MovementPriorityLevel::UserInput,
                                               MovementSource::MotionType::Override, "Run");
        hero.mover->movementGroup().AddMovementSource(run.get());
        runtime->StepFrames(10, kFrame);
        if (!hero.controller->grounded()) std::abort();
    }
    // A fresh bridge, grown, and the runner back at its start.
    void Relay() {
        Lay();
        runtime->StepFrames(kGrow - 2, kFrame);
        hero.body->transform().SetPosition({0, 0.05f, 0});
        runtime->StepFrames(2, kFrame);
    }

    veyran::content::Hero hero;
    std::unique_ptr<MovementSource> run;
};

void BM_BridgeUpdate(benchmark::State& state) {
    Bridge bridge;
    bridge.runtime->StepFrames(kGrow, kFrame);
    int frames = 0;
    for (auto _ : state) {
        bridge.runtime->Step(kFrame);
        if (++frames == kRelay) {
            state.PauseTiming();
            bridge.Lay();
            bridge.runtime->StepFrames(kGrow, kFrame);
            frames = 0;
            state.ResumeTiming();
        }
    }
    if (bridge.bridge->bridgePieces().size() != kPieces) state.SkipWithError("the bridge lost pieces");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BridgeUpdate);

// The pieces' arithmetic, bare: a lifetime and a scale each.
struct BarePieces {
    struct Piece {
        float lifetime = 2;
        Vector3 scale{1, 1, 1};
    };
    void Step() {
        const float follow = std::clamp(6 * kFrame, 0.0f, 1.0f);
        for (Piece& piece : pieces) {
            piece.lifetime -= kFrame;
            const Vector3 target = piece.lifetime > 0 ? Vector3(1, 1, 1) : Vector3(0, 0, 0);
            piece.scale += (target - piece.scale) * follow;
        }
        if (pieces[0].lifetime < 1) pieces.fill({});  // laid afresh, as the bridge is
        benchmark::DoNotOptimize(pieces.data());
    }
    std::array<Piece, kPieces> pieces{};
};

void BM_BarePieceUpdates(benchmark::State& state) {
    BarePieces bare;
    for (auto _ : state) bare.Step();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BarePieceUpdates);

void BM_BridgeFrame(benchmark::State& state) {
    Run run;
    long allocations = 0;
    int frames = 0;
    std::optional<veyran::testing::AllocationCounter> counter;
    counter.emplace();
    for (auto _ : state) {
        run.runtime->Step(kFrame);
        if (++frames == kRelay) {
            state.PauseTiming();
            allocations += counter->count();  // the relay's own allocations are not the frame's
            counter.reset();
            run.Relay();
            frames = 0;
            counter.emplace();
            state.ResumeTiming();
        }
    }
    allocations += counter->count();
    counter.reset();
    if (!run.hero.controller->grounded()) state.SkipWithError("the runner fell off the bridge");
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BridgeFrame);

using RawWorld = veyran::bench::RawCharacterWorld;

void BM_BarePiecesAndSweeps(benchmark::State& state) {
    BarePieces bare;
    RawWorld raw(50);
    for (auto _ : state) {
        bare.Step();
        raw.CharacterProbes(btVector3(0, 0, 4));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BarePiecesAndSweeps);

}  // namespace

BENCHMARK_MAIN();
