/*
 * Drives the network session as a chain of events over one shared state. The handlers must be
 * subscribed before anything is raised, because an adapter may answer from inside a request; for
 * the same reason the handlers store what arrived before they raise the next request. Direct
 * sends, timed lists and the global queue all end in SendCustomMessage. The global queue's routine
 * starts with a valid connect response and is stopped, with its backlog dropped, on disconnection.
 */
#include "foundation/networking/networking.h"

#include <algorithm>

#include "engine/core/log.h"
#include "foundation/utility/coroutine_runner.h"

namespace Corvo::Common::GenericNetworking {

using Utility::CoroutineRunner;

engine::ManagerState<Networking::State> Networking::state;

void Networking::InitializeNetwork() {
    if (state->_initialized) {
        // A second subscription on the plain connect event would run every connection twice.
        engine::Log::Warning("Networking: the network is already initialised; the call is ignored.");
        return;
    }
    // The flag goes up first, so a listener that calls back in here is turned away. The handlers
    // are subscribed before the initialize event, so an adapter that connects from inside that
    // event is already heard.
    state->_initialized = true;
    AddEventListeners();
    state->_initializeResponseEvent.Invoke();
    CoroutineRunner::RunCoroutine(Diagnostics());
}

void Networking::Connect() {
    state->_sendConnectRequestEvent.Invoke();
}

void Networking::AddCustomMessageReceiver(const std::string& messageID, const Receiver& action) {
    // Indexing creates the empty list for a new identifier. Duplicates are looked for in this list
    // alone, so one action may stand under several identifiers.
    std::vector<Receiver>& receivers = state->_customMessageHandlers[messageID];
    const auto key = action.Key();
    if (std::none_of(receivers.begin(), receivers.end(), [&](const Receiver& r) { return r.Key() == key; }))
        receivers.push_back(action);
}

void Networking::SendCustomMessage(const NetworkMessageRef& message) {
    // With the switches false as built, nothing is counted or collected and a send is just the
    // event below.
    if (_showMessagesPerSecond) {
        ++state->_numPerSecond;
        if (_showMessages && message)
            state->_messageString +=
                _showFullMessages ? message->ToString() + "\n" : message->messageID + ", ";
    }
    state->_sendCustomRequestEvent.Invoke(message);
}

void Networking::ExecuteCustomMessageQueue(std::vector<NetworkMessageRef> messages, float delay) {
    // The list is moved into the routine's own parameter, so it outlives this call and the waits
    // between sends.
    CoroutineRunner::RunCoroutine(CustomMessageQueue(std::move(messages), delay));
}

void Networking::AddToGlobalCustomMessageQueue(const NetworkMessageRef& message) {
    // Queuing needs no connection: a message added earlier waits here until OnConnect starts the
    // sender.
    state->_globalCustomMessageQueue.push_back(message);
}

// ---- Handlers ----------------------------------------------------------------------------------

void Networking::AddEventListeners() {
    // The second argument is the key that RemoveEventListeners passes to take this handler off
    // again; the other handlers are removed by their function.
    state->_connectResponseEvent.AddListener(&Networking::OnConnect, &state->_connectResponseEvent);
    state->_disconnectResponseEvent.AddListener(&Networking::OnDisconnect);
    state->_roomListResponseEvent.AddListener(&Networking::OnRoomListReceived);
    state->_joinRoomResponseEvent.AddListener(&Networking::OnJoinRoom);
    state->_leaveRoomResponseEvent.AddListener(&Networking::OnLeaveRoom);
    state->_customMessageResponseEvent.AddListener(&Networking::OnCustomMessage);
}

void Networking::RemoveEventListeners() {
    state->_connectResponseEvent.RemoveListener(&state->_connectResponseEvent);
    state->_disconnectResponseEvent.RemoveListener(&Networking::OnDisconnect);
    state->_roomListResponseEvent.RemoveListener(&Networking::OnRoomListReceived);
    state->_joinRoomResponseEvent.RemoveListener(&Networking::OnJoinRoom);
    state->_leaveRoomResponseEvent.RemoveListener(&Networking::OnLeaveRoom);
    state->_customMessageResponseEvent.RemoveListener(&Networking::OnCustomMessage);
}

void Networking::OnConnect(const NetworkUserRef& user) {
    if (!user) {
        engine::Log::Error(
            "Networking: the connect response carries no user; the connection goes no further.");
        return;
    }
    state->_myUser = user;
    // The sender runs at once up to its first wait, so a message already queued leaves before the
    // room list is requested.
    StartGlobalCustomMessageQueue();
    state->_sendRoomListRequestEvent.Invoke();
}

void Networking::OnRoomListReceived(const std::vector<NetworkRoomRef>& rooms) {
    // Only the first entry counts: a null one ends the sequence even when valid rooms follow it.
    if (rooms.empty() || !rooms.front()) {
        engine::Log::Error("Networking: the room list response holds no room to join; no room is joined.");
        return;
    }
    state->_sendRoomJoinRequestEvent.Invoke(rooms.front());
}

void Networking::OnJoinRoom(const NetworkRoomRef& room) {
    if (!room) {
        engine::Log::Error("Networking: the join response carries no room; nothing is joined.");
        return;
    }
    state->_myRoom = room;
    // Set here and not in OnConnect, so connected() stays false between the connect response and
    // the join.
    state->_connected = true;
    engine::Log::Message("Room joined!");
}

void Networking::OnLeaveRoom() {
    if (!state->_myRoom || !state->_myUser) {
        engine::Log::Error(
            "Networking: a leave-room response arrived without a joined room and a local user; it "
            "is ignored.");
        return;
    }
    // The user list is reached through the room, so it is emptied before the reference is let go.
    if (state->_myRoom->roomUsers) state->_myRoom->roomUsers->clear();
    state->_myRoom = nullptr;
    state->_myUser->LeaveRoom();
}

void Networking::OnDisconnect(const std::string&) {
    // Without a user, a leave-room response that arrives after this is refused by OnLeaveRoom.
    state->_myUser = nullptr;
    state->_connected = false;
    StopGlobalCustomMessageQueue(true);
}

void Networking::OnCustomMessage(const NetworkMessageRef& message) {
    if (!message) {
        engine::Log::Error("Networking: a custom message response carries no message; it is dropped.");
        return;
    }
    // A lookup with find adds no entry for identifiers that nobody registered.
    const auto found = state->_customMessageHandlers.find(message->messageID);
    if (found == state->_customMessageHandlers.end()) return;  // nobody listens: dropped
    // A copy: a receiver may add receivers while the message is delivered.
    const std::vector<Receiver> receivers = found->second;
    // Receivers added during delivery first hear the next message. The owner is tested right
    // before its call, so one destroyed by an earlier receiver is skipped.
    for (const Receiver& receiver : receivers)
        if (receiver.IsOwnerAlive()) receiver.Call(message);
}

// ---- The global queue --------------------------------------------------------------------------

void Networking::StartGlobalCustomMessageQueue() {
    // Stopping first keeps a repeated connect response from leaving two senders on one queue;
    // passing false keeps the messages that are waiting.
    StopGlobalCustomMessageQueue(false);
    state->_globalCustomMessageQueueRoutine = CoroutineRunner::RunCoroutine(GlobalCustomMessageQueue());
}

void Networking::StopGlobalCustomMessageQueue(bool clearQueue) {
    if (state->_globalCustomMessageQueueRoutine) {
        CoroutineRunner::StopCoroutine(state->_globalCustomMessageQueueRoutine);
        state->_globalCustomMessageQueueRoutine = {};
    }
    if (clearQueue) state->_globalCustomMessageQueue.clear();
}

engine::Routine Networking::GlobalCustomMessageQueue() {
    for (;;) {
        std::deque<NetworkMessageRef>& queue = state->_globalCustomMessageQueue;
        // One message at most leaves per pass: three queued together go out at about 0, 0.05 and
        // 0.1 seconds.
        if (!queue.empty()) {
            // Taken off first: the send may reach an adapter that queues or disconnects at once.
            NetworkMessageRef oldest = std::move(queue.front());
            queue.pop_front();
            SendCustomMessage(oldest);
        }
        // The wait also follows an empty pass; without it the loop would never hand control back.
        co_await engine::WaitSeconds{kQueueInterval};
    }
}

engine::Routine Networking::CustomMessageQueue(std::vector<NetworkMessageRef> messages, float delay) {
    for (const NetworkMessageRef& message : messages) {
        SendCustomMessage(message);
        // The delay follows the last message too: three messages with a delay of 0.5 leave at
        // about 0, 0.5 and 1, and the routine ends at about 1.5.
        co_await engine::WaitSeconds{delay};
    }
}

engine::Routine Networking::Diagnostics() {
    for (;;) {
        // Waiting comes first, so the first report covers a full second; the counters are then
        // cleared for the next one.
        co_await engine::WaitSeconds{1};
        if (_showMessagesPerSecond) {
            engine::Log::Message("Messages in the last second: {}", state->_numPerSecond);
            if (_showMessages) engine::Log::Message("Messages: {}", state->_messageString);
        }
        state->_numPerSecond = 0;
        state->_messageString.clear();
    }
}

}  // namespace Corvo::Common::GenericNetworking
