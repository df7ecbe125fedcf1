#pragma once

#include <string_view>

#include "engine/runtime/manager_state.h"
#include "foundation/events/secure_event.h"
#include "progression/saving/save_chunk.h"

// The static owner of the "options" save chunk: each option row's value under the row's editor id,
// and the text language under "language". Its events tell the rows and the localisation library
// when the stored options have been read, or that there are none.
class GameOptions {
public:
    using Values = SaveChunk::SavableValues;

    static constexpr std::string_view _fileID = "options";  // the chunk identifier

    // Raised when the chunk has been read, with the values read (never null from the chunk itself;
    // listeners still treat null as "no values").
    static Corvo::Common::Utility::SecureEvent<const Values*>& optionsLoadedEvent() {
        return state->_optionsLoadedEvent;
    }
    // Raised when the storage reports that the options chunk could not be read (none saved yet).
    static Corvo::Common::Utility::SecureEvent<>& optionsNotLoadedEvent() {
        return state->_optionsNotLoadedEvent;
    }

private:
    // The options live for the whole run; only a new runtime starts them again.
    struct State {
        Corvo::Common::Utility::SecureEvent<const Values*> _optionsLoadedEvent;
        Corvo::Common::Utility::SecureEvent<> _optionsNotLoadedEvent;
    };
    static engine::ManagerState<State> state;
};
