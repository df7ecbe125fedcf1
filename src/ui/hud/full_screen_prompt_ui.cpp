/*
 * Runs a single modal prompt through static state shared by the static calls and the live
 * component. OpenUI stores the actor and texts and instantiates the template; Start reads them
 * back into the labels, and Update waits for a confirm press. That press starts DismissRoutine,
 * which plays the closing animation before CloseUI, while a quit to the menu calls CloseUI at
 * once. OnDestroy fires the unpause trigger however the object goes.
 */
#include "ui/hud/full_screen_prompt_ui.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/runtime/routines.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "foundation/flow/quitting.h"
#include "foundation/utility/global_references.h"
#include "player/actor/actor.h"
#include "player/input/action_sets.h"
#include "player/input/actor_input.h"

engine::ManagerState<FullScreenPromptUI::State> FullScreenPromptUI::state;

namespace {
void FireIfSet(const Corvo::Common::GameEvents::GameEventTrigger& trigger) {
    if (trigger.gameEventData) trigger.Trigger(true);
}
}  // namespace

void FullScreenPromptUI::OpenUI(Actor* controlActor, const std::string& title, const std::string& text) {
    if (state->_uiOpen) return;
    const GlobalReferences* globals = GlobalReferences::instance();
    const engine::Prefab* prefab = globals ? globals->fullScreenPromptUIPrefab.Get() : nullptr;
    if (!prefab) {
        // Returning before the shared state is touched leaves _uiOpen false, so a later call can
        // still open a prompt.
        engine::Log::Error(
            "FullScreenPromptUI: the global references name no full-screen prompt template; the prompt "
            "\"{}\" is not shown.",
            title);
        return;
    }
    // The state is filled before the template is instantiated, because Start takes the actor and
    // both texts from it.
    state->_controlActor = controlActor;
    state->_title = title;
    state->_text = text;
    state->_uiOpen = true;
    engine::GameObject* prompt = engine::Instantiate(*prefab);
    state->_currentUI = prompt->GetComponent<FullScreenPromptUI>();
}

void FullScreenPromptUI::CloseUI() {
    if (Actor* actor = state->_controlActor.Get())
        if (Actor_Input* input = actor->GetBehaviour<Actor_Input>()) input->DisableCharacterInputForFrames(2);
    state->_uiOpen = false;
    state->_controlActor = nullptr;
    if (FullScreenPromptUI* open = state->_currentUI.Get()) engine::Destroy(&open->gameObject());
}

void FullScreenPromptUI::SetLayout(const Layout& layout) {
    _pauseTrigger = layout.pauseTrigger;
    _unpauseTrigger = layout.unpauseTrigger;
    _uiAnimator = layout.uiAnimator;
    _titleText = layout.titleText;
    _textText = layout.textText;
}

void FullScreenPromptUI::Start() {
    FireIfSet(_pauseTrigger);
    Actor* actor = state->_controlActor.Get();
    _input = actor ? actor->GetBehaviour<Actor_Input>() : nullptr;
    if (engine::Animator* animator = _uiAnimator.Get()) animator->SetTrigger("Open");
    if (engine::Label* title = _titleText.Get()) title->SetText(state->_title);
    if (engine::Label* text = _textText.Get()) text->SetText(state->_text);
    Quitting::quitToMenuEvent().AddListener(this, &FullScreenPromptUI::QuitReceived);
}

void FullScreenPromptUI::Update() {
    if (!state->_uiOpen) return;
    _timeSinceUIOpen = std::min(kTimeCap, _timeSinceUIOpen + engine::Time::unscaledDeltaTime());
    const InputSystem_Menu* menu = MenuActions(_input.Get());
    // The guard is strict: at exactly 0.75 s a press is still ignored. The routine check stops a
    // second press during the 0.5 s closing animation from starting another dismissal.
    if (_timeSinceUIOpen > kConfirmGuard && menu && menu->confirm.onDown() &&
        !engine::Routines::IsRunning(_dismissRoutine))
        _dismissRoutine = StartRoutine(DismissRoutine());
}

engine::Routine FullScreenPromptUI::DismissRoutine() {
    if (engine::Animator* animator = _uiAnimator.Get()) animator->SetTrigger("Close");
    co_await engine::WaitRealSeconds{kDismissSeconds};
    // The handle is emptied before CloseUI, which destroys the object that owns this routine.
    _dismissRoutine = {};
    CloseUI();
}

void FullScreenPromptUI::QuitReceived() {
    if (state->_uiOpen) CloseUI();
}

void FullScreenPromptUI::OnDestroy() {
    FireIfSet(_unpauseTrigger);
    // The game scenes are unloaded before the return to the main menu is announced, so a prompt in
    // one of them is gone by then: the prompt must not stay "open" with nothing on screen for good.
    if (state->_currentUI.Get() == this) {
        // Only the current prompt resets these. If another has been opened since CloseUI, the
        // state already belongs to it and must survive the old object's destruction.
        state->_uiOpen = false;
        state->_controlActor = nullptr;
    }
}
