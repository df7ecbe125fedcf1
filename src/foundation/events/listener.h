#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/object.h"

namespace Corvo::Common::Utility {

// Who a listener is, independent of how it was built. Two keys are equal when they name the same
// operation on the same owner; for engine owners the owner is its handle (slot and generation), so
// a new object that reuses a destroyed owner's address is a different owner.
struct ListenerKey {
    const void* thunk = nullptr;       // the call shape: one per (class, operation type) or closure type
    const void* target = nullptr;      // owner address, closure address, or null for a free function
    const void* ownerSlot = nullptr;   // engine owners only: handle identity
    uint32_t ownerGeneration = 0;      // engine owners only
    unsigned char operation[16] = {};  // member-function or function pointer bytes, zero padded

    friend bool operator==(const ListenerKey& a, const ListenerKey& b) {
        return a.thunk == b.thunk && a.target == b.target && a.ownerSlot == b.ownerSlot &&
               a.ownerGeneration == b.ownerGeneration &&
               std::memcmp(a.operation, b.operation, sizeof a.operation) == 0;
    }
};

struct ListenerKeyHash {
    size_t operator()(const ListenerKey& key) const {
        uint64_t words[2];
        std::memcpy(words, key.operation, sizeof words);
        uint64_t h = reinterpret_cast<uintptr_t>(key.thunk);
        auto mix = [&h](uint64_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
        mix(reinterpret_cast<uintptr_t>(key.target));
        mix(reinterpret_cast<uintptr_t>(key.ownerSlot) ^ key.ownerGeneration);
        mix(words[0]);
        mix(words[1]);
        return static_cast<size_t>(h);
    }
};

namespace detail {
template <class K, class F>
std::type_identity<K> MemberClassOf(F K::*);
template <class M>
using MemberClass = typename decltype(MemberClassOf(std::declval<M>()))::type;
}  // namespace detail

template <class... Ts>
class Listener;

// Operation on an owner of type C that takes the payload (by value or const ref).
template <class M, class C, class... Ts>
concept MemberListenerOf = std::is_member_function_pointer_v<M> && std::is_invocable_v<M, C*, const Ts&...>;
template <class F, class... Ts>
concept FunctionListenerOf = std::is_pointer_v<F> && std::is_function_v<std::remove_pointer_t<F>> &&
    std::is_invocable_v<F, const Ts&...>;
// Any callable object that is not a pointer (lambdas, function objects); a Listener is copied instead.
template <class F, class... Ts>
concept ClosureListenerOf =
    !std::is_pointer_v<std::decay_t<F>> && !std::is_member_pointer_v<std::decay_t<F>> &&
    !std::is_same_v<std::decay_t<F>, Listener<Ts...>> && std::is_invocable_v<std::decay_t<F>&, const Ts&...>;

// One callable that a typed event calls with its payload (0 to 4 values, passed as const refs).
// Built from (owner, member function), a free function pointer, or a closure (optionally with an
// engine owner). Owners deriving from engine::Object are watched: once destroyed, the listener is
// never called. Copies share identity, so a closure is removed through a copy of what was added.
//
// Bind<&Foo::OnBar>(owner) names the member function at compile time: the same listener as
// Listener(owner, &Foo::OnBar) (each finds and removes the other), called directly instead of
// through a member pointer.
template <class... Ts>
class Listener {
public:
    // An empty listener (a field to be assigned later): never registered, never called.
    Listener() : watchesOwner_(true) {}
    // Member function on an owner: AddListener(this, &Foo::OnBar).
    template <class C, MemberListenerOf<C, Ts...> M>
    Listener(C* owner, M method);
    // Free function or static operation; no owner, never destroyed.
    template <FunctionListenerOf<Ts...> F>
    Listener(F function);
    // Closure: a new listener each time one is built.
    template <ClosureListenerOf<Ts...> F>
    Listener(F&& closure);
    // Closure tied to an engine owner: skipped once the owner is destroyed.
    template <ClosureListenerOf<Ts...> F>
    Listener(const engine::Object* owner, F&& closure);
    // Member function fixed at compile time: Listener<int>::Bind<&Foo::OnBar>(this).
    template <auto Method, class C>
    requires MemberListenerOf<decltype(Method), C, Ts...>
    static Listener Bind(C* owner);

    // Queries
    // False once its engine owner is destroyed (and for an empty listener); true for plain owners.
    bool IsOwnerAlive() const { return !watchesOwner_ || owner_.IsAlive(); }
    // The same answer for a listener whose owner was alive when it was registered, one test cheaper:
    // such a listener watches an owner exactly when it holds one (no owner is the always-alive kind).
    bool OwnerStillAlive() const { return owner_.IsEmpty() || owner_.IsAlive(); }
    ListenerKey Key() const;  // identity for the duplicate guard

    // Calls the operation; the caller checks IsOwnerAlive first.
    void Call(const Ts&... params) const { thunk_(*this, params...); }

private:
    using Thunk = void (*)(const Listener&, const Ts&...);

    // Trampolines: one per operation type (not per owner type), so that the same operation reached
    // through a derived owner pointer is the same listener.
    template <class K, class M>
    static void CallMember(const Listener& self, const Ts&... params);
    template <class K, auto Method>
    static void CallBound(const Listener& self, const Ts&... params);
    template <class F>
    static void CallFunction(const Listener& self, const Ts&... params);
    template <class D>
    static void CallClosure(const Listener& self, const Ts&... params);

    template <class C>
    void WatchOwner(const C* owner);

    Thunk thunk_ = nullptr;        // CallMember, CallBound, CallFunction or CallClosure
    const void* shape_ = nullptr;  // identity of the call shape: the run-time form's thunk
    void* target_ = nullptr;       // owner (as the operation's class) or closure object
    alignas(void*) unsigned char operation_[16] = {};  // member or function pointer, zero padded
    engine::ObjectHandle owner_;     // engine owner, empty for plain owners and free functions
    bool watchesOwner_ = false;      // owner is an engine object: check owner_ before calling
    std::shared_ptr<void> closure_;  // keeps a closure alive while any copy is registered
};

// ---------------------------------------------------------------------------------------------------

template <class... Ts>
template <class C>
void Listener<Ts...>::WatchOwner(const C* owner) {
    // A null owner reads as destroyed, so it is never registered nor called.
    if constexpr (std::is_base_of_v<engine::Object, C>) {
        watchesOwner_ = true;
        if (owner) owner_ = engine::ObjectHandle(static_cast<const engine::Object*>(owner));
    } else {
        watchesOwner_ = owner == nullptr;
    }
}

template <class... Ts>
template <class C, MemberListenerOf<C, Ts...> M>
Listener<Ts...>::Listener(C* owner, M method) {
    using K = detail::MemberClass<M>;
    static_assert(sizeof(M) <= sizeof operation_, "member function pointer wider than expected");
    thunk_ = &CallMember<K, M>;
    shape_ = reinterpret_cast<const void*>(thunk_);
    target_ = const_cast<void*>(static_cast<const void*>(static_cast<const K*>(owner)));
    std::memcpy(operation_, &method, sizeof method);
    WatchOwner(owner);
}

// Built as the run-time form is, so that the two are one listener; only the call differs.
template <class... Ts>
template <auto Method, class C>
requires MemberListenerOf<decltype(Method), C, Ts...> Listener<Ts...> Listener<Ts...>::Bind(C* owner) {
    Listener listener(owner, Method);
    listener.thunk_ = &CallBound<detail::MemberClass<decltype(Method)>, Method>;
    return listener;
}

template <class... Ts>
template <FunctionListenerOf<Ts...> F>
Listener<Ts...>::Listener(F function) {
    thunk_ = &CallFunction<F>;
    shape_ = reinterpret_cast<const void*>(thunk_);
    std::memcpy(operation_, &function, sizeof function);
}

template <class... Ts>
template <ClosureListenerOf<Ts...> F>
Listener<Ts...>::Listener(F&& closure) {
    using D = std::decay_t<F>;
    auto stored = std::make_shared<D>(std::forward<F>(closure));
    thunk_ = &CallClosure<D>;
    shape_ = reinterpret_cast<const void*>(thunk_);
    target_ = stored.get();
    closure_ = std::move(stored);
}

template <class... Ts>
template <ClosureListenerOf<Ts...> F>
Listener<Ts...>::Listener(const engine::Object* owner, F&& closure) : Listener(std::forward<F>(closure)) {
    WatchOwner(owner);
}

template <class... Ts>
template <class K, class M>
void Listener<Ts...>::CallMember(const Listener& self, const Ts&... params) {
    M method;
    std::memcpy(&method, self.operation_, sizeof method);
    (static_cast<K*>(self.target_)->*method)(params...);
}

template <class... Ts>
template <class K, auto Method>
void Listener<Ts...>::CallBound(const Listener& self, const Ts&... params) {
    (static_cast<K*>(self.target_)->*Method)(params...);
}

template <class... Ts>
template <class F>
void Listener<Ts...>::CallFunction(const Listener& self, const Ts&... params) {
    F function;
    std::memcpy(&function, self.operation_, sizeof function);
    function(params...);
}

template <class... Ts>
template <class D>
void Listener<Ts...>::CallClosure(const Listener& self, const Ts&... params) {
    (*static_cast<D*>(self.target_))(params...);
}

template <class... Ts>
ListenerKey Listener<Ts...>::Key() const {
    ListenerKey key;
    key.thunk = shape_;
    key.target = target_;
    key.ownerSlot = owner_.identityKey();
    key.ownerGeneration = owner_.identityGeneration();
    std::memcpy(key.operation, operation_, sizeof key.operation);
    return key;
}

}  // namespace Corvo::Common::Utility
