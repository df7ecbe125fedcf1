#pragma once

#include <vector>

class SaveChunk;

// The static save manager. Chunks register here; until a save slot is active they are kept, in
// the order they came, and handed to the slot when it becomes active.
class Saving {
public:
    // Registers a chunk (once). With no active slot yet it is kept until there is one.
    static void AddSaveChunk(SaveChunk& chunk);

    // Chunks registered while no slot is active, in registration order.
    static const std::vector<SaveChunk*>& cachedChunks() { return _cachedChunks; }

    // Back to the start state: no chunks.
    static void ResetState();

private:
    friend class SaveChunk;
    // Drops every reference to a chunk that is disposed or destroyed.
    static void ForgetChunk(const SaveChunk& chunk);

    static inline std::vector<SaveChunk*> _cachedChunks;  // insertion order, no duplicates
};
