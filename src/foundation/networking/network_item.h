#pragma once

#include <cstdint>
#include <memory>

#include "engine/scene/component.h"
#include "foundation/networking/network_events.h"
#include "foundation/networking/network_object.h"

namespace Corvo::Common::GenericNetworking {

// A replicated object in the scene. Its state keeps only flags, integers, reals and texts: nested
// values of an update reach the listeners but are not stored.
class NetworkItem : public engine::Component {
public:
    // Sets both identifiers, starts from an empty state, then takes `newData` as an update.
    void Initialize(int32_t newUniqueID, int32_t newTemplateID, const NetworkObjectRef& newData);
    void ReceiveUpdate(const NetworkObjectRef& newData);  // merges, then raises receiveUpdateEvent

    int32_t uniqueID() const { return _uniqueID; }
    int32_t templateID() const { return _templateID; }
    const NetworkObject& data() const { return *_data; }
    NetworkObjectEvent& receiveUpdateEvent() { return _receiveUpdateEvent; }

private:
    NetworkObjectEvent _receiveUpdateEvent;
    int32_t _uniqueID = 0;    // by which updates and look-ups find the item
    int32_t _templateID = 0;  // the template it was made from
    NetworkObjectRef _data = std::make_shared<NetworkObject>();
};

}  // namespace Corvo::Common::GenericNetworking
