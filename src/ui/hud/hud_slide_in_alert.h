#pragma once

#include <deque>

#include "foundation/gameevents/game_event_info.h"
#include "ui/hud/hud_element.h"

// Short notices that slide in from the side of a player's screen, one after the other. Requests
// come through the shared slide-in game event and, for the mission reminder, straight from code.
class HUD_SlideInAlert : public HUD_Element {
public:
    // Queues one alert built from the payload (title text object "TitleLingva", icon "Icon", ...).
    void SlideInPopupReceived(const Corvo::Common::GameEvents::GameEventInfo& payload);

    // The alerts waiting to be shown, oldest first.
    const std::deque<Corvo::Common::GameEvents::GameEventInfo>& popupQueue() const { return _popupQueue; }

    bool CanDisplay() const override { return _popupBoxActive; }

    // ---- Authoring --------------------------------------------------------------------------------
    void SetPopupBoxActive(bool active) { _popupBoxActive = active; }

private:
    void Start() override;

    std::deque<Corvo::Common::GameEvents::GameEventInfo> _popupQueue;
    bool _popupBoxActive = true;  // the box's visibility
};
