#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/events/secure_event.h"
#include "foundation/networking/network_message.h"
#include "foundation/networking/network_object.h"

namespace Corvo::Common::GenericNetworking {

class NetworkRoom;
class NetworkUser;
using NetworkRoomRef = std::shared_ptr<NetworkRoom>;
using NetworkUserRef = std::shared_ptr<NetworkUser>;

// A multicast event without the typed event's guarantees: adding a listener twice registers it
// twice, and listeners run in the order added. A listener may carry a tag by which it is removed.
template <class... Ts>
class PlainEvent {
public:
    using Call = std::function<void(const Ts&...)>;
    void AddListener(Call call, const void* tag = nullptr) { _calls.push_back({std::move(call), tag}); }
    // Removes the last registration carrying `tag`; an unknown tag is ignored.
    void RemoveListener(const void* tag) {
        for (auto it = _calls.rbegin(); it != _calls.rend(); ++it)
            if (it->tag == tag) {
                _calls.erase(std::next(it).base());
                return;
            }
    }
    size_t listenerCount() const { return _calls.size(); }
    void Invoke(const Ts&... params) {
        // A copy: a listener may add or remove listeners while the event runs.
        const std::vector<Entry> calls = _calls;
        for (const Entry& entry : calls) entry.call(params...);
    }

private:
    struct Entry {
        Call call;
        const void* tag;
    };
    std::vector<Entry> _calls;
};

class NetworkMessageEvent : public Utility::SecureEvent<NetworkMessageRef> {};
class NetworkObjectEvent : public Utility::SecureEvent<NetworkObjectRef> {};
class RoomEvent : public Utility::SecureEvent<NetworkRoomRef> {};
class RoomListEvent : public Utility::SecureEvent<std::vector<NetworkRoomRef>> {};
class UserEvent : public PlainEvent<NetworkUserRef> {};
// For adapters: a user and its new state. Nothing in the layer holds or raises one.
class NetworkUserStateEvent : public PlainEvent<NetworkUserRef, NetworkObjectRef> {};

}  // namespace Corvo::Common::GenericNetworking
