#pragma once

#include "player/actor/actor_behaviour.h"
#include "presentation/effects/rim_color_change.h"

// The form's silhouette glow. The abilities that glow (the rage after a roar, super speed) add
// their requests to its group; the highest level is the one shown. The shipped forms have no model
// with a rim shader yet, so nothing eases toward the winner; the group is what abilities and tests
// read.
class Actor_RimColor : public ActorBehaviour {
public:
    // ---- Commands ---------------------------------------------------------------------------------
    void AddRimColorChange(RimColorChange* change) { _rimColorChangeGroup.AddRimColorChange(change); }

    // ---- Queries ----------------------------------------------------------------------------------
    RimColorChangeGroup& rimColorChangeGroup() { return _rimColorChangeGroup; }
    const RimColorChangeGroup& rimColorChangeGroup() const { return _rimColorChangeGroup; }

private:
    RimColorChangeGroup _rimColorChangeGroup;  // lives as long as the behaviour
};
