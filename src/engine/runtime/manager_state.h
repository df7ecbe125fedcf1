#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/runtime/startup.h"

namespace engine {

// The static state of one game-wide manager, in one place. `State` is a plain struct whose member
// initialisers are the defaults, written once; every new Runtime (one per test) builds it afresh
// from them.
//
//     struct State {
//         float _timeScale = 1;
//         SecureEvent<> timePauseEvent;
//     };
//     static engine::ManagerState<State> state;  // defined in the manager's source file
//     ... state->_timeScale ...
//
// The struct lives inside this object and is never destroyed at exit, so owners held in other
// statics (a save chunk, a time freeze) may still reach it while the program ends, in whatever
// order the statics go. A reset destroys the struct and builds a fresh one at the same address:
// members need not be assignable (typed events are not), and references handed out stay valid.
//
// Traps:
// - Define it at namespace scope or as a static member defined in a source file; its reset then
//   registers during static initialisation, in the same order as the file's other registrations.
//   Nothing may reach it from another static's initialiser.
// - A member's destructor runs while the state is being torn down: it must not reach back into its
//   own manager. Anything a reset must do before the members go (unhook an owned token) goes in the
//   State's own destructor, which runs first.
template <class State>
class ManagerState {
public:
    ManagerState() : state_(::new (static_cast<void*>(storage_)) State()) {
        static_assert(std::is_trivially_destructible_v<ManagerState>,
                      "the holder must never run a destructor at exit");
        StaticResets::Register(&ManagerState::Reset, this);
    }
    ManagerState(const ManagerState&) = delete;
    ManagerState& operator=(const ManagerState&) = delete;

    State* operator->() { return state_; }
    const State* operator->() const { return state_; }
    State& operator*() { return *state_; }
    const State& operator*() const { return *state_; }

    // Builds a fresh state now, as a new runtime does. For benchmarks that need a clean manager on
    // each pass without the cost of a runtime.
    void Reset() { Reset(this); }

private:
    static void Reset(void* holder) {
        auto* self = static_cast<ManagerState*>(holder);
        std::destroy_at(self->state_);
        self->state_ = ::new (static_cast<void*>(self->storage_)) State();
    }

    alignas(State) std::byte storage_[sizeof(State)];
    State* state_;  // always storage_, as returned by the placement new that built the current one
};

}  // namespace engine
