/*
 * Shows popups on behalf of a platform host, outside any one player's HUD. A show event reaches
 * ShowPopupReceived, which has the base class make the popup, initialises it for the host's actor
 * and then raises a shared event. The static calls work through the controller that woke last and
 * cope with there being none.
 */
#include "ui/hud/hud_platform_popup_controller.h"

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "foundation/gameevents/game_event_manager.h"
#include "player/actor/actor.h"
#include "ui/hud/hud_choice_popup.h"
#include "ui/hud/hud_popup.h"

using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventManager;

engine::ManagerState<HUD_PlatformPopupController::State> HUD_PlatformPopupController::state;

bool HUD_PlatformPopupController::HasCurrentPopup() {
    const HUD_PlatformPopupController* controller = instance();
    return controller && controller->popupPresent();
}

void HUD_PlatformPopupController::DismissCurrentPopup() {
    const HUD_PlatformPopupController* controller = instance();
    engine::GameObject* popup = controller ? controller->currentPopup() : nullptr;
    if (!popup) return;
    // Confirming again would run the answer's triggers a second time.
    if (HUD_Popup* message = popup->GetComponent<HUD_Popup>()) {
        if (!message->selectionMade()) message->SelectOK();
    } else if (HUD_ChoicePopup* question = popup->GetComponent<HUD_ChoicePopup>()) {
        // A question has no OK: the safe answer, given as its player would give it.
        question->Selected(false);
    }
}

// The base Awake is not called: it would add a second show listener, which virtual dispatch would
// bring to the same override, and the suspension listeners too.
void HUD_PlatformPopupController::Awake() {
    state->instance = this;
    if (!_hud)
        engine::Log::Error(
            "HUD_PlatformPopupController on \"{}\": no platform host is set; its popups will belong to "
            "nobody and take no input.",
            gameObject().name());
    if (_showPopupEvent)
        GameEventManager::AddListener(_showPopupEvent.Get(), this,
                                      &HUD_PlatformPopupController::ShowPopupReceived);
}

void HUD_PlatformPopupController::ShowPopupReceived(const GameEventInfo& payload) {
    engine::GameObject* popup = InstantiatePopup(payload);
    if (!popup) return;
    Actor* actor = _hud ? _hud->actor() : nullptr;
    if (HUD_Popup* message = popup->GetComponent<HUD_Popup>()) {
        // With false stored, Suspend and Resume leave the message's _canInteract alone. The event
        // follows Initialize, so its listeners find the freeze in place and the popup current.
        message->Initialize(actor, false);
        state->platformPopupActiveEvent.Invoke();
    }
    if (HUD_ChoicePopup* question = popup->GetComponent<HUD_ChoicePopup>()) {
        question->Initialize(actor);
        state->platformPopupActiveEvent.Invoke();
    }
}
