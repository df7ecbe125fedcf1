#pragma once

#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "foundation/gameevents/game_event_info.h"
#include "ui/hud/hud_element.h"

// The cinematic bars at the top and bottom of the screen. Switching them also sets the global
// in-cutscene flag, which is how the rest of the game learns that a scripted scene plays; the bars
// then follow in game time: closed in 0.5 s, open again in 0.25 s.
class HUD_Letterbox : public HUD_Element {
public:
    static constexpr float kCloseRate = 2;  // fill per game second while enabled
    static constexpr float kOpenRate = 4;   // fill per game second while disabled

    // The shared letterbox event: its flag "Enable" (false without it).
    void LetterboxReceived(const Corvo::Common::GameEvents::GameEventInfo& payload);
    void EnableLetterbox() { SetLetterbox(true); }
    void DisableLetterbox() { SetLetterbox(false); }

    // ---- Queries ----------------------------------------------------------------------------------
    bool letterboxEnabled() const { return _letterboxEnabled; }
    float letterboxTimer() const { return _letterboxTimer; }  // 0 open .. 1 closed

    // ---- Authoring --------------------------------------------------------------------------------
    void SetBars(engine::Image* top, engine::Image* bottom) {
        _topBar = top;
        _bottomBar = bottom;
    }

protected:
    void Update() override;

private:
    void Start() override;
    void SetLetterbox(bool enabled);

    engine::Ref<engine::Image> _topBar;  // drawn by fill amount
    engine::Ref<engine::Image> _bottomBar;
    float _letterboxTimer = 0;
    bool _letterboxEnabled = false;
};
