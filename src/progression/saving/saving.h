#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/runtime/manager_state.h"
#include "foundation/events/secure_event.h"
#include "foundation/events/string_event.h"
#include "progression/saving/save_slot.h"

class SaveChunk;

namespace Corvo::Common::Platform {
class PlatformSerialization;
}

// The static save manager. It owns the one save slot "slot1", keeps the chunks that register
// before the slot is active, and turns "save / load this chunk" and "save / load everything" into
// broadcasts of full chunk identifiers ("saving.slot1.coins") on saveEvent and loadEvent, which
// every chunk hears. It never touches chunk content: the back end taken from the platform
// registry does the reading and writing.
//
// The slot becomes active when the back end reports its storage ready (one frame after start-up on
// the desktop). Before that, loads are queued and run once it is active; saves cannot form a key
// yet and are dropped with a warning (the game has nothing worth saving before its slot is read).
class Saving {
public:
    using BackEnd = Corvo::Common::Platform::PlatformSerialization;
    using StringEvent = Corvo::Common::Utility::StringEvent;
    using Event = Corvo::Common::Utility::SecureEvent<>;
    using SavedEvent = Corvo::Common::Utility::SecureEvent<std::string, bool>;

    // Start-up: the hook of the phase before the first scene. Creates the slot, initialises the
    // back end and loads the slots when its storage is ready.
    static void InitializeSaving();
    // Activates the first slot, hands it the waiting chunks, reads its stored chunk list, raises
    // activeSlotLoadedEvent, then runs the queued loads. Runs on every storageCreated.
    static void LoadSlots();
    static void SetActiveSlot(SaveSlot* slot);

    // Registration: with an active slot, the chunk's identifier joins the slot's list (and the
    // stored list, when it is new); before, the chunk waits for the slot.
    static void AddSaveChunk(::SaveChunk& chunk);

    // Requests
    static void SaveChunk(::SaveChunk& chunk);  // that chunk (and any sharing its identifier) saves now
    static void LoadChunk(::SaveChunk& chunk);  // now with an active slot, else queued until there is one
    static void SaveActiveSlot();               // every chunk of the slot's list, in list order
    // The same for loading; activates the slot first if needed. This is a continue, so from this call
    // on every chunk of the list that has a stored text is withheld until that text has loaded into
    // it: saving a withheld chunk is refused (logged), and the fresh state of an owner whose load
    // failed, never came or came before the owner did never replaces the stored game. A new game
    // (ClearActiveSlot) saves everything again.
    static void LoadActiveSlot();
    static void ClearActiveSlot();  // new game: activates the slot if needed, then saves it whole

    // Says in the log which chunks of the continued slot are still withheld (the world-scene change
    // gave up waiting for them); each is named once, and again when it loads after all.
    static void ReportChunksNotLoaded();

    // Queries
    // The back end taken from the registry at start-up; null before, or once the registry dropped it.
    static BackEnd* platformSerializer();
    static SaveSlot* activeSlot() { return state->activeSlot; }  // null until the slots are first loaded
    static const std::vector<std::unique_ptr<SaveSlot>>& saveSlots() { return state->saveSlots; }
    // Chunks waiting for the slot, in registration order.
    static const std::vector<::SaveChunk*>& cachedChunks() { return state->cachedChunks; }
    static size_t cachedActionCount() { return state->cachedActionsBeforeActiveSlot.size(); }
    // Chunk identifiers ("coins") whose saves are refused; see LoadActiveSlot.
    static const std::set<std::string>& withheldChunks() { return state->withheldChunks; }

    // Events
    static StringEvent& saveEvent() { return state->saveEvent; }  // a request: full id, or "" for all
    // What became of a chunk's write: its full id, and whether the back end reported the text
    // stored. A save request that never reached the back end (no slot, withheld, no JSON) raises
    // nothing; a failed write raises false. Count saves here, never on saveEvent.
    static SavedEvent& chunkSavedEvent() { return state->chunkSavedEvent; }
    static StringEvent& loadEvent() { return state->loadEvent; }
    static Event& activeSlotLoadedEvent() { return state->activeSlotLoadedEvent; }

private:
    friend class ::SaveChunk;
    static void ForgetChunk(const ::SaveChunk& chunk);  // a disposed or destroyed chunk
    static void ChunkLoaded(const ::SaveChunk& chunk);  // a stored record replaced the chunk's values
    static void ChunkWritten(const std::string& fullID, bool stored);  // raises chunkSavedEvent
    static bool Withheld(const std::string& chunkID);                  // logs the refusal
    static std::string FullChunkID(const std::string& chunkID);

    // Each new runtime starts with no slot, no back end, no chunks and no listeners. Static owners'
    // chunks are destroyed at exit and still unsubscribe from these events then.
    struct State {
        BackEnd* platformSerializer = nullptr;                             // owned by the registry
        std::vector<::SaveChunk*> cachedChunks;                            // insertion order, no duplicates
        std::vector<std::function<void()>> cachedActionsBeforeActiveSlot;  // queued loads, in order
        std::vector<std::unique_ptr<SaveSlot>> saveSlots;                  // exactly "slot1"
        SaveSlot* activeSlot = nullptr;                                    // one of saveSlots
        std::set<std::string> withheldChunks;  // saves refused until the chunk loads
        std::set<std::string> reportedChunks;  // withheld ones already named as not loaded in time
        StringEvent saveEvent;
        StringEvent loadEvent;
        SavedEvent chunkSavedEvent;
        Event activeSlotLoadedEvent;
    };
    static engine::ManagerState<State> state;
};
