// One frame of the speed form at super speed among 50 collidables, against the same queries bare.
//
//   BM_FrontCheck:           Actor_SuperSpeed::FrontBlockedByCollider alone: the all-hits box cast
//                            1 m ahead on "Ground" and "Hitbox", sorted, its own hitbox skipped and
//                            each hit's facing tested (nothing is in front).
//   BM_BareFrontCast:        that cast bare: one all-hits box sweep straight on btCollisionWorld
//                            (convexSweepTest) in a world of the floor and the 50 collidables.
//   BM_SuperSpeedFrame:      engine::Runtime::Step (one fixed step per frame) of the speed form held
//                            at super speed in the middle of 50 SuperSpeedCollidable boxes, none
//                            within reach: the charge, the front check, the movement control, the
//                            mover, the controller's probes and the physics step. allocs_per_frame
//                            counts heap allocations.
//   BM_BareFrontAndSweeps:   the bare front cast plus the four raw sphere sweeps the controller
//                            makes per step, in the same raw world.
// The ratios that count: BM_FrontCheck / BM_BareFrontCast and BM_SuperSpeedFrame / BM_BareFrontAndSweeps.
#include <benchmark/benchmark.h>

#include <btBulletCollisionCommon.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "common/allocations_per_frame.h"
#include "common/raw_character_sweeps.h"
#include "content/heroes/hero_builder.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/asset_registry.h"
#include "engine/scene/game_object.h"
#include "forms/abilities/actor_super_speed.h"
#include "forms/ability_objects/super_speed_collidable.h"
#include "foundation/utility/global_references.h"
#include "player/input/actor_input.h"
#include "player/input/input_device_data.h"
#include "player/input/input_system_character.h"
#include "player/movement/actor_zipwing_movement_control.h"
#include "presentation/effects/actor_rim_color.h"
#include "progression/application_config_data.h"

namespace {

using engine::Vector3;

constexpr float kFrame = 0.02f;  // equal to the fixed step: one fixed step per frame
constexpr int kCollidables = 50;
constexpr float kFloorHalf = 50;  // metres

// Where the i-th collidable stands: on five rings 3 m to 7 m out, none within the front's reach.
Vector3 CollidableCentre(int i) {
    const float angle = 2 * 3.14159265f * static_cast<float>(i) / kCollidables;
    const float radius = 3.0f + static_cast<float>(i % 5);
    return {radius * std::sin(angle), 1, radius * std::cos(angle)};
}
constexpr float kCollidableHalf = 0.5f;  // metres: a 1 m x 2 m x 1 m crate
constexpr float kCollidableHalfHeight = 1;

// A floor, the 50 collidables and the speed form at super speed, standing still (no camera rig).
struct Run {
    Run() : runtime(std::make_unique<engine::Runtime>()) {
        engine::Assets::Create<ApplicationConfigData>("ApplicationConfig");
        engine::Assets::Create<GlobalReferences>("GlobalReferences")->keyboardDevice =
            engine::Assets::Create<Corvo::Common::Input::InputDeviceData>("Keyboard");
        engine::GameObject* floor = engine::GameObject::Create("Floor");
        floor->SetLayer(engine::LayerMask::NameToLayer("Ground"));
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->SetSize({2 * kFloorHalf, 1, 2 * kFloorHalf});
        for (int i = 0; i < kCollidables; ++i) {
            engine::GameObject* crate = engine::GameObject::Create("Crate");
            crate->SetLayer(engine::LayerMask::NameToLayer("Ground"));
            crate->transform().SetPosition(CollidableCentre(i));
            crate->AddComponent<engine::BoxCollider>()->SetSize(
                {2 * kCollidableHalf, 2 * kCollidableHalfHeight, 2 * kCollidableHalf});
            crate->AddComponent<SuperSpeedCollidable>()->SetDestroyObject(crate);
        }

        veyran::content::HeroOptions options;
        options.name = "Runner";
        options.player = false;
        options.camera = false;
        options.extra = [this](engine::GameObject& hero, std::vector<ActorBehaviour*>& behaviours) {
            const veyran::content::HeroInput input = veyran::content::AddHeroInput(hero, false);
            character = input.character;
            behaviours.push_back(input.input);
            behaviours.push_back(hero.AddComponent<Actor_RimColor>());
            behaviours.push_back(superSpeed = hero.AddComponent<Actor_SuperSpeed>());
            behaviours.push_back(hero.AddComponent<Actor_ZipwingMovementControl>());
        };
        veyran::content::BuildHero(options);
        character->alienAbility1.UpdateButton(true);
        runtime->StepFrames(1, kFrame);
        character->alienAbility1.UpdateButton(true);  // held on, past its down edge
        runtime->StepFrames(40, kFrame);
        if (superSpeed->superSpeedState() != Actor_SuperSpeed::SuperSpeedState::Tier1) std::abort();
    }

    std::unique_ptr<engine::Runtime> runtime;
    InputSystem_Character* character = nullptr;
    Actor_SuperSpeed* superSpeed = nullptr;
};

void BM_FrontCheck(benchmark::State& state) {
    Run run;
    for (auto _ : state) benchmark::DoNotOptimize(run.superSpeed->FrontBlockedByCollider());
    if (run.superSpeed->FrontBlockedByCollider()) state.SkipWithError("something is in front");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrontCheck);

void BM_SuperSpeedFrame(benchmark::State& state) {
    Run run;
    veyran::bench::TimeFramesCountingAllocations(state, [&] { run.runtime->Step(kFrame); });
    if (run.superSpeed->superSpeedState() != Actor_SuperSpeed::SuperSpeedState::Tier1)
        state.SkipWithError("dropped out of super speed");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SuperSpeedFrame);

// The floor and the 50 crates straight in Bullet, with the front cast and the controller's sweeps.
class RawSpeedWorld {
public:
    RawSpeedWorld()
        : dispatcher(&configuration),
          world(&dispatcher, &broadphase, &configuration),
          floorShape({kFloorHalf, 0.5f, kFloorHalf}),
          crateShape({kCollidableHalf, kCollidableHalfHeight, kCollidableHalf}),
          frontShape({Actor_SuperSpeed::kFrontHalfExtents.x, Actor_SuperSpeed::kFrontHalfExtents.y,
                      Actor_SuperSpeed::kFrontHalfExtents.z}),
          crates(kCollidables) {
        floor.setCollisionShape(&floorShape);
        floor.getWorldTransform().setOrigin({0, -0.5f, 0});
        world.addCollisionObject(&floor);
        for (int i = 0; i < kCollidables; ++i) {
            const Vector3 c = CollidableCentre(i);
            crates[i].setCollisionShape(&crateShape);
            crates[i].getWorldTransform().setOrigin({c.x, c.y, c.z});
            world.addCollisionObject(&crates[i]);
        }
        world.updateAabbs();
        fractions.reserve(16);
    }

    // The front cast of a form standing at the origin facing +z.
    void FrontCast() {
        const btTransform start(btQuaternion::getIdentity(), btVector3(0, Actor_SuperSpeed::kFrontHeight, 0));
        const btTransform end(btQuaternion::getIdentity(),
                              btVector3(0, Actor_SuperSpeed::kFrontHeight, Actor_SuperSpeed::kFrontReach));
        fractions.clear();
        veyran::bench::AllHits hits(fractions);
        world.convexSweepTest(&frontShape, start, end, hits);
        benchmark::DoNotOptimize(fractions.data());
    }

    void Sweep(const btVector3& from, btScalar radius, const btVector3& direction, btScalar distance) {
        btSphereShape sphere(radius);
        const btTransform start(btQuaternion::getIdentity(), from);
        const btTransform end(btQuaternion::getIdentity(), from + direction * distance);
        fractions.clear();
        veyran::bench::AllHits hits(fractions);
        world.convexSweepTest(&sphere, start, end, hits);
        benchmark::DoNotOptimize(fractions.data());
    }

    // The controller's four probes for a hero-sized character with his feet at the origin.
    void CharacterProbes() {
        constexpr float kRadius = veyran::content::kHeroRadius;
        constexpr float kHeight = veyran::content::kHeroHeight;
        const btVector3 down(0, -1, 0), up(0, 1, 0);
        Sweep(btVector3(0, 0.85f * kHeight, 0), 0.75f * kRadius, down, 0.85f * kHeight + 0.1f);
        Sweep(btVector3(0.2f, 0.85f * kHeight, 0), kRadius, down, 0.85f * kHeight + 0.1f);
        Sweep(btVector3(0, 0.5f * kHeight, 0), kRadius + 0.05f, down, 0.5f * kHeight + 0.05f);
        Sweep(btVector3(0, kRadius, 0), 0.75f * kRadius, up, kHeight - kRadius);
    }

private:
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btCollisionWorld world;
    btBoxShape floorShape;
    btBoxShape crateShape;
    btBoxShape frontShape;
    btCollisionObject floor;
    std::vector<btCollisionObject> crates;
    std::vector<btScalar> fractions;
};

void BM_BareFrontCast(benchmark::State& state) {
    RawSpeedWorld raw;
    for (auto _ : state) raw.FrontCast();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BareFrontCast);

void BM_BareFrontAndSweeps(benchmark::State& state) {
    RawSpeedWorld raw;
    for (auto _ : state) {
        raw.FrontCast();
        raw.CharacterProbes();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BareFrontAndSweeps);

}  // namespace

BENCHMARK_MAIN();
