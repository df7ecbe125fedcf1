#include "player/movement/gravity_freeze_group.h"

#include <algorithm>

#include "engine/core/log.h"

namespace {
constexpr size_t kTypicalFreezes = 4;
}

GravityFreezeGroup::GravityFreezeGroup() {
    _gravityFreezes.reserve(kTypicalFreezes);
}

GravityFreezeGroup::~GravityFreezeGroup() {
    for (GravityFreeze* freeze : _gravityFreezes)
        freeze->destroyEvent().RemoveListener(this, &GravityFreezeGroup::GravityFreezeDestroyed);
}

void GravityFreezeGroup::AddGravityFreeze(GravityFreeze* gravityFreeze) {
    if (gravityFreeze == nullptr) {
        engine::Log::Error("GravityFreezeGroup: AddGravityFreeze was given no freeze; nothing was added.");
        return;
    }
    if (gravityFreeze->destroyed()) {
        // Left in the group it would suspend the character's gravity for good.
        engine::Log::Error("GravityFreezeGroup: the gravity freeze \"" + gravityFreeze->tag() +
                           "\" was destroyed before it was added, so it was refused. Create a new freeze "
                           "each time the effect starts again.");
        return;
    }
    if (std::find(_gravityFreezes.begin(), _gravityFreezes.end(), gravityFreeze) != _gravityFreezes.end())
        return;
    _gravityFreezes.push_back(gravityFreeze);
    gravityFreeze->destroyEvent().AddListener(this, &GravityFreezeGroup::GravityFreezeDestroyed);
}

void GravityFreezeGroup::GravityFreezeDestroyed(GravityFreeze* gravityFreeze) {
    auto found = std::find(_gravityFreezes.begin(), _gravityFreezes.end(), gravityFreeze);
    if (found != _gravityFreezes.end()) _gravityFreezes.erase(found);
    gravityFreeze->destroyEvent().RemoveListener(this, &GravityFreezeGroup::GravityFreezeDestroyed);
}
