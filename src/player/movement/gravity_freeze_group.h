#pragma once

#include <vector>

#include "player/movement/gravity_freeze.h"

// The gravity freezes held on a mover, in the order of adding. Holds and releases them like
// MovementSourceGroup.
class GravityFreezeGroup {
public:
    GravityFreezeGroup();
    ~GravityFreezeGroup();
    GravityFreezeGroup(const GravityFreezeGroup&) = delete;
    GravityFreezeGroup& operator=(const GravityFreezeGroup&) = delete;

    void AddGravityFreeze(GravityFreeze* gravityFreeze);  // once; a destroyed freeze is refused

    bool GravityFrozen() const { return !_gravityFreezes.empty(); }
    const std::vector<GravityFreeze*>& gravityFreezes() const { return _gravityFreezes; }

private:
    void GravityFreezeDestroyed(GravityFreeze* gravityFreeze);

    std::vector<GravityFreeze*> _gravityFreezes;  // order of adding
};
