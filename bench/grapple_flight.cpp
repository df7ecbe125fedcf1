// One frame of a hero in a grapple's flight, against the same arithmetic and physics queries bare.
//
//   BM_GrapplingFrame:       engine::Runtime::Step (one fixed step per frame) of the electric form's
//                            grapple, as the form builds it, flying its hero over a floor to a point
//                            24 m off: the routine's flight step (the bump, the progress, both
//                            curves, the heading, the line), the mover with the grapple's override,
//                            the controller's probes, the camera rig the grapple aims with, and the
//                            physics step. Every frame timed is a frame of flight: when one ends the
//                            hero is put back and the next grapple is shot with the clock stopped.
//                            allocs_per_frame counts heap allocations.
//   BM_BareFlightAndSweeps:  that flight step's arithmetic on plain vectors and the same two curves,
//                            plus the four raw sphere sweeps the controller makes per step
//                            (btCollisionWorld::convexSweepTest, all hits, a world of the floor).
// The ratio that counts: BM_GrapplingFrame / BM_BareFlightAndSweeps.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "common/raw_character_sweeps.h"
#include "content/forms/grapple_form.h"
#include "content/heroes/hero_builder.h"
#include "engine/core/curve.h"
#include "engine/core/math.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/render/camera.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/asset_registry.h"
#include "engine/scene/game_object.h"
#include "player/camera/actor_camera2.h"
#include "player/input/actor_input.h"
#include "player/input/input_system_character.h"
#include "player/traversal/actor_grapple.h"
#include "player/traversal/grappling_point.h"
#include "progression/application_config_data.h"
#include "support/allocation_counter.h"

namespace {

using engine::Vector3;

constexpr float kFrame = 0.02f;  // equal to the fixed step: one fixed step per frame
constexpr float kFlightHeight = 3;
const Vector3 kStart(0, kFlightHeight, -12);
constexpr float kTargetZ = 12;

engine::GameObject* Child(engine::GameObject& parent, const char* name, const Vector3& local) {
    engine::GameObject* child = engine::GameObject::Create(name);
    child->transform().SetParent(&parent.transform(), false);
    child->transform().SetLocalPosition(local);
    return child;
}

// A floor, two points side by side ahead (the one just grappled is locked out for a while, so the
// next grapple takes the other) and the hero with the grapple, his input and a camera rig looking
// along +z.
struct Flight {
    Flight() : runtime(std::make_unique<engine::Runtime>()) {
        engine::Assets::Create<ApplicationConfigData>("ApplicationConfig");  // the input reads it
        engine::GameObject* floor = engine::GameObject::Create("Floor");
        floor->SetLayer(engine::LayerMask::NameToLayer("Ground"));
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->SetSize({100, 1, 100});
        for (const float x : {-0.5f, 0.5f}) {
            engine::GameObject* point = engine::GameObject::Create("Grapple Point");
            point->transform().SetPosition({x, kFlightHeight + 1, kTargetZ});
            point->AddComponent<GrapplingPoint>();
        }

        veyran::content::HeroOptions options;
        options.name = "Voltgrit";
        options.position = kStart;
        options.player = false;
        options.camera = false;
        options.extra = [this](engine::GameObject& hero, std::vector<ActorBehaviour*>& behaviours) {
            const veyran::content::HeroInput sets = veyran::content::AddHeroInput(hero, false);
            character = sets.character;
            grapple = veyran::content::BuildGrapple(hero);
            auto* rig = hero.AddComponent<Actor_Camera2>();
            engine::GameObject* holder = engine::GameObject::Create("Camera Holder");
            rig->SetCameraHolder(holder);
            rig->SetGameCamera(holder->AddComponent<engine::Camera>());
            rig->SetRaycastSource(Child(hero, "Camera Cast Origin", {0, 1.6f, 0}));
            rig->SetYawRotator(engine::GameObject::Create("Yaw Rotator"));
            behaviours.push_back(sets.input);
            behaviours.push_back(grapple);
            behaviours.push_back(rig);
        };
        hero = veyran::content::BuildHero(options).object;
        Shoot();
    }

    // Puts the hero back at the start and shoots at the best point until the flight is under way.
    void Shoot() {
        hero->transform().SetPosition(kStart);
        for (int frame = 0; frame < 250 && !grapple->currentGrapplingPoint(); ++frame)
            runtime->Step(kFrame);  // the lock on the last point runs out
        character->alienAbility1.UpdateButton(true);
        runtime->Step(kFrame);
        character->alienAbility1.UpdateButton(false);
        runtime->StepFrames(15, kFrame);  // the shot (a quarter second) and the latch
        if (!grapple->grappling()) std::abort();
    }

    std::unique_ptr<engine::Runtime> runtime;
    engine::GameObject* hero = nullptr;
    InputSystem_Character* character = nullptr;
    Actor_Grapple* grapple = nullptr;
};

void BM_GrapplingFrame(benchmark::State& state) {
    Flight flight;
    long allocations = 0;
    long flights = 1;
    {
        veyran::testing::AllocationCounter counter;
        for (auto _ : state) {
            flight.runtime->Step(kFrame);
            if (flight.grapple->grappling()) continue;
            state.PauseTiming();
            allocations -= counter.count();
            flight.Shoot();
            allocations += counter.count();
            ++flights;
            state.ResumeTiming();
        }
        allocations = counter.count() - allocations;
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.counters["frames_per_flight"] =
        benchmark::Counter(static_cast<double>(state.iterations()) / static_cast<double>(flights));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GrapplingFrame);

// The flight step's arithmetic, bare: the way to the point before and after it moved, the bump a
// quarter turn up, the progress, the two curves and the heading; the position advances as the
// hero's would.
struct BareFlight {
    BareFlight()
        : speedCurve({{0, 0.6f, 0, 0}, {0.25f, 1, 0, 0}, {1, 1, 0, 0}}),
          bumpCurve({{0, 0.35f, 0, 0}, {0.5f, 0, 0, 0}, {1, 0, 0, 0}}),
          at(kStart),
          aim(0, kFlightHeight + 1, kTargetZ),
          distance(glm::distance(at, aim)) {}
    static Vector3 Direction(const Vector3& from, const Vector3& to) {
        const Vector3 way = to - from;
        const float length = glm::length(way);
        return length < 1e-5f ? Vector3(0, 0, 0) : way / length;
    }
    void Step() {
        const Vector3 dirOld = Direction(at, aim);
        const Vector3 bump = engine::math::AngleAxis(-90, Vector3(1, 0, 0)) * dirOld;
        const float progress = 1 - glm::distance(at, aim) / distance;
        const Vector3 dirNew = Direction(at, aim);
        const Vector3 velocity =
            dirNew * 18.0f * speedCurve.Evaluate(progress) + bump * 15.0f * bumpCurve.Evaluate(progress);
        benchmark::DoNotOptimize(engine::math::YawOf(dirNew));
        at += velocity * kFrame;
        if (glm::distance(at, aim) <= 1) at = kStart;
    }
    engine::AnimationCurve speedCurve;
    engine::AnimationCurve bumpCurve;
    Vector3 at;
    Vector3 aim;
    float distance;
};

void BM_BareFlightAndSweeps(benchmark::State& state) {
    BareFlight bare;
    veyran::bench::RawCharacterWorld raw(50);
    for (auto _ : state) {
        bare.Step();
        raw.CharacterProbes(btVector3(bare.at.x, bare.at.y, bare.at.z));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BareFlightAndSweeps);

}  // namespace

BENCHMARK_MAIN();
