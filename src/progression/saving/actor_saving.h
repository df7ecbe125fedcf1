#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/runtime/manager_state.h"
#include "player/actor/actor_behaviour.h"

class SaveChunk;

// The player's own save chunk. Only the lead player's behaviour owns one; the world-scene change of
// a continued game waits until it has loaded. What the chunk holds is written by its owners' save
// handlers; this behaviour only reports when a stored record has arrived.
class Actor_Saving : public ActorBehaviour {
public:
    Actor_Saving();
    ~Actor_Saving() override;

    void InitializeBehaviour(Actor* newActor) override;

    // The chunk's load event.
    void ChunkLoaded();

    // Queries
    SaveChunk* saveChunk() const { return _saveChunk.get(); }  // none but on the lead player
    const std::string& fileID() const { return _fileID; }
    // Cleared whenever a player's behaviour initialises, set once the lead player's chunk has loaded.
    static bool hasLoadedSaveData() { return state->_hasLoadedSaveData; }

    // Authoring: the chunk identifier, set before the actor initialises its behaviours.
    void SetFileID(std::string fileID) { _fileID = std::move(fileID); }

private:
    void OnDestroy() override;  // disposes the chunk

    std::string _fileID = "player";
    std::unique_ptr<SaveChunk> _saveChunk;
    struct State {
        bool _hasLoadedSaveData = false;
    };
    static engine::ManagerState<State> state;
};
