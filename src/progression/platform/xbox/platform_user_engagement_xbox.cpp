/*
 * Turns the console's sign-in, sign-out and controller-pairing notifications into one current
 * user, held in static state. SignInComplete sets that user and NoUserSignedIn clears him; the
 * sign-out, pairing and start-of-game checks lead to one of the two. Both change the state before
 * raising their event and leave the popup to TriggerUserPopup, which fires a global game event
 * trigger after a delay. The delayed steps capture nothing and look at the state only when they
 * run.
 */
#include "progression/platform/xbox/platform_user_engagement_xbox.h"

#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/runtime/routine.h"
#include "foundation/utility/coroutine_runner.h"
#include "foundation/utility/global_references.h"
#include "progression/platform/platform.h"
#include "ui/hud/hud_platform_popup_controller.h"

namespace Corvo::Common::Platform {

engine::ManagerState<PlatformUserEngagement_Xbox::State> PlatformUserEngagement_Xbox::state;

namespace {

using Trigger = GameEvents::GameEventTrigger;

// The global references are looked up when the delay has run out, not when the popup was asked
// for. If they are gone by then, or the trigger has no event set, nothing fires.
void FireWhenSet(Trigger GlobalReferences::*preset) {
    const GlobalReferences* globals = GlobalReferences::instance();
    if (globals && (globals->*preset).gameEventData) (globals->*preset).Trigger(true);
}

// Both parameters are taken by value, so they live in the coroutine's frame across the wait; a
// reference to the caller's callback would dangle by the time it runs.
engine::Routine WaitThenCall(float seconds, std::function<void()> callback) {
    co_await engine::WaitSeconds{seconds};
    if (callback) callback();
}

}  // namespace

void PlatformUserEngagement_Xbox::Initialize() {
    // Starting from a fresh trigger keeps a repeated call from adding a second "Id" string.
    _newUserGameEventTrigger = Trigger();
    if (const GlobalReferences* globals = GlobalReferences::instance())
        _newUserGameEventTrigger.gameEventData = globals->platformUserSignedIn;
    _newUserGameEventTrigger.strings.push_back({"Id", std::string()});
    _initialized = true;
    PlatformUserEngagement::Initialize();
}

void PlatformUserEngagement_Xbox::Wait(float seconds, std::function<void()> callback) {
    Utility::CoroutineRunner::RunCoroutine(WaitThenCall(seconds, std::move(callback)));
}

void PlatformUserEngagement_Xbox::TriggerUserPopup(std::function<void()> popupTrigger) {
    // A popup left over a suspension would hold the host, and the user popup would be dropped.
    if (const PlatformSuspension* suspension = Platform::suspension();
        suspension && suspension->isSuspended())
        HUD_PlatformPopupController::DismissCurrentPopup();
    Wait(kPopupDelay, std::move(popupTrigger));
}

void PlatformUserEngagement_Xbox::SignInComplete(int /*resultType*/, uint64_t userId) {
    if (userId > 0) {
        const engine::XboxUser* found = engine::XboxUsers::FindUser(userId);
        if (!found) {
            // The service finished a sign-in it cannot name: keep the user we have.
            engine::Log::Error(
                "PlatformUserEngagement_Xbox: sign-in completed for user {}, whom the user service does not "
                "know; the current user is kept.",
                userId);
            return;
        }
        if (!state->_currentUser || state->_currentUser->id != found->id) {
            state->_currentUser = *found;
            state->currentUserChangedEvent.Invoke(*found);
            TriggerUserPopup([] { FireWhenSet(&GlobalReferences::userChangedAccountsTrigger); });
        }
        Wait(kSignedOutClearDelay, [] { state->_userSignedOut = false; });
        return;
    }
    if (!state->_currentUser) NoUserSignedIn();
}

void PlatformUserEngagement_Xbox::NoUserSignedIn() {
    // With a popup up, the user stays current and the signed-out mark is untouched, so a later
    // call can still do the whole step.
    if (HUD_PlatformPopupController::HasCurrentPopup()) return;
    state->_currentUser.reset();
    state->_userSignedOut = true;
    TriggerUserPopup([] { FireWhenSet(&GlobalReferences::noUserSignedInPopupTrigger); });
    state->noUserSignedIn.Invoke();
}

void PlatformUserEngagement_Xbox::UserSignedOut(uint64_t id) {
    if (state->_currentUser && state->_currentUser->id == id) NoUserSignedIn();
}

void PlatformUserEngagement_Xbox::ControllerPairingChanged(
    int /*controllerType*/, uint64_t controllerId, const std::optional<engine::XboxUser>& previousUser,
    const std::optional<engine::XboxUser>& user) {
    if (controllerId != state->_activeUserControllerId) return;
    if (!user) {
        // The state is read again after the delay: a user who signs out within that second sets
        // the mark, and the loss is then not reported as a disconnected controller.
        Wait(kControllerLossDelay, [] {
            if (!state->_currentUser || state->_userSignedOut) return;
            if (PlatformSuspension* suspension = Platform::suspension()) suspension->ControllerDisconnected();
        });
        return;
    }
    const bool movedToAnotherRealUser =
        user != previousUser && user->onlineId.find(kNullOnlineId) == std::string::npos;
    if (movedToAnotherRealUser || user != state->_currentUser) SignInComplete(0, user->id);
}

void PlatformUserEngagement_Xbox::CheckSignInGame() {
    if (state->_amConstrained || engine::XboxUsers::AnyoneSignedIn()) return;
    Wait(kCheckSignInDelay, [] { NoUserSignedIn(); });
}

}  // namespace Corvo::Common::Platform
