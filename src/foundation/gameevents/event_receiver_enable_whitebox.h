#pragma once

#include <memory>

#include "engine/core/object.h"
#include "engine/scene/game_object.h"
#include "foundation/gameevents/game_event_receiver.h"

class SaveChunk;

// Switches the whitebox geometry on when its event arrives, and keeps that choice in the save
// chunk "whitebox" (flag "whiteboxEnabled": whether the object is active itself).
class EventReceiver_EnableWhitebox : public GameEventReceiver {
public:
    EventReceiver_EnableWhitebox();
    ~EventReceiver_EnableWhitebox() override;

    void SetWhiteboxObject(engine::GameObject* object) { _whiteboxObject = object; }
    SaveChunk* saveChunk() const { return _saveChunk.get(); }

    void Awake() override;  // after the base: makes and registers the chunk
    void ReceiveEvent(const Corvo::Common::GameEvents::GameEventInfo& payload) override;

private:
    void OnDestroy() override;  // disposes of the chunk
    void ChunkSaved();
    void ChunkLoaded();

    engine::Ref<engine::GameObject> _whiteboxObject;
    std::unique_ptr<SaveChunk> _saveChunk;
};
