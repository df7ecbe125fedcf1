#include "ui/hud/hud_slide_in_alert.h"

#include "foundation/gameevents/game_event_manager.h"
#include "foundation/utility/global_references.h"

void HUD_SlideInAlert::SlideInPopupReceived(const Corvo::Common::GameEvents::GameEventInfo& payload) {
    _popupQueue.push_back(payload);
}

void HUD_SlideInAlert::Start() {
    if (GlobalReferences* globals = GlobalReferences::instance())
        if (globals->slideInPopupEvent)
            Corvo::Common::GameEvents::GameEventManager::AddListener(globals->slideInPopupEvent.Get(), this,
                                                                     &HUD_SlideInAlert::SlideInPopupReceived);
}
