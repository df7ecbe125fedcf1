/*
 * Shows the place on the entering actor's HUD banner when it can, then records the zone in state
 * shared by all such volumes, where it stays until something sets another.
 */
#include "world/props/trigger_object_named_location.h"

#include "ui/hud/hud.h"
#include "ui/hud/hud_location.h"

engine::ManagerState<TriggerObject_NamedLocation::State> TriggerObject_NamedLocation::state;

void TriggerObject_NamedLocation::TriggerAction(Actor* actor) {
    TriggerObject::TriggerAction(actor);
    if (_showPopup && _locationName)
        if (HUD* hud = HUD::GetHUD(actor))
            if (HUD_Location* banner = hud->GetElement<HUD_Location>()) banner->EnterLocation(this);
    state->_currentZone = _zone;
}
