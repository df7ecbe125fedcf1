/*
 * Ties a component to one game event on the bus. Awake subscribes ReceiveEvent, SetGameEvent
 * stores the event or moves the live subscription, and each send then runs ReceiveEvent, which
 * here only writes the debug line when the switch is on.
 */
#include "foundation/gameevents/game_event_receiver.h"

#include <cxxabi.h>

#include <cctype>
#include <cstdlib>
#include <typeinfo>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/utility/scrivo.h"

using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventManager;

namespace {
std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The demangler returns a malloc'd buffer, so the text is copied before the free. On failure the
// raw type name is used instead.
std::string FullTypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    return name;
}
}  // namespace

void GameEventReceiver::SetGameEvent(Corvo::Common::GameEvents::GameEventData* gameEvent) {
    if (!hasAwoken()) {
        _gameEvent = gameEvent;
        return;
    }
    // Built from the same owner and method as in Awake, so that it matches that subscription. The
    // removal must come before `_gameEvent` is overwritten, or the old event could no longer be
    // found.
    const GameEventManager::Handler handler(this, &GameEventReceiver::ReceiveEvent);
    GameEventManager::RemoveListener(_gameEvent.Get(), handler);
    _gameEvent = gameEvent;
    GameEventManager::AddListener(_gameEvent.Get(), handler);
}

void GameEventReceiver::Awake() {
    // The bus logs a missing event and subscribes nothing.
    GameEventManager::AddListener(_gameEvent.Get(), this, &GameEventReceiver::ReceiveEvent);
}

void GameEventReceiver::ReceiveEvent(const GameEventInfo&) {
    if (_debugLog) Corvo::Common::Utility::Scrivo::Log("GameEvents", DebugLine());
}

std::string GameEventReceiver::DebugLine() const {
    const Corvo::Common::GameEvents::GameEventData* event = _gameEvent.Get();
    return fmt::format("Event {} triggered of type {}", Upper(event ? event->name() : std::string()),
                       Upper(FullTypeName(typeid(*this))));
}
