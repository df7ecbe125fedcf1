/*
 * Polls one player's pause button each update and turns an accepted press into the pause menu. The
 * press has to pass CanOpenMenu, for every player in multiplayer, before OpenMenu stores the
 * player's index and starts PauseGameRoutine, which fires the triggers a frame later. SetTriggers
 * has to supply the triggers and AssignActorReferences the sibling behaviours before a press can
 * do its work.
 */
#include "ui/menus/actor_game_menu.h"

#include <algorithm>

#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "player/input/action_sets.h"
#include "player/input/actor_input.h"
#include "player/multiplayer/multiplayer.h"
#include "ui/hud/hud.h"
#include "ui/hud/hud_popup_controller.h"

void Actor_GameMenu::SetTriggers(const Triggers& triggers) {
    _pauseGameTrigger = triggers.pauseGame;
    _gameMenuTrigger = triggers.gameMenu;
    _multiplayerPromptTrigger = triggers.multiplayerPrompt;
}

void Actor_GameMenu::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    _input = GetBehaviour<Actor_Input>();
    _player = GetBehaviour<Actor_Player>();
}

constinit const Gate Actor_GameMenu::kOpenMenuGate = [] {
    using enum GateState;
    return Gate({GameplayStopped, Dead, Downed, PhoneRinging, PhoneQueued, SelectionWheelOpen, Teleporting,
                 TimeFrozen, InCutscene});
}();

// A missing HUD or popup controller counts as no popup, so the gate alone decides then.
bool Actor_GameMenu::CanOpenMenu() const {
    if (const HUD* hud = HUD::GetHUD(actor()))
        if (const HUD_PopupController* popups = hud->GetElement<HUD_PopupController>();
            popups && popups->popupPresent())
            return false;
    return GateAllows(kOpenMenuGate);
}

void Actor_GameMenu::UpdateBehaviour() {
    ActorBehaviour::UpdateBehaviour();
    const InputSystem_Character* character = CharacterActions(_input.Get());
    if (!character || !character->pause.onDown()) return;

    if (!Multiplayer::multiplayer()) {
        if (CanOpenMenu()) OpenMenu();
        return;
    }
    // The loop includes the presser, and one blocked player drops the press for everybody, without
    // even a prompt. Players without this behaviour have no say.
    for (const engine::Ref<Actor>& entry : Actor_Player::players())
        if (const Actor* player = entry.Get())
            if (const Actor_GameMenu* menu = player->GetBehaviour<Actor_GameMenu>();
                menu && !menu->CanOpenMenu())
                return;
    if (Actor_Player::leadPlayer() == actor())
        OpenMenu();
    else
        _multiplayerPromptTrigger.Trigger(true);
}

void Actor_GameMenu::OpenMenu() {
    // The index is written before the routine starts, so it is in place when the trigger fires.
    // The second entry of the list gives 1, and an actor that is not listed gives -1. Without a
    // player or an integer slot the menu still opens, only without an index.
    if (_player && !_gameMenuTrigger.ints.empty()) {
        const auto& players = Actor_Player::players();
        const auto at = std::find_if(players.begin(), players.end(), [this](const engine::Ref<Actor>& entry) {
            return entry.Get() == actor();
        });
        _gameMenuTrigger.ints.front().value =
            at == players.end() ? -1 : static_cast<int>(at - players.begin());
    }
    StartRoutine(PauseGameRoutine());
}

engine::Routine Actor_GameMenu::PauseGameRoutine() {
    co_await engine::NextFrame{};
    // The input is looked up after the wait, so the null check holds for the frame in which it is
    // used.
    if (Actor_Input* input = _input.Get()) input->DisableCharacterInputForFrames(kBlockedFrames);
    _pauseGameTrigger.Trigger(true);
    _gameMenuTrigger.Trigger(true);
}
