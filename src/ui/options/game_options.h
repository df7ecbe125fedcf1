#pragma once

#include <memory>
#include <string_view>

#include "engine/runtime/manager_state.h"
#include "foundation/events/secure_event.h"
#include "progression/saving/save_chunk.h"

// The static owner of the "options" save chunk: each option row's value under the row's editor id,
// and the text language under "language". Its events tell the rows and the localisation library
// when the stored options have been read, or that there are none, and let the rows write into the
// record just before it is stored.
//
// The record stays in memory between saves: a read replaces it, and a save overwrites by name only
// what the rows present write, so the values of the other options screen's rows survive.
class GameOptions {
public:
    using Values = SaveChunk::SavableValues;

    static constexpr std::string_view _fileID = "options";  // the chunk identifier

    // Start-up hook (after the first scene has loaded): makes the chunk, asks for its stored text,
    // registers it with the save manager and reads it again whenever a slot becomes active.
    static void Initialize();
    // Asks the save manager to read the chunk (queued by it until a slot is active).
    static void Load();
    // Asks the save manager to store the chunk; the rows write into it on optionsSavedEvent first.
    static void Save();

    static SaveChunk* saveChunk() { return state->_saveChunk.get(); }  // none before start-up

    // Raised while the chunk is being saved, with its record, for the rows to write into.
    static Corvo::Common::Utility::SecureEvent<Values*>& optionsSavedEvent() {
        return state->_optionsSavedEvent;
    }
    // Raised when the chunk has been read, with the values read (never null from the chunk itself;
    // listeners still treat null as "no values").
    static Corvo::Common::Utility::SecureEvent<const Values*>& optionsLoadedEvent() {
        return state->_optionsLoadedEvent;
    }
    // Raised when the options chunk could not be read (none saved yet, or a text that is no record).
    static Corvo::Common::Utility::SecureEvent<>& optionsNotLoadedEvent() {
        return state->_optionsNotLoadedEvent;
    }

private:
    static void ChunkSaved();
    static void ChunkLoaded();
    static void ChunkNotLoaded(SaveChunk::LoadFailure failure);

    // The options live for the whole run; only a new runtime starts them again.
    struct State {
        std::unique_ptr<SaveChunk> _saveChunk;
        Corvo::Common::Utility::SecureEvent<Values*> _optionsSavedEvent;
        Corvo::Common::Utility::SecureEvent<const Values*> _optionsLoadedEvent;
        Corvo::Common::Utility::SecureEvent<> _optionsNotLoadedEvent;
    };
    static engine::ManagerState<State> state;
};
