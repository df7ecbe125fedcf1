#pragma once

#include <string>
#include <utility>

#include "engine/core/object.h"
#include "engine/runtime/manager_state.h"
#include "foundation/events/secure_event.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "foundation/gameevents/trigger_object.h"

class MissionData;

// The trigger volume of a one-off pickup. With an id it stays taken: it removes itself when it
// starts, or when a slot loads, once the id is recorded, and records it when the player takes it.
// Without an id it is taken anew after every reload of its scene.
class TriggerObject_Collectable : public TriggerObject {
public:
    void Start() override;  // listens to slot loads; goes when its id is recorded
    // The base action, the mission, the custom value, the triggers, the voice-line event and the
    // record (with an id only), then the pickup goes.
    void TriggerAction(Actor* actor) override;
    void CollectablesLoadedReceived();

    // Raised when a find should be commented by the hero's voice lines (coins raise it too).
    static Corvo::Common::Utility::SecureEvent<>& collectableCollectedEvent() { return state->collected; }

    const std::string& uniqueID() const { return _uniqueID; }

    // ---- Authoring --------------------------------------------------------------------------------
    void SetUniqueID(std::string id) { _uniqueID = std::move(id); }
    void SetCollectableMission(MissionData* mission);
    void SetCustomValueID(std::string id) { _customValueID = std::move(id); }
    void SetTriggerVOClip(bool on) { _triggerVOClip = on; }
    void SetTriggers(Corvo::Common::GameEvents::GameEventTriggerList triggers) {
        _triggers = std::move(triggers);
    }

protected:
    // Recorded as taken, so the pickup is gone for good: its own id is collected.
    virtual bool IsTaken() const;

private:
    std::string _uniqueID;                         // empty: taken anew after every reload
    engine::Ref<MissionData> _collectableMission;  // started on taking, when set
    std::string _customValueID;                    // raised by 1 on taking, when set
    bool _triggerVOClip = false;                   // taking raises collectableCollectedEvent (with an id)
    Corvo::Common::GameEvents::GameEventTriggerList _triggers;

    struct State {
        Corvo::Common::Utility::SecureEvent<> collected;
    };
    static engine::ManagerState<State> state;
};
