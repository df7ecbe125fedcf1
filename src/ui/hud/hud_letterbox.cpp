/*
 * Drives two bars by their fill amount. The shared event, subscribed in Start, and the direct
 * enable and disable calls all end in SetLetterbox, whose flag tells Update which end to move the
 * timer towards.
 */
#include "ui/hud/hud_letterbox.h"

#include "engine/core/math.h"
#include "engine/runtime/time.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/utility/global_references.h"
#include "story/activities/cutscenes.h"

void HUD_Letterbox::Start() {
    // Without the references or the event nothing is subscribed, and the direct calls still work.
    if (GlobalReferences* globals = GlobalReferences::instance())
        if (globals->letterboxEvent)
            Corvo::Common::GameEvents::GameEventManager::AddListener(globals->letterboxEvent.Get(), this,
                                                                     &HUD_Letterbox::LetterboxReceived);
}

void HUD_Letterbox::LetterboxReceived(const Corvo::Common::GameEvents::GameEventInfo& payload) {
    SetLetterbox(payload.GetBool("Enable"));
}

void HUD_Letterbox::SetLetterbox(bool enabled) {
    _letterboxEnabled = enabled;
    Cutscenes::SetInCutscene(enabled);
}

void HUD_Letterbox::Update() {
    HUD_Element::Update();
    // The bars show the value before this frame's step.
    if (engine::Image* top = _topBar.Get()) top->SetFillAmount(_letterboxTimer);
    if (engine::Image* bottom = _bottomBar.Get()) bottom->SetFillAmount(_letterboxTimer);
    const float dt = engine::Time::deltaTime();
    // Reversing midway carries on from the current fill: opening from 0.6 takes 0.6 / 4 = 0.15 s.
    _letterboxTimer = _letterboxEnabled ? engine::math::MoveTowards(_letterboxTimer, 1, kCloseRate * dt)
                                        : engine::math::MoveTowards(_letterboxTimer, 0, kOpenRate * dt);
}
