#pragma once

#include <vector>

#include "engine/core/object.h"
#include "player/actor/actor_behaviour.h"

class WindTrigger;

// Which wind volumes a character stands in and whether something upwind shelters him from each. The
// volumes add, block and remove themselves; the crystal bridge reads the wind that reaches him.
class Actor_Wind : public ActorBehaviour {
public:
    struct ActiveWindTrigger {
        engine::Ref<WindTrigger> windTrigger;
        bool blocked = false;
    };

    // ---- Called by the wind volumes ---------------------------------------------------------------
    void AddWindTrigger(WindTrigger* windTrigger);     // a new record, not blocked
    void RemoveWindTrigger(WindTrigger* windTrigger);  // every record of that volume
    void BlockWindTrigger(WindTrigger* windTrigger);   // every record of that volume
    void UnblockWindTrigger(WindTrigger* windTrigger);

    // ---- Queries ----------------------------------------------------------------------------------
    // The volume of the first record, in the order added, that is not blocked; none without one.
    WindTrigger* GetActiveWindTrigger() const;
    const std::vector<ActiveWindTrigger>& windTriggers() const { return _windTriggers; }

private:
    void SetBlocked(WindTrigger* windTrigger, bool blocked);

    std::vector<ActiveWindTrigger> _windTriggers;  // in the order the volumes were entered
};
