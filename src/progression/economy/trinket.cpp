/*
 * Runs a trinket pickup: it shows a spinning model while the trinket is not owned, and hands the
 * trinket to Trinkets when touched. The model is a child of the pickup, kept in a reference that
 * Update tests each frame.
 */
#include "progression/economy/trinket.h"

#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "foundation/gameevents/game_event_manager.h"
#include "progression/economy/trinkets.h"

namespace {
constexpr float kModelScale = 1.5f;
constexpr float kDegreesPerGameSecond = 180;
}  // namespace

void Trinket::Start() {
    if (Trinkets::HasTrinket(_trinketData.Get())) {
        engine::Destroy(&gameObject());
        // Destroy does not leave the function; without this return an owned trinket would still
        // spawn its model.
        return;
    }
    const TrinketData* data = _trinketData.Get();
    const engine::Prefab* mesh = data ? data->meshPrefab.Get() : nullptr;
    // A pickup without a model stays in place and can still be taken.
    if (!mesh) return;
    engine::GameObject* model =
        engine::Instantiate(*mesh, transform().position(), engine::math::Identity(), &transform());
    model->transform().SetLocalPosition({0, 0, 0});
    model->transform().SetLocalScale({kModelScale, kModelScale, kModelScale});
    _trinketMesh = model;
}

void Trinket::Update() {
    // Scaling by the frame time keeps the speed independent of frame rate: a 0.02 second frame
    // turns 3.6 degrees.
    if (engine::GameObject* model = _trinketMesh.Get())
        model->transform().Rotate({0, kDegreesPerGameSecond * engine::Time::deltaTime(), 0}, true);
}

void Trinket::TriggerAction(Actor* actor) {
    TriggerObject::TriggerAction(actor);
    // Collected first, so the collect triggers run after the trinket has been handed over.
    Trinkets::CollectTrinket(_trinketData.Get());
    Corvo::Common::GameEvents::GameEventManager::Execute(_collectEvents);
    engine::Destroy(&gameObject());
}
