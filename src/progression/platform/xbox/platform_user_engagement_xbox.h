#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "engine/runtime/manager_state.h"
#include "engine/targets/xbox_users.h"
#include "foundation/events/secure_event.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "progression/platform/platform_user_engagement.h"

namespace Corvo::Common::Platform {

// The Xbox One user engagement, the hub of the signed-in user. It keeps the current user (none at
// first, never reset on the return to the main menu), tells listeners when that user changes or
// nobody is signed in, and asks for the user popups through the global references' triggers: the
// changed-user popup on a sign-in of another user, the no-user popup when the user is gone, each
// half a second of game time after the request (the current platform popup is dismissed first
// while play is suspended).
//
// The handlers below answer the user service's notifications, which the target wires to them on
// the main thread; every delayed step is a routine on the shared host counting game seconds. State
// is static (one signed-in user per console) except the unfired new-user trigger.
class PlatformUserEngagement_Xbox : public PlatformUserEngagement {
public:
    class UserEvent : public Utility::SecureEvent<engine::XboxUser> {};

    static constexpr float kPopupDelay = 0.5f;        // game seconds before a user popup
    static constexpr float kSignedOutClearDelay = 1;  // game seconds after a sign-in completes
    static constexpr float kControllerLossDelay = 1;  // game seconds before a loss is reported
    static constexpr float kCheckSignInDelay = 2;     // game seconds before "nobody" is acted on
    static constexpr const char* kNullOnlineId = "<null>";

    using PlatformUserEngagement::Initialize;
    PlatformUserEngagement_Xbox() { PlatformUserEngagement_Xbox::Initialize(); }
    // Builds the new-user trigger, then ready at once.
    void Initialize() override;
    bool CanChangeUserMidGame() override { return true; }

    // ---- The user service's notifications ---------------------------------------------------------
    void GameContstrained(bool amConstrained) { state->_amConstrained = amConstrained; }
    // A user id above 0 that differs from the current user's becomes current (event and popup);
    // either way "signed out" clears a second later. No id while nobody is current: NoUserSignedIn.
    void SignInComplete(int resultType, uint64_t userId);
    void UserSignedOut(uint64_t id);  // the current user's id: NoUserSignedIn
    // Only for the active user's controller: no user on it reports a disconnected controller a
    // second later (unless the user has just signed out); a pairing that moves to another real
    // user, or to anyone but the current user, completes that user's sign-in.
    void ControllerPairingChanged(int controllerType, uint64_t controllerId,
                                  const std::optional<engine::XboxUser>& previousUser,
                                  const std::optional<engine::XboxUser>& user);
    void Resumed(float /*secondsSuspended*/) {}
    void RequestSignIn() {}

    // ---- Steps shared by the handlers -------------------------------------------------------------
    // Nobody is signed in: unless a platform popup is up, forget the user, mark it signed out, ask
    // for the no-user popup and raise noUserSignedIn.
    static void NoUserSignedIn();
    // Dismisses the current platform popup while suspended, then calls `popupTrigger` after 0.5 s.
    static void TriggerUserPopup(std::function<void()> popupTrigger);
    static void Wait(float seconds, std::function<void()> callback);  // game seconds; none: nothing
    // Unless constrained, 2 s after finding nobody signed in to the service: NoUserSignedIn.
    static void CheckSignInGame();
    static void CheckSignInMainMenu() {}

    // ---- Queries ----------------------------------------------------------------------------------
    static const std::optional<engine::XboxUser>& currentUser() { return state->_currentUser; }
    static bool userSignedOut() { return state->_userSignedOut; }
    static bool amConstrained() { return state->_amConstrained; }
    static uint64_t activeUserControllerId() { return state->_activeUserControllerId; }
    static UserEvent& currentUserChangedEvent() { return state->currentUserChangedEvent; }
    static UserEvent& userNotChangedOnResumeEvent() { return state->userNotChangedOnResumeEvent; }
    static Utility::SecureEvent<>& noUserSignedIn() { return state->noUserSignedIn; }
    const GameEvents::GameEventTrigger& newUserGameEventTrigger() const { return _newUserGameEventTrigger; }

private:
    struct State {
        bool _collectInput = false;
        bool _userSignedOut = false;
        bool _amConstrained = false;
        std::optional<engine::XboxUser> _currentUser;
        uint64_t _activeUserControllerId = 0;  // the target chooses; 0 until it does
        UserEvent currentUserChangedEvent;
        UserEvent userNotChangedOnResumeEvent;
        Utility::SecureEvent<> noUserSignedIn;
    };
    static engine::ManagerState<State> state;

    GameEvents::GameEventTrigger _newUserGameEventTrigger;
};

}  // namespace Corvo::Common::Platform
