#pragma once

#include <utility>

#include "engine/core/object.h"
#include "engine/scene/game_object.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "foundation/gameevents/trigger_object.h"
#include "progression/economy/trinket_data.h"

// A trinket lying in the world: its model spins half a turn per game second, and touching it gives
// the trinket. A pickup of a trinket owned already goes when it starts.
class Trinket : public TriggerObject {
public:
    void Start() override;   // goes when owned; otherwise spawns the model, 1.5 times its size
    void Update() override;  // the model turns about the world's up axis
    // The base action, the trinket collected, the collect triggers, then the pickup goes.
    void TriggerAction(Actor* actor) override;

    TrinketData* trinketData() const { return _trinketData.Get(); }
    engine::GameObject* trinketMesh() const { return _trinketMesh.Get(); }

    // ---- Authoring --------------------------------------------------------------------------------
    void SetTrinketData(TrinketData* data) { _trinketData = data; }
    void SetCollectEvents(Corvo::Common::GameEvents::GameEventTriggerList events) {
        _collectEvents = std::move(events);
    }

private:
    engine::Ref<TrinketData> _trinketData;
    Corvo::Common::GameEvents::GameEventTriggerList _collectEvents;
    engine::Ref<engine::GameObject> _trinketMesh;  // the spawned model
};
