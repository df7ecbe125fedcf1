/*
 * Tracks freezes by plain pointer: adding one subscribes to its destroy event, and that event
 * takes it out again, so the list keeps no freeze past its destruction.
 */
#include "player/movement/gravity_freeze_group.h"

#include <algorithm>

#include "engine/core/log.h"
#include "player/movement/request_membership.h"

namespace {
constexpr size_t kTypicalFreezes = 4;
}

GravityFreezeGroup::GravityFreezeGroup() {
    _gravityFreezes.reserve(kTypicalFreezes);
}

GravityFreezeGroup::~GravityFreezeGroup() {
    // Freezes can outlive the group; unsubscribing keeps their later destroy events from calling
    // into a dead object.
    for (GravityFreeze* freeze : _gravityFreezes)
        freeze->destroyEvent().RemoveListener(this, &GravityFreezeGroup::GravityFreezeDestroyed);
}

void GravityFreezeGroup::AddGravityFreeze(GravityFreeze* gravityFreeze) {
    if (!AcceptsRequest(_gravityFreezes, gravityFreeze, "GravityFreezeGroup", "AddGravityFreeze",
                        "gravity freeze", "freeze"))
        return;
    _gravityFreezes.push_back(gravityFreeze);
    gravityFreeze->destroyEvent().AddListener(this, &GravityFreezeGroup::GravityFreezeDestroyed);
}

void GravityFreezeGroup::GravityFreezeDestroyed(GravityFreeze* gravityFreeze) {
    auto found = std::find(_gravityFreezes.begin(), _gravityFreezes.end(), gravityFreeze);
    // Erasing shifts later entries down, which keeps the order of adding.
    if (found != _gravityFreezes.end()) _gravityFreezes.erase(found);
    gravityFreeze->destroyEvent().RemoveListener(this, &GravityFreezeGroup::GravityFreezeDestroyed);
}
