/*
 * Turns one object on at an event and carries its active state through a save chunk. Awake creates
 * the chunk, hooks the save and load callbacks and only then registers it; from there ChunkSaved
 * and ChunkLoaded copy the state out of and into the object.
 */
#include "foundation/gameevents/event_receiver_enable_whitebox.h"

#include "progression/saving/loaded_values.h"
#include "progression/saving/save_chunk.h"
#include "progression/saving/saving.h"

// Defined here because the header only forward-declares SaveChunk, and unique_ptr needs the
// complete type to delete it.
EventReceiver_EnableWhitebox::EventReceiver_EnableWhitebox() = default;
EventReceiver_EnableWhitebox::~EventReceiver_EnableWhitebox() = default;

void EventReceiver_EnableWhitebox::Awake() {
    GameEventReceiver::Awake();
    _saveChunk = std::make_unique<SaveChunk>("whitebox");
    _saveChunk->chunkSaveEvent().AddListener(this, &EventReceiver_EnableWhitebox::ChunkSaved);
    _saveChunk->chunkLoadEvent().AddListener(this, &EventReceiver_EnableWhitebox::ChunkLoaded);
    Saving::AddSaveChunk(*_saveChunk);
}

void EventReceiver_EnableWhitebox::OnDestroy() {
    if (_saveChunk) _saveChunk->Dispose();
}

void EventReceiver_EnableWhitebox::ReceiveEvent(const Corvo::Common::GameEvents::GameEventInfo& payload) {
    GameEventReceiver::ReceiveEvent(payload);
    if (engine::GameObject* object = _whiteboxObject.Get()) object->SetActive(true);
}

void EventReceiver_EnableWhitebox::ChunkSaved() {
    const engine::GameObject* object = _whiteboxObject.Get();
    // With no object the flag is saved as false. The object's own switch is read, so a whitebox
    // under an inactive parent can still save true.
    _saveChunk->savableValues().SetBool("whiteboxEnabled", object && object->activeSelf());
}

void EventReceiver_EnableWhitebox::ChunkLoaded() {
    engine::GameObject* object = _whiteboxObject.Get();
    if (!object) return;
    const LoadedValues loaded(*_saveChunk);
    if (loaded.Require(_saveChunk->savableValues().HasBool("whiteboxEnabled"), "whiteboxEnabled",
                       "the whitebox keeps its state"))
        object->SetActive(_saveChunk->savableValues().GetBool("whiteboxEnabled"));
}
