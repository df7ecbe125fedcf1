#pragma once

#include <deque>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/runtime/manager_state.h"
#include "engine/runtime/routine.h"
#include "foundation/events/listener.h"
#include "foundation/events/secure_event.h"
#include "foundation/events/string_event.h"
#include "foundation/networking/network_events.h"
#include "foundation/networking/network_message.h"
#include "foundation/networking/network_room.h"
#include "foundation/networking/network_user.h"

namespace Corvo::Common::GenericNetworking {

// The one entry point of the networking layer. It does no networking itself: it raises request
// events that a transport adapter listens to, and listens to the response events the adapter
// raises. Connecting runs connect -> room list -> join the first room. Custom messages go out
// directly, as a timed list, or through a global queue that lets one leave every 0.05 game
// seconds while connected; incoming ones reach the receivers registered for their identifier.
// Everything runs on the main thread; an adapter may answer inside a request's listener.
//
// The layer takes whatever the adapter hands it: users, lead flags, custom messages and item
// templates by identifier. An adapter must authenticate its peers and check what they send before
// raising a response.
class Networking {
public:
    // A member of an owner, a free function or a closure; copies of one closure are one receiver.
    using Receiver = Utility::Listener<NetworkMessageRef>;

    // ---- Operations ---------------------------------------------------------------------------------
    // Subscribes the response handlers, raises initializeResponseEvent and starts the diagnostics.
    // Once: a second call logs a warning and does nothing.
    static void InitializeNetwork();
    static void Connect();  // raises sendConnectRequestEvent
    static void SetUser(NetworkUserRef user) { state->_myUser = std::move(user); }
    // Adds `action` under `messageID` (identifiers compare exactly); adding it again does nothing.
    // Receivers whose engine owner is destroyed are skipped.
    static void AddCustomMessageReceiver(const std::string& messageID, const Receiver& action);
    static void SendCustomMessage(const NetworkMessageRef& message);  // raises sendCustomRequestEvent
    // Sends the messages in order on the routine host, `delay` game seconds after each.
    static void ExecuteCustomMessageQueue(std::vector<NetworkMessageRef> messages, float delay);
    static void AddToGlobalCustomMessageQueue(const NetworkMessageRef& message);

    // ---- State ------------------------------------------------------------------------------------
    static bool connected() { return state->_connected; }  // a room was joined; cleared on disconnection
    static const NetworkUserRef& myUser() { return state->_myUser; }
    static const NetworkRoomRef& myRoom() { return state->_myRoom; }
    static size_t queuedMessageCount() { return state->_globalCustomMessageQueue.size(); }

    // ---- Request events (the adapter listens) -----------------------------------------------------
    static NetworkMessageEvent& sendCustomRequestEvent() { return state->_sendCustomRequestEvent; }
    static Utility::SecureEvent<>& sendConnectRequestEvent() { return state->_sendConnectRequestEvent; }
    static Utility::SecureEvent<>& sendDisconnectRequestEvent() { return state->_sendDisconnectRequestEvent; }
    static Utility::SecureEvent<>& sendRoomListRequestEvent() { return state->_sendRoomListRequestEvent; }
    static RoomEvent& sendRoomJoinRequestEvent() { return state->_sendRoomJoinRequestEvent; }
    static Utility::SecureEvent<>& sendRoomLeaveRequestEvent() { return state->_sendRoomLeaveRequestEvent; }

    // ---- Response events (the adapter raises) -----------------------------------------------------
    static Utility::SecureEvent<>& initializeResponseEvent() { return state->_initializeResponseEvent; }
    static UserEvent& connectResponseEvent() { return state->_connectResponseEvent; }
    static Utility::StringEvent& disconnectResponseEvent() { return state->_disconnectResponseEvent; }
    static RoomListEvent& roomListResponseEvent() { return state->_roomListResponseEvent; }
    static RoomEvent& joinRoomResponseEvent() { return state->_joinRoomResponseEvent; }
    static Utility::SecureEvent<>& leaveRoomResponseEvent() { return state->_leaveRoomResponseEvent; }
    static NetworkMessageEvent& customMessageResponseEvent() { return state->_customMessageResponseEvent; }

    // Seconds of game time between two messages of the global queue.
    static constexpr float kQueueInterval = 0.05f;

private:
    static void AddEventListeners();
    static void RemoveEventListeners();

    static void OnConnect(const NetworkUserRef& user);
    static void OnDisconnect(const std::string& reason);
    static void OnRoomListReceived(const std::vector<NetworkRoomRef>& rooms);
    static void OnJoinRoom(const NetworkRoomRef& room);
    static void OnLeaveRoom();
    static void OnCustomMessage(const NetworkMessageRef& message);

    static void StartGlobalCustomMessageQueue();
    static void StopGlobalCustomMessageQueue(bool clearQueue);

    static engine::Routine GlobalCustomMessageQueue();
    static engine::Routine CustomMessageQueue(std::vector<NetworkMessageRef> messages, float delay);
    static engine::Routine Diagnostics();

    // Diagnostic switches, fixed when built.
    static constexpr bool _showMessagesPerSecond = false;
    static constexpr bool _showMessages = false;
    static constexpr bool _showFullMessages = false;

    struct State {
        std::deque<NetworkMessageRef> _globalCustomMessageQueue;  // oldest first
        engine::RoutineHandle _globalCustomMessageQueueRoutine;   // the running sender, if any
        std::unordered_map<std::string, std::vector<Receiver>> _customMessageHandlers;  // in adding order
        NetworkMessageEvent _sendCustomRequestEvent;
        Utility::SecureEvent<> _sendConnectRequestEvent;
        Utility::SecureEvent<> _sendDisconnectRequestEvent;
        Utility::SecureEvent<> _sendRoomListRequestEvent;
        RoomEvent _sendRoomJoinRequestEvent;
        Utility::SecureEvent<> _sendRoomLeaveRequestEvent;
        Utility::SecureEvent<> _initializeResponseEvent;
        UserEvent _connectResponseEvent;
        Utility::StringEvent _disconnectResponseEvent;
        RoomListEvent _roomListResponseEvent;
        RoomEvent _joinRoomResponseEvent;
        Utility::SecureEvent<> _leaveRoomResponseEvent;
        NetworkMessageEvent _customMessageResponseEvent;
        int _numPerSecond = 0;
        std::string _messageString;
        bool _initialized = false;
        bool _connected = false;
        NetworkUserRef _myUser;
        NetworkRoomRef _myRoom;
    };
    static engine::ManagerState<State> state;
};

}  // namespace Corvo::Common::GenericNetworking
