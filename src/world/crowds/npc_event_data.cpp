/*
 * Keeps a channel's list of listeners in step with which listeners are enabled. A listener
 * registers in OnEnable and unregisters in OnDisable, and SetEvent moves it between channels while
 * it is enabled. Raise calls whoever is registered, and entries whose listener is gone are dropped
 * at the next change to the list.
 */
#include "world/crowds/npc_event_data.h"

#include <algorithm>

#include "world/crowds/npc_event_listener.h"

namespace npc {

void NPCEventData::Raise() {
    // From the last: a response that unregisters its own listener leaves the earlier ones in place.
    for (size_t i = _eventListeners.size(); i-- > 0;) {
        // One response may remove several listeners: if the call at index 2 of three removes two,
        // index 1 no longer exists and is passed over.
        if (i >= _eventListeners.size()) continue;
        if (NPCEventListener* listener = _eventListeners[i].Get()) listener->OnEventRaised();
    }
}

void NPCEventData::RegisterListener(NPCEventListener* listener) {
    if (!listener) return;
    std::erase_if(_eventListeners, [](const engine::Ref<NPCEventListener>& entry) { return !entry; });
    if (std::find(_eventListeners.begin(), _eventListeners.end(), listener) == _eventListeners.end())
        _eventListeners.emplace_back(listener);
}

void NPCEventData::UnregisterListener(NPCEventListener* listener) {
    std::erase_if(_eventListeners, [listener](const engine::Ref<NPCEventListener>& entry) {
        return !entry || entry.Get() == listener;
    });
}

void NPCEventListener::SetEvent(NPCEventData* event) {
    const bool listening = isActiveAndEnabled();
    // A disabled listener is in no list, so only the reference changes and OnEnable registers it
    // later.
    if (listening && _event) _event->UnregisterListener(this);
    _event = event;
    if (listening && event) event->RegisterListener(this);
}

void NPCEventListener::OnEnable() {
    if (NPCEventData* event = _event.Get()) event->RegisterListener(this);
}

void NPCEventListener::OnDisable() {
    if (NPCEventData* event = _event.Get()) event->UnregisterListener(this);
}

}  // namespace npc
