/*
 * Turns a game event into a sequence that runs over many frames: freeze, fade out, scene load,
 * asset cleanup, check for a menu, fade in, unfreeze. The open flag in GameMenu's state guards the
 * start, and the routine clears it again only when the load brought no menu.
 */
#include "ui/menus/game_menu_receiver.h"

#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "foundation/flow/game_time.h"
#include "foundation/flow/memory.h"
#include "foundation/flow/scene_transition.h"
#include "foundation/utility/global_references.h"
#include "ui/menus/game_menu.h"

namespace {}  // namespace

void GameMenuReceiver::ReceiveEvent(const Corvo::Common::GameEvents::GameEventInfo& payload) {
    GameEventReceiver::ReceiveEvent(payload);
    if (GameMenu::open()) return;
    // Set before the routine starts, so a second event during the fade or the load is turned away
    // by the check above.
    GameMenu::state->_open = true;
    StartRoutine(PauseGameRoutine());
}

engine::Routine GameMenuReceiver::PauseGameRoutine() {
    using Corvo::Common::Utility::SceneTransition;
    if (_timeFreeze) _timeFreeze->Destroy();
    _timeFreeze = std::make_unique<GameTimeFreeze>("GameMenuReceiver");
    GameTime::AddTimeFreeze(*_timeFreeze);
    GlobalReferences::FirePresetIfSet(&GlobalReferences::fadeToBlackFastTrigger);
    // Counted in real time because the freeze just added holds game time still.
    co_await engine::WaitRealSeconds{GameMenu::kFadeSeconds};

    Corvo::Common::Utility::SceneTransitionRequest request;
    request.loadScenes = {kSceneName};
    SceneTransition::Transition(std::move(request));
    co_await engine::NextFrame{};
    co_await engine::WaitWhile{&SceneTransition::transitioning};
    co_await engine::NextFrame{};
    Memory::BeginUnloadUnusedAssets();
    co_await engine::NextFrame{};

    // Without a menu there is nothing to close again: the game would stay paused for good.
    if (!engine::FindObjectOfType<GameMenu>()) {
        engine::Log::Error(
            "GameMenuReceiver on \"{}\": the scene \"{}\" brought no pause menu; nothing is shown and the "
            "game is unpaused.",
            gameObject().name(), kSceneName);
        // Cleared so that a later event can try again; the fade in and the release of the freeze
        // below run for this outcome too.
        GameMenu::state->_open = false;
        GlobalReferences::FirePresetIfSet(&GlobalReferences::unpauseGameTrigger);
    }
    GlobalReferences::FirePresetIfSet(&GlobalReferences::fadeFromBlackFastTrigger);
    _timeFreeze->Destroy();
    _timeFreeze.reset();
}
