#pragma once

#include <cstddef>
#include <vector>

#include "foundation/utility/request_group.h"
#include "player/movement/gravity_freeze.h"

struct GravityFreezeRules {
    static constexpr RequestOrder order = RequestOrder::AsAdded;
    static constexpr std::size_t typical = 4;
    static constexpr RequestGroupWords words{
        .group = "GravityFreezeGroup",
        .operation = "AddGravityFreeze",
        .kind = "gravity freeze",
        .noun = "freeze",
        .remedy = "Create a new freeze each time the effect starts again."};
};

// The gravity freezes held on a mover, in the order of adding. Holds and releases them like
// MovementSourceGroup.
class GravityFreezeGroup {
public:
    GravityFreezeGroup() = default;

    // Once; a destroyed freeze is refused with an error.
    void AddGravityFreeze(GravityFreeze* gravityFreeze) { _gravityFreezes.Add(gravityFreeze); }

    bool GravityFrozen() const { return !_gravityFreezes.empty(); }
    const std::vector<GravityFreeze*>& gravityFreezes() const { return _gravityFreezes.requests(); }

private:
    RequestGroup<GravityFreeze, GravityFreezeRules> _gravityFreezes;  // order of adding
};
