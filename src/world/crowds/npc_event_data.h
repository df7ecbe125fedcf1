#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/scene/data_asset.h"

namespace npc {

class NPCEventListener;

// A designers' channel for the pedestrians: raising it calls the response of every listener
// registered with it, the last registered first.
class NPCEventData : public engine::DataAsset {
public:
    using DataAsset::DataAsset;

    void Raise();
    void RegisterListener(NPCEventListener* listener);    // no effect when it is there
    void UnregisterListener(NPCEventListener* listener);  // no effect when it is not

    const std::vector<engine::Ref<NPCEventListener>>& eventListeners() const { return _eventListeners; }

private:
    std::vector<engine::Ref<NPCEventListener>> _eventListeners;  // in the order registered
};

}  // namespace npc
