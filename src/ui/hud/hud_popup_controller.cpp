/*
 * Turns show events into popups and passes platform suspension on to the one on screen. Awake
 * connects the events, ShowPopupReceived makes and initialises the popup, and _currentPopup is
 * what the suspend and resume handlers act on. Nothing here clears that reference: it reads as
 * none once the popup has destroyed itself, which lets the next request through.
 */
#include "ui/hud/hud_popup_controller.h"

#include "engine/runtime/runtime.h"
#include "engine/scene/prefab.h"
#include "foundation/gameevents/game_event_manager.h"
#include "player/actor/actor.h"
#include "progression/platform/platform.h"
#include "ui/hud/hud_choice_popup.h"
#include "ui/hud/hud_popup.h"
#include "ui/hud/i_suspendable.h"

using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventManager;

void HUD_PopupController::Awake() {
    if (_showPopupEvent)
        GameEventManager::AddListener(_showPopupEvent.Get(), this, &HUD_PopupController::ShowPopupReceived);
    using Corvo::Common::Platform::Platform;
    if (Corvo::Common::Platform::PlatformSuspension* suspension = Platform::suspension()) {
        suspension->platformSuspendedEvent().AddListener(this, &HUD_PopupController::SuspendPopup);
        // Heard only along with the suspended event, since without that this controller never
        // suspends a popup.
        if (_platformResumedEvent)
            GameEventManager::AddListener(_platformResumedEvent.Get(), this,
                                          &HUD_PopupController::ResumePopup);
    }
}

engine::GameObject* HUD_PopupController::InstantiatePopup(const GameEventInfo& payload) {
    // A confirmed popup still counts while it plays out, so a request in that time is dropped too.
    if (popupPresent()) return nullptr;
    const engine::Prefab* prefab = payload.GetObject<engine::Prefab>("Prefab");
    if (!prefab) return nullptr;
    engine::Transform* parent = _parent ? &_parent->transform() : nullptr;
    engine::GameObject* popup =
        parent ? engine::Instantiate(*prefab, parent->position(), parent->rotation(), parent)
               : engine::Instantiate(*prefab);
    // Kept before the caller initialises the popup, so a show request raised during that
    // initialisation is refused.
    _currentPopup = popup;
    return popup;
}

void HUD_PopupController::ShowPopupReceived(const GameEventInfo& payload) {
    engine::GameObject* popup = InstantiatePopup(payload);
    if (!popup) return;
    Actor* actor = currentActor();
    // Both kinds are looked up independently; a template with neither is still made and holds the
    // slot until destroyed.
    if (HUD_Popup* modal = popup->GetComponent<HUD_Popup>()) modal->Initialize(actor);
    if (HUD_ChoicePopup* choice = popup->GetComponent<HUD_ChoicePopup>()) choice->Initialize(actor);
}

void HUD_PopupController::SuspendPopup() {
    if (engine::GameObject* popup = _currentPopup.Get())
        if (ISuspendable* suspendable = popup->GetComponent<ISuspendable>()) suspendable->Suspend();
}

void HUD_PopupController::ResumePopup(const GameEventInfo&) {
    if (engine::GameObject* popup = _currentPopup.Get())
        if (ISuspendable* suspendable = popup->GetComponent<ISuspendable>()) suspendable->Resume();
}
