// The character mover's fixed step, against the raw physics sweeps it cannot do without.
//
//   BM_MoverBehaviourStep:  Actor_Movement::FixedUpdateBehaviour alone for one character holding 8
//                           movement requests of mixed priorities (two overrides) and 2 yaw requests:
//                           the request arithmetic, the controller hand-off and the damped yaw.
//   BM_OneCharacterFrame:   engine::Runtime::Step of one such character on a floor (one fixed step per
//                           frame): mover, controller probes and the physics step.
//   BM_HundredCharacterFrame: the same for 100 characters spread over one floor.
//   BM_RawSweeps/N:         the floor of the work: the 4 sphere sweeps per character that the
//                           controller makes (ground, snap, edge slip, head), for N characters, as
//                           raw btCollisionWorld::convexSweepTest calls on a btSphereShape with an
//                           all-hits callback, in a raw world holding only the floor (a raw sweep
//                           that starts inside a capsule costs many times one that does not; the
//                           engine settles what a sweep starts inside with an overlap test).
// Ratios that count: BM_OneCharacterFrame / BM_RawSweeps/1 and BM_HundredCharacterFrame /
// BM_RawSweeps/100 (items are character steps in both).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "common/raw_character_sweeps.h"
#include "content/heroes/hero_builder.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "player/movement/actor_movement.h"
#include "player/movement/movement_source.h"
#include "player/movement/rotation_source.h"

namespace {

using engine::Vector3;

constexpr float kFrame = 0.02f;  // equal to the fixed step: one fixed step per frame

struct Hero {
    Actor_Movement* mover = nullptr;
    std::vector<std::unique_ptr<MovementSource>> requests;
    std::vector<std::unique_ptr<RotationSource>> yaws;
};

// One runtime with a floor and `count` heroes on a grid, each walking slowly in place-ish circles.
struct Field {
    explicit Field(int count) : runtime(std::make_unique<engine::Runtime>()) {
        engine::GameObject* floor = engine::GameObject::Create("Floor");
        floor->SetLayer(engine::LayerMask::NameToLayer("Ground"));
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->SetSize({200, 1, 200});
        heroes.resize(count);
        for (int i = 0; i < count; ++i)
            Spawn(heroes[i], Vector3((i % 10) * 4.0f - 18, 0, (i / 10) * 4.0f - 18));
        runtime->StepFrames(20, kFrame);  // settled on the floor, buffers at working size
    }

    void Spawn(Hero& hero, const Vector3& feet) {
        veyran::content::HeroOptions options;
        options.name = "Hero";
        options.position = feet;
        options.player = false;
        options.camera = false;
        hero.mover = veyran::content::BuildHero(options).mover;

        using Level = MovementPriorityLevel;
        using Mode = MovementSource::MotionType;
        const struct {
            Level level;
            Mode mode;
        } mix[] = {{Level::UserInput, Mode::Additive},    {Level::SpeedBoost, Mode::Additive},
                   {Level::AttackMotion, Mode::Override}, {Level::GetHit, Mode::Additive},
                   {Level::FlameBoost, Mode::Additive},   {Level::Wind, Mode::Additive},
                   {Level::RailGrind, Mode::Override},    {Level::Cutscene, Mode::Additive}};
        for (const auto& m : mix) {
            hero.requests.push_back(std::make_unique<MovementSource>(Vector3(0.05f, 0, 0.02f), nullptr,
                                                                     m.level, m.mode, "Bench"));
            hero.mover->movementGroup().AddMovementSource(hero.requests.back().get());
        }
        hero.yaws.push_back(
            std::make_unique<RotationSource>(30, RotationPriorityLevel::UserInput, "Stick", 10));
        hero.yaws.push_back(
            std::make_unique<RotationSource>(60, RotationPriorityLevel::Targeting, "Lock", 5));
        for (auto& yaw : hero.yaws) hero.mover->yawRotationGroup().AddRotationSource(yaw.get());
    }

    std::unique_ptr<engine::Runtime> runtime;
    std::vector<Hero> heroes;
};

void BM_MoverBehaviourStep(benchmark::State& state) {
    Field field(1);
    Actor_Movement* mover = field.heroes[0].mover;
    for (auto _ : state) {
        mover->FixedUpdateBehaviour();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MoverBehaviourStep);

void BM_CharacterFrame(benchmark::State& state, int count) {
    Field field(count);
    for (auto _ : state) field.runtime->Step(kFrame);
    state.SetItemsProcessed(state.iterations() * count);
}
void BM_OneCharacterFrame(benchmark::State& state) {
    BM_CharacterFrame(state, 1);
}
void BM_HundredCharacterFrame(benchmark::State& state) {
    BM_CharacterFrame(state, 100);
}
BENCHMARK(BM_OneCharacterFrame);
BENCHMARK(BM_HundredCharacterFrame);

using RawWorld = veyran::bench::RawCharacterWorld;

void BM_RawSweeps(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    RawWorld raw(100);
    for (auto _ : state)
        for (int i = 0; i < count; ++i)
            raw.CharacterProbes(btVector3((i % 10) * 4.0f - 18, 0, (i / 10) * 4.0f - 18));
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_RawSweeps)->Arg(1)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
