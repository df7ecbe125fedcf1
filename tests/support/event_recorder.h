#pragma once

// Records the raises of a typed event: how many, and each raise's payload.
//
//   EventRecorder exits(volume->triggerExitEvent());
//   ...
//   EXPECT_EQ(exits.count(), 1u);
//   EXPECT_EQ(exits.last(), volume);
//
// A payload of engine objects (T* with T an engine::Object) is kept as an engine::Ref<T>, so a later
// read neither follows a dangling pointer nor mistakes a new object for a destroyed one; everything
// else is kept as a copy. One payload value records as the value itself, none as an empty tuple, more
// as a tuple of them.
//
// The record is shared: copies of a recorder read and clear the same raises, and the event may
// outlive every one of them (a static manager's event, a back end the test replaces) without calling
// into freed memory. The recorder is no engine object, so the event never drops it. Recorded engine
// objects print as their names (support/printers.h).

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"
#include "foundation/events/secure_event.h"
#include "support/printers.h"

namespace veyran::testing {

namespace detail {

template <class T>
struct Recorded {
    using type = T;
};
template <class T>
requires std::is_base_of_v<engine::Object, T>
struct Recorded<T*> {
    using type = engine::Ref<T>;
};

template <class... Ts>
struct RecordedCall {
    using type = std::tuple<typename Recorded<Ts>::type...>;
};
template <class T>
struct RecordedCall<T> {
    using type = typename Recorded<T>::type;
};

}  // namespace detail

template <class... Ts>
class EventRecorder {
public:
    using Event = Corvo::Common::Utility::SecureEvent<Ts...>;
    using Call = typename detail::RecordedCall<Ts...>::type;  // what one raise is kept as

    // Subscription
    EventRecorder() = default;  // records nothing until attached
    explicit EventRecorder(Event& event) { Attach(event); }
    void Attach(Event& event) { event.AddListener(listener_); }  // a second Attach to one event is ignored
    void Detach(Event& event) { event.RemoveListener(listener_); }

    // Queries
    size_t count() const { return calls_->size(); }
    bool empty() const { return calls_->empty(); }
    const std::vector<Call>& all() const { return *calls_; }  // oldest first
    // The latest raise; a test failure (and a default payload) when there was none.
    const Call& last() const {
        if (!calls_->empty()) return calls_->back();
        ADD_FAILURE() << "the event was never raised";
        static const Call none{};
        return none;
    }

    // Commands
    void clear() { calls_->clear(); }

private:
    using Listener = Corvo::Common::Utility::Listener<Ts...>;

    std::shared_ptr<std::vector<Call>> calls_ = std::make_shared<std::vector<Call>>();
    // One listener for the recorder's life: copies of it share its identity, so the event's duplicate
    // guard sees a second Attach, and Detach finds what Attach added.
    Listener listener_{[calls = calls_](const Ts&... payload) { calls->push_back(Call(payload...)); }};
};

template <class... Ts>
EventRecorder(Corvo::Common::Utility::SecureEvent<Ts...>&) -> EventRecorder<Ts...>;

}  // namespace veyran::testing
