/*
 * Drives a yes/no popup from appearance to destruction. Initialize registers it as the HUD's
 * current popup, picks whose input answers and freezes game time; Update then counts down the
 * delay, fades the buttons and polls the menu. Selected locks in the answer and runs its triggers,
 * after which Update counts down to destroying the object. The timers use unscaled time, so the
 * freeze does not stop them.
 */
#include "ui/hud/hud_choice_popup.h"

#include <algorithm>

#include "engine/core/timer.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "foundation/flow/game_time.h"
#include "foundation/gameevents/game_event_manager.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "player/input/actor_input.h"
#include "ui/hud/hud.h"

void HUD_ChoicePopup::SetLayout(const Layout& layout) {
    _animator = layout.animator;
    _usePlayer2Input = layout.usePlayer2Input;
    _eventsOnYes = layout.eventsOnYes;
    _eventsOnNo = layout.eventsOnNo;
    _buttons.assign(layout.buttons.begin(), layout.buttons.end());
    _delayTimer = layout.delayTimer;
    _destroyTimer = layout.destroyTimer;
}

void HUD_ChoicePopup::Initialize(Actor* actor) {
    HUD::SetCurrentPopup(&gameObject());
    _parentActor = actor;
    Actor* answering = actor;
    const auto& players = Actor_Player::players();
    // With fewer than two players the option has no effect and the given actor answers.
    if (_usePlayer2Input && players.size() >= 2) answering = players[1].Get();
    _input = answering ? answering->GetBehaviour<Actor_Input>() : nullptr;

    // On a repeated Initialize the earlier freeze is released before its owner is replaced.
    if (_timeFreeze) _timeFreeze->Destroy();
    // Without a delay the buttons keep their authored alpha, and Update fades them to 1 from
    // there.
    if (engine::TimeExceeds(_delayTimer, 0))
        for (const auto& button : _buttons)
            if (engine::CanvasGroup* group = button.Get()) group->SetAlpha(0);
    _timeFreeze = std::make_unique<GameTimeFreeze>("Popup");
    GameTime::AddTimeFreeze(*_timeFreeze);
    if (engine::Animator* animator = _animator.Get()) animator->SetTrigger("Appear");
    _initializedEvent.Invoke();
}

bool HUD_ChoicePopup::CanMakeSelection() const {
    return _canInteract && !engine::TimeExceeds(_delayTimer, 0) && !_selectionMade;
}

void HUD_ChoicePopup::Selected(bool selectedYes) {
    if (!CanMakeSelection()) return;
    if (Actor_Input* input = _input.Get()) input->DisableCharacterInputForFrames(kBlockedFrames);
    // Set before the triggers run, so a trigger that calls Selected again is refused.
    _selectionMade = true;
    if (engine::Animator* animator = _animator.Get()) animator->SetTrigger("Disappear");
    Corvo::Common::GameEvents::GameEventManager::Execute(selectedYes ? _eventsOnYes : _eventsOnNo);
}

void HUD_ChoicePopup::Update() {
    const float dt = engine::Time::unscaledDeltaTime();
    float target = 1;
    if (engine::TimeExceeds(_delayTimer, 0)) {
        target = 0;
        _delayTimer -= dt;
    }
    const float step = dt / kFadeSeconds;
    for (const auto& button : _buttons) {
        engine::CanvasGroup* group = button.Get();
        if (!group) continue;
        const float alpha = group->alpha();
        // The clamp prevents overshoot: a 0.1 s frame gives a step of about 0.3, so an alpha of
        // 0.9 ends at 1, not 1.2.
        group->SetAlpha(alpha < target ? std::min(target, alpha + step) : std::max(target, alpha - step));
    }

    if (Actor_Input* input = _input.Get()) {
        // Renewed each frame so the block does not lapse while the popup is up, even when
        // suspended.
        input->DisableCharacterInputForFrames(kBlockedFrames);
        if (const InputSystem_Menu* menu = input->inputSystem_Menu(); menu && CanMakeSelection()) {
            if (menu->confirm.onDown())
                Selected(true);
            else if (menu->back.onDown())
                Selected(false);
        }
    }
    if (_selectionMade) {
        _destroyTimer -= dt;
        if (!engine::TimeExceeds(_destroyTimer, 0)) engine::Destroy(&gameObject());
    }
}

void HUD_ChoicePopup::OnDestroy() {
    // Also ends the freeze when the popup is destroyed without an answer.
    if (_timeFreeze) _timeFreeze->Destroy();
}
