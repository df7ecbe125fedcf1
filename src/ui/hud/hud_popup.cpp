/*
 * Runs a modal message from its appearance to its destruction. Initialize takes the game-time
 * freeze, hides the lead HUD and starts the input delay. Update then counts that delay down, reads
 * the confirm button and, once SelectOK has marked the choice, counts down to destruction.
 * OnDestroy gives back what Initialize took, so the freeze lasts through the closing animation.
 */
#include "ui/hud/hud_popup.h"

#include "engine/audio/audio.h"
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
#include "ui/menus/game_menu.h"

void HUD_Popup::SetLayout(const Layout& layout) {
    _animator = layout.animator;
    _openFmodEvent = layout.openSound;
    _closedFmodEvent = layout.closedSound;
    _eventsOnExit = layout.eventsOnExit;
    _buttons.assign(layout.buttons.begin(), layout.buttons.end());
    _delayTimer = layout.delayTimer;
    _destroyTimer = layout.destroyTimer;
}

void HUD_Popup::Suspend() {
    if (_canSuspend) _canInteract = false;
}

void HUD_Popup::Resume() {
    if (_canSuspend) _canInteract = true;
}

// Both lists are checked before the lead player's HUD is looked up; the callers still test the
// result, as the lead player may have none.
bool HUD_Popup::_allowReset() {
    return !HUD::playerHUDs().empty() && !Actor_Player::players().empty();
}

namespace {
HUD* LeadPlayerHUD() {
    return HUD::GetHUD(Actor_Player::leadPlayer());
}
}  // namespace

void HUD_Popup::Initialize(Actor* actor) {
    HUD::SetCurrentPopup(&gameObject());
    if (_allowReset())
        if (HUD* lead = LeadPlayerHUD()) lead->SetActive(false, false);
    _parentActor = actor;
    _input = actor ? actor->GetBehaviour<Actor_Input>() : nullptr;

    // A repeated Initialize lets go of the earlier freeze before replacing it, so a popup holds
    // one at most.
    if (_timeFreeze) _timeFreeze->Destroy();
    _timeFreeze = std::make_unique<GameTimeFreeze>("Popup");
    GameTime::AddTimeFreeze(*_timeFreeze);

    if (engine::Animator* animator = _animator.Get()) animator->SetTrigger("Appear");
    _initializedEvent.Invoke();
    if (engine::AudioEmitter* open = _openFmodEvent.Get()) open->Play();
    // Dims only when there is a delay to wait out: with a delay of zero, the branch in Update that
    // lights the buttons again would never run.
    if (engine::TimeExceeds(_delayTimer, 0)) SetButtonsActive(false);
}

void HUD_Popup::Initialize(Actor* actor, bool canSuspend) {
    _canSuspend = canSuspend;
    Initialize(actor);
}

void HUD_Popup::SetButtonsActive(bool active) {
    for (const auto& button : _buttons)
        if (engine::CanvasGroup* group = button.Get()) group->SetAlpha(active ? 1.0f : kDimmedButtonAlpha);
}

bool HUD_Popup::CanMakeSelection() const {
    return _canInteract && !engine::TimeExceeds(_delayTimer, 0) && !_selectionMade;
}

// Has no guard of its own, so a second call would run the exit triggers again. It only marks the
// choice; Update does the destroying.
void HUD_Popup::SelectOK() {
    if (Actor_Input* input = _input.Get()) input->DisableCharacterInputForFrames(kBlockedFrames);
    _selectionMade = true;
    if (engine::Animator* animator = _animator.Get()) animator->SetTrigger("Disappear");
    Corvo::Common::GameEvents::GameEventManager::Execute(_eventsOnExit);
}

void HUD_Popup::Update() {
    const float dt = engine::Time::unscaledDeltaTime();
    // The buttons light up once, on the frame the delay runs out: 0.25 at 0.1 s a frame goes 0.15,
    // 0.05, -0.05, and the third frame lights them. Confirm can count on that same frame, as it is
    // read further down.
    if (engine::TimeExceeds(_delayTimer, 0)) {
        _delayTimer -= dt;
        if (!engine::TimeExceeds(_delayTimer, 0)) SetButtonsActive(true);
    }
    if (Actor_Input* input = _input.Get()) {
        // Renewed each frame, also after the choice, so the character does not act on the press
        // that closes the popup.
        input->DisableCharacterInputForFrames(kBlockedFrames);
        const InputSystem_Menu* menu = input->inputSystem_Menu();
        if (CanMakeSelection() && menu && menu->confirm.onDown()) SelectOK();
    }
    // Starts on the confirming frame when the button was read above: 0.5 at 0.2 s a frame goes
    // 0.3, 0.1, -0.1, so the popup goes on the third frame.
    if (_selectionMade) {
        _destroyTimer -= dt;
        if (!engine::TimeExceeds(_destroyTimer, 0)) engine::Destroy(&gameObject());
    }
}

void HUD_Popup::OnDestroy() {
    // The emitter goes with this object and would cut its own sound short: the close sound is sent
    // as a one-shot at the popup's place instead.
    if (const engine::AudioEmitter* closed = _closedFmodEvent.Get(); closed && !closed->eventPath.empty())
        engine::Audio::PlayOneShot(closed->eventPath, closed->transform().position());
    if (_timeFreeze) _timeFreeze->Destroy();
    // A popup raised over the pause menu must not bring the HUD back over the menu, which hid it.
    if (_allowReset() && !GameMenu::open())
        if (HUD* lead = LeadPlayerHUD()) lead->SetActive(true, false);
}
