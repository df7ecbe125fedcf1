/*
 * Builds the orb pickup on the collectable one: the base action takes and records it, then a
 * delayed event hands the orb's data to the gain. The check for a taken orb is widened to the
 * data's id. Powerup skips all of that and fires its popup trigger directly.
 */
#include "progression/economy/trigger_object_stat_orb.h"

#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/utility/global_references.h"
#include "progression/economy/collectable_saving.h"

namespace {
constexpr float kGainDelay = 0.5f;  // game seconds between the touch and the gain
}  // namespace

void TriggerObject_StatOrb::TriggerAction(Actor* actor) {
    TriggerObject_Collectable::TriggerAction(actor);
    const GlobalReferences* globals = GlobalReferences::instance();
    // Without the global references the pickup is still taken, but no gain event goes out.
    if (!globals) return;
    using Corvo::Common::GameEvents::GameEventTrigger;
    GameEventTrigger gain(globals->gainStatOrbEvent, kGainDelay, Corvo::Common::GameEvents::TimeType::Scaled);
    // The event carries the orb data itself, so its receiver need not find the pickup half a
    // second later.
    gain.objects.push_back({"StatOrb", _statOrbData.Get()});
    Corvo::Common::GameEvents::GameEventManager::Execute(
        Corvo::Common::GameEvents::GameEventTriggerList{gain});
}

bool TriggerObject_StatOrb::IsTaken() const {
    if (TriggerObject_Collectable::IsTaken()) return true;
    const StatOrbData* data = _statOrbData.Get();
    // Missing data or an empty data id counts as not taken.
    return data && !data->id.empty() && CollectableSaving::IsCollected(data->id);
}

void Powerup::TriggerAction(Actor* actor) {
    TriggerObject::TriggerAction(actor);
    _popupTrigger.Trigger(true);
    engine::Destroy(&gameObject());
}
