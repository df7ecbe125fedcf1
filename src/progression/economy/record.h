#pragma once

#include <utility>

#include "engine/core/object.h"
#include "engine/render/mesh_renderer.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "foundation/gameevents/trigger_object.h"
#include "progression/economy/record_data.h"

// A record lying in the world: its model, in the record's material, spins half a turn per game
// second, and touching it gives the record. A pickup of a record owned already goes when it starts.
class Record : public TriggerObject {
public:
    void Start() override;   // goes when owned; otherwise the model takes the record's material
    void Update() override;  // the model turns about the world's up axis
    // The base action, the record collected, the collect triggers, then the pickup goes.
    void TriggerAction(Actor* actor) override;

    RecordData* recordData() const { return _recordData.Get(); }

    // ---- Authoring --------------------------------------------------------------------------------
    void SetRecordData(RecordData* data) { _recordData = data; }
    void SetMeshRenderer(engine::MeshRenderer* renderer) { _meshRenderer = renderer; }
    void SetCollectEvents(Corvo::Common::GameEvents::GameEventTriggerList events) {
        _collectEvents = std::move(events);
    }

private:
    engine::Ref<RecordData> _recordData;
    engine::Ref<engine::MeshRenderer> _meshRenderer;  // the spinning model
    Corvo::Common::GameEvents::GameEventTriggerList _collectEvents;
};
