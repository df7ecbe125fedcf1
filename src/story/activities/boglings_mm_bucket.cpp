/*
 * Holds what a carried bucket contains and eases its look towards it. AddMixture and MixtureSorted
 * work on the shared mixture list; Update derives a target fill and colour from that list each
 * frame and moves the shown values towards them. The scene objects are kept as references that are
 * tested before use, so a bucket without a mesh, surface or pickup still runs.
 */
#include "story/activities/boglings_mm_bucket.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/move_towards.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "forms/abilities/actor_heavy_pick_up.h"
#include "forms/ability_objects/heavy_pick_up.h"
#include "player/actor/actor.h"

void BoglingsMM_Bucket::SetMesh(engine::Renderer* mesh) {
    _mesh = mesh;
}
void BoglingsMM_Bucket::SetLiquidTopRenderer(engine::Renderer* renderer) {
    _liquidTopRenderer = renderer;
}
void BoglingsMM_Bucket::SetPickup(HeavyPickUp* pickup) {
    _pickup = pickup;
}
void BoglingsMM_Bucket::SetLiquidTop(engine::Transform* surface) {
    _liquidTop = surface ? &surface->gameObject() : nullptr;
}
HeavyPickUp* BoglingsMM_Bucket::pickup() const {
    return _pickup.Get();
}

bool BoglingsMM_Bucket::IsHeld() const {
    const HeavyPickUp* pickup = _pickup.Get();
    return pickup && pickup->holdingActor();
}

void BoglingsMM_Bucket::AddMixture(int ingredient) {
    if (!IsHeld() || !CanMix()) return;
    // With {1, 1} held, another 1 is refused; with {1, 2} held, a 1 goes in and gives {1, 2, 1}.
    if (mixture.size() == 2 && mixture[0] == mixture[1] && mixture[0] == ingredient) return;
    mixture.push_back(ingredient);
}

const std::vector<int>& BoglingsMM_Bucket::MixtureSorted() {
    // Sorts the member itself, so the order of adding is lost, and the returned reference follows
    // later changes.
    std::sort(mixture.begin(), mixture.end());
    return mixture;
}

void BoglingsMM_Bucket::ThrowBucket() {
    HeavyPickUp* pickup = _pickup.Get();
    if (!pickup) return;
    pickup->SetCanThrow(true);
    Actor* carrier = pickup->holdingActor();
    if (Actor_HeavyPickUp* lift = carrier ? carrier->GetBehaviour<Actor_HeavyPickUp>() : nullptr)
        lift->Throw();
}

engine::Vector3 BoglingsMM_Bucket::TargetColour() const {
    engine::Vector3 sum{0, 0, 0};
    int counted = 0;
    for (int ingredient : mixture) {
        // An index without a colour is left out of the sum and the count, so the mean covers the
        // known ones.
        if (ingredient < 0 || ingredient >= static_cast<int>(_colors.size())) continue;
        const engine::Color& colour = _colors[static_cast<size_t>(ingredient)];
        sum += engine::Vector3(colour.r, colour.g, colour.b);
        ++counted;
    }
    // With nothing counted this returns black instead of dividing by zero.
    return counted ? sum / static_cast<float>(counted) : sum;
}

void BoglingsMM_Bucket::Update() {
    const float delta = engine::Time::deltaTime();
    // One ingredient gives 1 / 3 * 0.666 = 0.222, reached from empty in about 0.44 seconds.
    _targetFill = static_cast<float>(mixture.size()) / kMaxIngredients * kFullFill;
    _currentFill = engine::math::MoveTowards(_currentFill, _targetFill, kFillRate * delta);
    if (engine::Renderer* mesh = _mesh.Get())
        if (engine::Material* material = mesh->material()) material->SetFloat("_ClipEnd", _currentFill);

    if (engine::GameObject* top = _liquidTop.Get()) {
        engine::Transform* surface = &top->transform();
        // A fill of 0.333 is half of kFullFill, which puts the surface at -0.324.
        const float height = engine::math::LerpUnclamped(kSurfaceLow, kSurfaceHigh, _currentFill / kFullFill);
        surface->SetLocalPosition({0, height, 0});
        // Below 0.23 the width grows with the fill: 0.115 gives a scale of 0.515.
        const float scale = _currentFill >= kSurfaceFullFrom
                                ? kSurfaceScale
                                : _currentFill / kSurfaceFullFrom * kSurfaceScale;
        surface->SetLocalScale({scale, scale, scale});
    }

    _targetColor = TargetColour();
    _currentColor = engine::math::MoveTowards(_currentColor, _targetColor, kColourRate * delta);
    const engine::Color colour{_currentColor.x, _currentColor.y, _currentColor.z, 1};
    for (const auto* renderer : {&_mesh, &_liquidTopRenderer})
        if (engine::Renderer* live = renderer->Get())
            if (engine::Material* material = live->material()) material->SetColor("_Color", colour);
}
