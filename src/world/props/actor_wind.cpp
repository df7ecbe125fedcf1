/*
 * Keeps a list of records, one per added volume, each with a blocked flag that SetBlocked sets for
 * both blocking calls. The query walks the list in order, so with records A (blocked) and B (open)
 * it returns B, and A again once A is unblocked.
 */
#include "world/props/actor_wind.h"

#include <algorithm>

#include "world/props/wind_trigger.h"

void Actor_Wind::AddWindTrigger(WindTrigger* windTrigger) {
    if (!windTrigger) return;
    _windTriggers.push_back({engine::Ref<WindTrigger>(windTrigger), false});
}

void Actor_Wind::RemoveWindTrigger(WindTrigger* windTrigger) {
    // Records whose reference is empty go too, so each removal also sweeps out volumes that no
    // longer exist.
    std::erase_if(_windTriggers, [windTrigger](const ActiveWindTrigger& record) {
        return record.windTrigger.Get() == windTrigger || !record.windTrigger;
    });
}

void Actor_Wind::BlockWindTrigger(WindTrigger* windTrigger) {
    SetBlocked(windTrigger, true);
}

void Actor_Wind::UnblockWindTrigger(WindTrigger* windTrigger) {
    SetBlocked(windTrigger, false);
}

void Actor_Wind::SetBlocked(WindTrigger* windTrigger, bool blocked) {
    for (ActiveWindTrigger& record : _windTriggers)
        if (record.windTrigger.Get() == windTrigger) record.blocked = blocked;
}

WindTrigger* Actor_Wind::GetActiveWindTrigger() const {
    for (const ActiveWindTrigger& record : _windTriggers)
        if (WindTrigger* volume = record.windTrigger.Get(); volume && !record.blocked) return volume;
    return nullptr;
}
