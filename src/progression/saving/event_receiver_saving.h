#pragma once

#include <memory>

#include "engine/runtime/manager_state.h"
#include "engine/scene/component.h"

class SaveChunk;

// The game scene's owner of the "customValues" save chunk: the custom-value store as two parallel
// lists, "keys" (names, in the store's order) and "values" (integers). Saving writes the live store
// into the chunk; loading builds a new store from the lists and hands it over whole.
class EventReceiver_Saving : public engine::Component {
public:
    EventReceiver_Saving();
    ~EventReceiver_Saving() override;

    // Chunk handlers (the save system raises the chunk's events).
    void CustomValuesChunkSaved();   // store -> "keys" and "values"
    void CustomValuesChunkLoaded();  // "keys" and "values" -> a new store; sets hasLoadedSaveData

    // Queries
    SaveChunk* customValuesSaveChunk() const { return _customValuesSaveChunk.get(); }
    // Cleared when a receiver is created, set once it has restored the custom values; the world-scene
    // change waits for it.
    static bool hasLoadedSaveData() { return state->_hasLoadedSaveData; }

private:
    void Awake() override;      // makes and registers the chunk
    void OnDestroy() override;  // disposes it

    std::unique_ptr<SaveChunk> _customValuesSaveChunk;  // identifier "customValues"
    struct State {
        bool _hasLoadedSaveData = false;
    };
    static engine::ManagerState<State> state;
};
