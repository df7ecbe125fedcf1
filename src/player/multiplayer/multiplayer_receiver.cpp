/*
 * Forwards two game events to the static two-player commands. SetEvents has to run before Start,
 * which subscribes to the events held at that moment; a later SetEvents moves no subscription.
 */
#include "player/multiplayer/multiplayer_receiver.h"

#include "foundation/gameevents/game_event_manager.h"
#include "player/multiplayer/multiplayer.h"

using Corvo::Common::GameEvents::GameEventData;
using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventManager;

void MultiplayerReceiver::SetEvents(GameEventData* startEvent, GameEventData* stopEvent) {
    _startMultiplayerEvent = startEvent;
    _stopMultiplayerEvent = stopEvent;
}

void MultiplayerReceiver::Start() {
    GameEventManager::AddListener(_startMultiplayerEvent.Get(), this, &MultiplayerReceiver::StartReceived);
    GameEventManager::AddListener(_stopMultiplayerEvent.Get(), this, &MultiplayerReceiver::StopReceived);
}

void MultiplayerReceiver::StartReceived(const GameEventInfo&) {
    Multiplayer::BeginMultiplayer();
}

// The mode is shared, so this also ends one begun elsewhere, such as by MultiplayerListener.
void MultiplayerReceiver::StopReceived(const GameEventInfo&) {
    Multiplayer::EndMultiplayer();
}
