#pragma once

#include <vector>

#include "engine/core/object.h"
#include "player/actor/actor_behaviour.h"

class TriggerObject_IndoorVolume;

// Which indoor volumes a character stands in. The volumes add and remove themselves as the
// character enters and leaves them; a volume destroyed meanwhile drops out at the next frame.
class Actor_Indoors : public ActorBehaviour {
public:
    // ---- Queries ----------------------------------------------------------------------------------
    bool indoors() const { return !_indoorVolumes.empty(); }  // inside at least one indoor volume

    // ---- Called by the indoor volumes -------------------------------------------------------------
    void AddIndoorsVolume(TriggerObject_IndoorVolume* indoorVolume);     // no effect when present
    void RemoveIndoorsVolume(TriggerObject_IndoorVolume* indoorVolume);  // no effect when absent

    void UpdateBehaviour() override;  // forgets volumes that have been destroyed

private:
    std::vector<engine::Ref<TriggerObject_IndoorVolume>> _indoorVolumes;  // each volume once
};
