// The fire stream's target scoring and a frame of burning flammables, each against the same casts
// and arithmetic made bare.
//
//   BM_FireStreamScoring:      Actor_FireShoot::FindTarget with 50 lightable crates around the form:
//                              the 5 m overlap, for each crate its line of sight on "Ground" and its
//                              score (distance to the point ahead, heading difference).
//   BM_FireStreamScoringBare:  the same overlap, the same 50 rays and the same score arithmetic,
//                              written inline.
//   BM_BurningFrame:           engine::Runtime::Step of a world with 20 burning flammables (each with a
//                              dissolving renderer, fire particles) beside the form.
//   BM_BurningFrameBare:       the same Step with the 20 flammables switched off, plus their burn
//                              timer, dissolve smoothing and material write done inline.
// Each ratio is what the behaviour costs beyond the work it cannot avoid.
#include <benchmark/benchmark.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "content/heroes/hero_builder.h"
#include "engine/core/math.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/asset_registry.h"
#include "engine/scene/game_object.h"
#include "forms/abilities/actor_fire_shoot.h"
#include "forms/ability_objects/flammable.h"
#include "foundation/utility/extra_math.h"
#include "foundation/utility/global_references.h"
#include "progression/application_config_data.h"

namespace {

using Corvo::Common::Utility::ExtraMath;
using engine::Vector3;

constexpr int kTargets = 50;
constexpr int kBurning = 20;
// Both burning benchmarks step the runtime by this, and the bare one passes the same value to its
// timer and smoothing, so the two advance equal time per iteration.
constexpr float kFrame = 0.02f;

// The world all four benchmarks share: a floor, a hero with the fire ability, 50 unlit crates
// close around him and 20 burning ones far off. The constructor leaves it warmed up, so the
// benchmarks can start timing at once.
struct Field {
    Field() : runtime(std::make_unique<engine::Runtime>()) {
        engine::Assets::Create<ApplicationConfigData>("ApplicationConfig");
        engine::Assets::Create<GlobalReferences>("GlobalReferences");
        engine::GameObject* floor = engine::GameObject::Create("Floor");
        floor->SetLayer(engine::LayerMask::NameToLayer("Ground"));
        // Centre at -0.5 with a height of 1 puts the floor's top at y = 0, where the crates stand.
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->SetSize({100, 1, 100});

        veyran::content::HeroOptions options;
        options.player = false;
        options.camera = false;
        // The callback keeps the behaviour's pointer in `fire`, which stays null until the hero is
        // built.
        options.extra = [this](engine::GameObject& object, std::vector<ActorBehaviour*>& behaviours) {
            behaviours.push_back(fire = object.AddComponent<Actor_FireShoot>());
        };
        hero = veyran::content::BuildHero(options);

        // A ring of crates 2 to 3.5 m out, each on its own bearing so that none hides another.
        for (int i = 0; i < kTargets; ++i) {
            // Bearings are 7.2 degrees apart and the radius cycles through 2, 2.5, 3 and 3.5 m.
            // Crate 5, for example, stands at 36 degrees and 2.5 m.
            const float bearing = i * (360.0f / kTargets) * engine::math::kDeg2Rad;
            const float radius = 2 + 1.5f * static_cast<float>(i % 4) / 3;
            targets.push_back(Crate("Target " + std::to_string(i),
                                    {radius * std::sin(bearing), 0.25f, radius * std::cos(bearing)}));
        }
        dissolving = engine::Assets::Create<engine::Material>("Burnable");
        dissolving->SetFloat(Flammable::kDissolveProperty, 0);
        for (int i = 0; i < kBurning; ++i) {
            // These stand at x = 20 to 39 and z = 20, at least 28 m from the origin, so they stay
            // out of the 5 m target search and do not change the scoring figures.
            Flammable* f = Crate("Burning " + std::to_string(i), {20.0f + i, 0.25f, 20});
            f->SetInfiniteBurnTime(true);
            f->SetFireParticles(f->gameObject().AddComponent<engine::ParticleSystem>());
            auto* renderer = f->gameObject().AddComponent<engine::Renderer>();
            renderer->SetSharedMaterial(dissolving);
            f->AddRenderer(renderer);
            renderers.push_back(renderer);
            burning.push_back(f);
        }
        runtime->StepFrames(5, kFrame);
        // Lit only after five frames have run. The fifty frames that follow are one second of
        // burning.
        for (Flammable* f : burning) f->SetOnFire();
        runtime->StepFrames(50, kFrame);  // buffers at working size, dissolves settled
    }

    // A half-metre box centred at y = 0.25 rests on the floor. Being on "Ground", a crate is both
    // found by the search and able to block a line of sight, including the one cast from its own
    // centre.
    Flammable* Crate(const std::string& name, const Vector3& at) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->SetLayer(engine::LayerMask::NameToLayer("Ground"));
        object->transform().SetPosition(at);
        object->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
        return object->AddComponent<Flammable>();
    }

    // Declared first, so it is destroyed last among the members. The raw pointers below own
    // nothing.
    std::unique_ptr<engine::Runtime> runtime;
    veyran::content::Hero hero;
    Actor_FireShoot* fire = nullptr;
    std::vector<Flammable*> targets;
    std::vector<Flammable*> burning;
    std::vector<engine::Renderer*> renderers;
    engine::Material* dissolving = nullptr;
};

// Built on the first call, which each benchmark makes before its timed loop, and kept until the
// program exits. State changed by one benchmark is therefore seen by the next.
Field& Shared() {
    static Field field;
    return field;
}

// Switches only the behaviours: the crates' objects, colliders and renderers stay in the world, so
// both burning benchmarks step the same scene.
void SetBurning(Field& field, bool enabled) {
    for (Flammable* f : field.burning) f->SetEnabled(enabled);
}

void BM_FireStreamScoring(benchmark::State& state) {
    Field& field = Shared();
    // Checked outside the timing. An error set before the loop makes it run no iterations, so no
    // return is needed.
    if (!field.fire->FindTarget()) state.SkipWithError("the ring of crates offers no target");
    for (auto _ : state) benchmark::DoNotOptimize(field.fire->FindTarget());
    state.SetItemsProcessed(state.iterations() * kTargets);
}
BENCHMARK(BM_FireStreamScoring);

void BM_FireStreamScoringBare(benchmark::State& state) {
    Field& field = Shared();
    const int searchMask = engine::LayerMask::GetMask("Ground", "Actor");
    const int groundMask = engine::LayerMask::GetMask("Ground");
    std::vector<engine::Collider*> found;
    std::vector<engine::RaycastHit> rays;
    // Reserved outside the loop and reused, with room for the 50 crates, so that growing the
    // buffers does not count against the bare version.
    found.reserve(64);
    rays.reserve(64);
    const engine::Transform& body = field.hero.object->transform();
    for (auto _ : state) {
        const Vector3 feet = body.position();
        const Vector3 head = feet + Vector3(0, Actor_FireShoot::kHeadHeight, 0);
        const Vector3 ahead = feet + body.forward();
        // Measured from +z toward +x, as the crates' bearings are: a forward of (1, 0, 0) gives 90
        // degrees.
        const float yaw = std::atan2(body.forward().x, body.forward().z) * engine::math::kRad2Deg;
        engine::Physics::OverlapSphere(head, Actor_FireShoot::kSearchRadius, found, searchMask);
        float best = 0;
        const engine::Collider* winner = nullptr;
        for (engine::Collider* collider : found) {
            const Vector3 from = collider->bounds().center;
            engine::Physics::RaycastAll(from, head - from, rays, glm::distance(from, head), groundMask);
            bool clear = true;
            // The ray starts inside the crate, so a hit on the crate itself is allowed and any
            // other "Ground" collider blocks it. With no hits the line counts as clear.
            for (const engine::RaycastHit& hit : rays) clear = clear && hit.collider == collider;
            if (!clear) continue;
            const Vector3 at = collider->transform().position();
            const Vector3 delta = at - feet;
            const float heading = std::atan2(delta.x, delta.z) * engine::math::kRad2Deg;
            // Two parts are added: nearness to the point one metre ahead, from 1 at 1 m down to
            // 0.1 at 5 m, and heading, from 1 straight ahead to 0 directly behind. The best of
            // both gives 2. Headings need DeltaAngle because plainly subtracting -170 from 170
            // would give 340, outside the mapped range.
            const float score =
                ExtraMath::Map(glm::distance(at, ahead), 1, 5, 1, 0.1f) +
                ExtraMath::Map(std::fabs(engine::math::DeltaAngle(yaw, heading)), 0, 180, 1, 0);
            // Strictly greater, so the first collider found wins a tie.
            if (score > best) {
                best = score;
                winner = collider;
            }
        }
        benchmark::DoNotOptimize(winner);
    }
    state.SetItemsProcessed(state.iterations() * kTargets);
}
BENCHMARK(BM_FireStreamScoringBare);

void BM_BurningFrame(benchmark::State& state) {
    Field& field = Shared();
    // Set explicitly because the field is shared and this benchmark needs the flammables running.
    SetBurning(field, true);
    for (auto _ : state) field.runtime->Step(kFrame);
    state.SetItemsProcessed(state.iterations() * kBurning);
}
BENCHMARK(BM_BurningFrame);

void BM_BurningFrameBare(benchmark::State& state) {
    Field& field = Shared();
    SetBurning(field, false);
    constexpr float kUnlimited = std::numeric_limits<float>::infinity();
    // The values start at their target of 0.1 with no velocity, matching dissolves that have
    // already settled.
    std::vector<float> timers(kBurning, 0), values(kBurning, 0.1f), velocities(kBurning, 0);
    for (auto _ : state) {
        field.runtime->Step(kFrame);
        for (int i = 0; i < kBurning; ++i) {
            timers[i] += kFrame;
            values[i] = engine::math::SmoothDamp(values[i], 0.1f, velocities[i], 0.1f, kUnlimited, kFrame);
            engine::Material* material = field.renderers[i]->material();
            if (material->HasProperty(Flammable::kDissolveProperty))
                material->SetFloat(Flammable::kDissolveProperty, values[i]);
        }
        // The timers are never read, so without this the compiler could drop their additions.
        benchmark::DoNotOptimize(timers.data());
    }
    // Puts the shared field back for whichever run comes next.
    SetBurning(field, true);
    state.SetItemsProcessed(state.iterations() * kBurning);
}
BENCHMARK(BM_BurningFrameBare);

}  // namespace

BENCHMARK_MAIN();
