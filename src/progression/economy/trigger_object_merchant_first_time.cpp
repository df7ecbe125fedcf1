/*
 * Gates a trigger on a saved custom value: 0 lets the base conditions decide, anything else
 * refuses.
 */
#include "progression/economy/trigger_object_merchant_first_time.h"

#include "foundation/gameevents/custom_values.h"
#include "foundation/gameevents/game_event_manager.h"

bool TriggerObject_MerchantFirstTime::CanTrigger(Actor* actor) {
    if (CustomValues::GetCustomValue(kFirstTimeValue) != 0) return false;
    return TriggerObject::CanTrigger(actor);
}

void TriggerObject_MerchantFirstTime::TriggerAction(Actor* actor) {
    TriggerObject::TriggerAction(actor);
    // Set before the triggers execute, so a CanTrigger check made while they run already refuses.
    CustomValues::SetCustomValue(kFirstTimeValue, 1);
    Corvo::Common::GameEvents::GameEventManager::Execute(_triggers);
}
