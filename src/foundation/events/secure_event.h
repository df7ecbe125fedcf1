#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <utility>
#include <vector>

#include "foundation/events/listener.h"

namespace Corvo::Common::Utility {

// Typed multicast event with 0 to 4 payload values (SecureEvent<> has none). Delivery is synchronous
// and in registration order; a listener is never registered twice by accident, and a listener whose
// engine owner has been destroyed is never called. Main thread only.
//
// Changes made by listeners during an Invoke (add, remove, clear) take effect from the next Invoke.
// An Invoke whose registrations have not changed since the previous one allocates nothing.
// Trap: the event must outlive its own Invoke; a listener may destroy engine objects (their memory
// stays until the frame ends) but must not delete the plain publisher that holds the event.
template <class... Ts>
class SecureEvent {
    static_assert(sizeof...(Ts) <= 4, "a typed event carries at most four payload values");

public:
    using Listener = Utility::Listener<Ts...>;

    SecureEvent() = default;
    SecureEvent(const SecureEvent&) = delete;  // publishers hand out the one object
    SecureEvent& operator=(const SecureEvent&) = delete;

    // Subscription
    void AddListener(const Listener& call) { AddListener(call, true); }
    void AddListener(const Listener& call, bool noDuplicates);  // false: a second registration, called twice
    template <class C, class M>
    requires std::is_member_function_pointer_v<M>
    void AddListener(C* owner, M method, bool noDuplicates = true) {
        AddListener(Listener(owner, method), noDuplicates);
    }
    // The member function named at compile time, AddListener<&Foo::OnBar>(this): the same listener
    // as AddListener(this, &Foo::OnBar), a little cheaper to call.
    template <auto Method, class C>
    requires std::is_member_function_pointer_v<decltype(Method)>
    void AddListener(C* owner, bool noDuplicates = true) {
        AddListener(Listener::template Bind<Method>(owner), noDuplicates);
    }
    void RemoveListener(const Listener& call);  // every registration of it; unknown listeners are ignored
    template <class C, class M>
    requires std::is_member_function_pointer_v<M>
    void RemoveListener(C* owner, M method) { RemoveListener(Listener(owner, method)); }
    void RemoveAllListeners();
    SecureEvent& operator+=(const Listener& call) {
        AddListener(call);
        return *this;
    }
    SecureEvent& operator-=(const Listener& call) {
        RemoveListener(call);
        return *this;
    }

    // Queries
    bool HasListener(const Listener& call) const;  // false once its owner is destroyed
    template <class C, class M>
    requires std::is_member_function_pointer_v<M>
    bool HasListener(C* owner, M method) const { return HasListener(Listener(owner, method)); }
    // Registrations held, those of destroyed owners not yet dropped included.
    size_t registrationCount() const { return _registrations.size(); }

    // Raising
    [[gnu::always_inline]] inline void Invoke(const Ts&... params);

private:
    void CleanEvent();
    [[gnu::noinline]] void InvokeSlow(const Ts&... params);  // nested, or the first after a change
    [[gnu::always_inline]] inline void RunPass(const std::vector<Listener>& pass, const Ts&... params);

    std::vector<Listener> _registrations;  // registration order; duplicates only when asked for
    std::unordered_set<ListenerKey, ListenerKeyHash> _listeners;  // identities known: duplicate guard
    std::vector<Listener> _snapshot;  // what the outermost Invoke walks; rebuilt only when stale
    // kStale: registrations changed, or a pass met a destroyed owner. kPassRunning: an outermost pass
    // is walking _snapshot (nested Invokes leave it set). One byte, so that the common Invoke tests
    // once and always reads what it last wrote whole.
    static constexpr uint8_t kStale = 1, kPassRunning = 2;
    uint8_t _state = 0;
    // The registration count at which the next one first drops those of destroyed owners (doubled
    // after each sweep, so adding stays constant time on average).
    static constexpr uint32_t kFirstSweep = 16;
    uint32_t _sweepAt = kFirstSweep;
};

// ---------------------------------------------------------------------------------------------------

template <class... Ts>
void SecureEvent<Ts...>::AddListener(const Listener& call, bool noDuplicates) {
    if (!call.IsOwnerAlive()) return;
    // A raise drops the listeners of destroyed owners; an event raised rarely (the return to the
    // main menu) would otherwise gather one for every owner that came and went in the meantime.
    if (_registrations.size() >= _sweepAt) {
        CleanEvent();
        _state |= kStale;
        _sweepAt = std::max(kFirstSweep, static_cast<uint32_t>(2 * _registrations.size()));
    }
    const bool known = !_listeners.insert(call.Key()).second;
    if (known && noDuplicates) return;
    _registrations.push_back(call);
    _state |= kStale;
}

template <class... Ts>
void SecureEvent<Ts...>::RemoveListener(const Listener& call) {
    const ListenerKey key = call.Key();
    if (_listeners.erase(key) == 0) return;
    std::erase_if(_registrations, [&key](const Listener& r) { return r.Key() == key; });
    _state |= kStale;
}

template <class... Ts>
void SecureEvent<Ts...>::RemoveAllListeners() {
    if (_registrations.empty()) return;
    _registrations.clear();
    _listeners.clear();
    _state |= kStale;
}

template <class... Ts>
bool SecureEvent<Ts...>::HasListener(const Listener& call) const {
    return call.IsOwnerAlive() && _listeners.contains(call.Key());
}

template <class... Ts>
void SecureEvent<Ts...>::CleanEvent() {
    const auto destroyed = [](const Listener& r) { return !r.IsOwnerAlive(); };
    for (const Listener& r : _registrations) {
        if (destroyed(r)) _listeners.erase(r.Key());
    }
    std::erase_if(_registrations, destroyed);
}

// The common case (outermost, nothing changed) stays small enough to inline into the publisher;
// everything else is out of line.
template <class... Ts>
void SecureEvent<Ts...>::Invoke(const Ts&... params) {
    if (_state != 0) [[unlikely]] {
        InvokeSlow(params...);
        return;
    }
    _state = kPassRunning;
    RunPass(_snapshot, params...);
    _state -= kPassRunning;  // keeps kStale from the pass
}

template <class... Ts>
void SecureEvent<Ts...>::InvokeSlow(const Ts&... params) {
    if (!(_state & kPassRunning)) {
        CleanEvent();
        _snapshot = _registrations;  // reuses the snapshot's capacity
        _state = kPassRunning;
        RunPass(_snapshot, params...);
        _state -= kPassRunning;
        return;
    }
    // Nested: the outer pass is walking _snapshot, so it is left alone. After a change this pass walks
    // its own copy, the one case that allocates.
    if (!(_state & kStale)) {
        RunPass(_snapshot, params...);
        return;
    }
    const std::vector<Listener> copy = _registrations;
    RunPass(copy, params...);
}

template <class... Ts>
void SecureEvent<Ts...>::RunPass(const std::vector<Listener>& pass, const Ts&... params) {
    for (const Listener& entry : pass) {
        if (!entry.OwnerStillAlive()) [[unlikely]] {  // every entry was alive when registered
            _state |= kStale;                         // CleanEvent forgets it before the next outermost pass
            continue;
        }
        entry.Call(params...);
    }
}

}  // namespace Corvo::Common::Utility
