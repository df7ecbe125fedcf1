#pragma once

#include <utility>

#include "foundation/gameevents/game_event_trigger.h"
#include "foundation/gameevents/trigger_object.h"

// Runs the merchants' introduction once per game: the saved custom value "Merchant.FirstTime"
// remembers that it ran.
class TriggerObject_MerchantFirstTime : public TriggerObject {
public:
    static constexpr const char* kFirstTimeValue = "Merchant.FirstTime";

    bool CanTrigger(Actor* actor) override;
    void TriggerAction(Actor* actor) override;

    // ---- Authoring --------------------------------------------------------------------------------
    void SetTriggers(Corvo::Common::GameEvents::GameEventTriggerList triggers) {
        _triggers = std::move(triggers);
    }

private:
    Corvo::Common::GameEvents::GameEventTriggerList _triggers;
};
