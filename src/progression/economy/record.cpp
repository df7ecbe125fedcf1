/*
 * Runs a pickup's life: Start drops it when its record is already owned, Update spins the model,
 * and TriggerAction hands the record to Records and removes the object.
 */
#include "progression/economy/record.h"

#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "foundation/gameevents/game_event_manager.h"
#include "progression/economy/records.h"

namespace {
constexpr float kDegreesPerGameSecond = 180;
}  // namespace

void Record::Start() {
    if (Records::HasRecord(_recordData.Get())) {
        engine::Destroy(&gameObject());
        return;
    }
    engine::MeshRenderer* renderer = _meshRenderer.Get();
    const RecordData* data = _recordData.Get();
    if (renderer && data) renderer->SetSharedMaterial(data->modelMaterial.Get());
}

void Record::Update() {
    // Scaling by the frame time keeps the speed steady: a frame of 0.05 s turns the model 9
    // degrees.
    if (engine::MeshRenderer* renderer = _meshRenderer.Get())
        renderer->transform().Rotate({0, kDegreesPerGameSecond * engine::Time::deltaTime(), 0}, true);
}

void Record::TriggerAction(Actor* actor) {
    TriggerObject::TriggerAction(actor);
    // Collected before the triggers fire.
    Records::CollectRecord(_recordData.Get());
    Corvo::Common::GameEvents::GameEventManager::Execute(_collectEvents);
    engine::Destroy(&gameObject());
}
