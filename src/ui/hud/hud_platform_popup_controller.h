#pragma once

#include "engine/core/object.h"
#include "engine/runtime/manager_state.h"
#include "foundation/events/secure_event.h"
#include "foundation/gameevents/game_event_info.h"
#include "ui/hud/hud_global_platform.h"
#include "ui/hud/hud_popup_controller.h"

// The popup controller of the persistent platform host: one platform popup at a time, made under
// the host and owned by the host's actor, whatever scene is loaded. Unlike a player's controller it
// does not hear the platform's suspension or the resume game event, and its popups are made
// unsuspendable: a popup that reports a suspension must stay answerable through it. The controller
// made last is the one the user engagement and the main menu consult.
class HUD_PlatformPopupController : public HUD_PopupController {
public:
    // ---- The one consulted controller -------------------------------------------------------------
    static HUD_PlatformPopupController* instance() { return state->instance.Get(); }  // none once gone
    // Raised each time a platform popup is initialised (twice for a template with both popup kinds).
    static Corvo::Common::Utility::SecureEvent<>& platformPopupActiveEvent() {
        return state->platformPopupActiveEvent;
    }
    static bool HasCurrentPopup();  // the instance shows a popup
    // Closes the instance's popup as if its player had answered: a message is confirmed, a question
    // is answered no. A popup already answered is left to close by itself; none: nothing.
    static void DismissCurrentPopup();

    // ---- Overrides, in slot order -----------------------------------------------------------------
    void Awake() override;  // becomes the instance and listens to the show event only
    void ShowPopupReceived(const Corvo::Common::GameEvents::GameEventInfo& payload) override;

    // ---- Authoring (before the controller wakes) --------------------------------------------------
    void SetHud(HUD_GlobalPlatform* hud) { _hud = hud; }

private:
    struct State {
        engine::Ref<HUD_PlatformPopupController> instance;
        Corvo::Common::Utility::SecureEvent<> platformPopupActiveEvent;
    };
    static engine::ManagerState<State> state;

    engine::Ref<HUD_GlobalPlatform> _hud;  // whose actor owns the popups
};
