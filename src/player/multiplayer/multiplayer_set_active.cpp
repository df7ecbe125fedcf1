/*
 * Applies one rule to a list of objects, once in Start and again on either mode event. SetState
 * reads the mode flag, not the event, so the flag must already have changed when an event is
 * raised.
 */
#include "player/multiplayer/multiplayer_set_active.h"

#include <utility>

#include "player/multiplayer/multiplayer.h"

void Multiplayer_SetActive::SetTargets(bool stateIfMultiplayer,
                                       std::vector<engine::Ref<engine::GameObject>> targetObjects) {
    _stateIfMultiplayer = stateIfMultiplayer;
    _targetObjects = std::move(targetObjects);
}

void Multiplayer_SetActive::Start() {
    Multiplayer::startMultiplayerEvent().AddListener(this, &Multiplayer_SetActive::SetState);
    Multiplayer::stopMultiplayerEvent().AddListener(this, &Multiplayer_SetActive::SetState);
    // The events tell only of changes, so the mode already in force is applied here.
    SetState();
}

void Multiplayer_SetActive::SetState() {
    const bool active = Multiplayer::multiplayer() == _stateIfMultiplayer;
    for (const engine::Ref<engine::GameObject>& target : _targetObjects)
        if (engine::GameObject* object = target.Get()) object->SetActive(active);
}
