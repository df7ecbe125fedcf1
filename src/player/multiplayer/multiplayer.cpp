/*
 * Switches the two-player mode and brings players and HUDs in line with it. The commands set flags
 * in the shared state, and beginning or ending the mode also raises an event and writes a custom
 * value. A watcher routine, started after scene load, compares the mode with that of its last pass
 * and spawns or removes the second player. Each finished pass also refreshes the HUD layouts and
 * the players' attack targets. Quitting to the menu clears the state directly, without waiting for
 * the watcher.
 */
#include "player/multiplayer/multiplayer.h"

#include <vector>

#include "combat/attacks/attack_target.h"
#include "combat/damage/actor_health_and_death_character.h"
#include "combat/damage/damage_team.h"
#include "engine/core/log.h"
#include "engine/render/shader.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/startup.h"
#include "foundation/flow/quitting.h"
#include "foundation/gameevents/custom_values.h"
#include "foundation/utility/coroutine_runner.h"
#include "foundation/utility/global_references.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "player/input/actor_input.h"
#include "player/multiplayer/hud_multiplayer.h"
#include "ui/hud/hud.h"
#include "ui/menus/game_menu.h"

engine::ManagerState<Multiplayer::State> Multiplayer::state;

namespace {

const engine::StartupHook kHook(engine::StartupPhase::AfterSceneLoad, "Multiplayer.InitializeMultiplayer",
                                &Multiplayer::InitializeMultiplayer);

// Where the second player appears beside the lead player: one metre along world x and one up.
const engine::Vector3 kSpawnOffset{1, 1, 0};

HUD_Multiplayer* LayoutOf(Actor* player) {
    HUD* hud = HUD::GetHUD(player);
    return hud ? hud->GetElement<HUD_Multiplayer>() : nullptr;
}

void LayOut(Actor* player, int numPlayers, int playerIndex) {
    // A player without a HUD or without this element is skipped, so callers need not check for
    // either.
    if (HUD_Multiplayer* layout = LayoutOf(player)) layout->SetUIScaling(numPlayers, playerIndex);
}

bool PauseMenuOpen() {
    return GameMenu::open();
}

}  // namespace

// ---- Commands ------------------------------------------------------------------------------------

void Multiplayer::BeginMultiplayer() {
    // The flag has to be set before SplitCamera, which does nothing while the mode is off.
    // Listeners of the event also see the new mode already.
    state->_multiplayer = true;
    state->_startMultiplayerEvent.Invoke();
    SplitCamera();
    CustomValues::SetCustomValue(kEnabledValue, 1);
}

void Multiplayer::EndMultiplayer() {
    state->_multiplayer = false;
    state->_stopMultiplayerEvent.Invoke();
    UnsplitCamera();
    CustomValues::SetCustomValue(kEnabledValue, 0);
}

void Multiplayer::SplitCamera() {
    // A split needs the mode to be on; UnsplitCamera has no such condition, so ending the mode can
    // call it after clearing the flag.
    if (state->_multiplayer) state->_cameraSplit = true;
}

void Multiplayer::UnsplitCamera() {
    state->_cameraSplit = false;
}

void Multiplayer::SetFriendlyFire(bool canAttackEachOther) {
    // Only stored here; the watcher hands it to the attack targets on its next pass.
    state->_canAttackEachOther = canAttackEachOther;
}

// ---- Lifecycle -----------------------------------------------------------------------------------

void Multiplayer::InitializeMultiplayer() {
    // Stops the watcher of an earlier initialization, so that two of them do not both answer the
    // same change.
    Corvo::Common::Utility::CoroutineRunner::StopCoroutine(state->_watcher);
    state->_watcher = Corvo::Common::Utility::CoroutineRunner::RunCoroutine(MultiplayerListenerRoutine());
    Quitting::quitToMenuEvent().AddListener(&Multiplayer::QuitReceived);
    ResetFarWorldValues();
}

void Multiplayer::QuitReceived() {
    // In single play there is nothing to end: no stop event for a mode that was off, and no write
    // into the custom values that this same return empties (what the store held afterwards would
    // hang on the order of the return's listeners).
    if (state->_multiplayer) EndMultiplayer();
    // Normally gone with the unloaded game scene; one that survived would haunt the main menu.
    if (engine::GameObject* player = state->_player2Object.Get()) engine::Destroy(player);
    if (engine::GameObject* hud = state->_player2HUD.Get()) engine::Destroy(hud);
    state->_multiplayer = false;
    state->_cameraSplit = false;
    state->_player2Object = nullptr;
    state->_player2HUD = nullptr;
    state->_player2Actor = nullptr;
    // Made equal to the cleared mode, so a new pass of the watcher sees no change and has no
    // removal to repeat.
    state->_previousMultiplayer = false;
    state->_canAttackEachOther = false;
    ResetFarWorldValues();
}

void Multiplayer::ResetFarWorldValues() {
    engine::Shader::SetGlobalFloat("_LODMultiplier", 1);
    engine::Shader::SetGlobalFloat("_LODOffset", 0);
}

// ---- The watcher ---------------------------------------------------------------------------------

engine::Routine Multiplayer::MultiplayerListenerRoutine() {
    for (;;) {
        // Holds back the whole pass while the menu is open: a mode switched there takes effect
        // once it closes, and one switched on and off again in between causes nothing.
        engine::WaitWhile paused{&PauseMenuOpen};
        co_await std::move(paused);

        // `acted` is the value this pass acts on: a switch made during the one-frame wait below is
        // then still a change at the next pass (the spawned player is removed again).
        const bool acted = state->_multiplayer;
        if (acted != state->_previousMultiplayer) {
            if (acted) {
                // Before any player exists (a join from the menus) there is no one to stand beside:
                // the change waits for the lead player instead of being dropped.
                if (!SpawnPlayerTwo()) {
                    // `continue` skips the update of _previousMultiplayer, so the next pass meets
                    // the same change and tries again. The wait gives the frame back; without it
                    // the loop would spin while there is no lead player.
                    co_await engine::NextFrame{};
                    continue;
                }
                // Set only when the spawn produced an Actor, so a failed set-up skips the HUD
                // step.
                if (state->_player2Actor) {
                    co_await engine::NextFrame{};
                    // Quitting during the frame just waited may have destroyed the player and
                    // emptied the references, so actor and HUD are both looked up again.
                    Actor* spawned = state->_player2Actor.Get();
                    HUD* hud =
                        state->_player2HUD ? state->_player2HUD->GetComponentInChildren<HUD>(true) : nullptr;
                    if (spawned && hud) {
                        hud->AssignToActor(spawned);
                        LayOut(spawned, 2, 1);
                    }
                    // The reference only carries the actor across the wait; removal goes by
                    // _player2Object.
                    state->_player2Actor = nullptr;
                }
            } else {
                RemovePlayerTwo();
            }
        }
        // Runs on passes without a mode change too, which is how a camera split or unsplit reaches
        // the HUDs.
        LayOutHUDs();
        state->_previousMultiplayer = acted;
        // Repeated on each pass, so a changed setting and a player who joined later are both
        // covered.
        for (const engine::Ref<Actor>& player : Actor_Player::players())
            if (Actor* actor = player.Get())
                if (AttackTarget* target = actor->GetComponent<AttackTarget>())
                    target->SetValid(state->_canAttackEachOther);
        co_await engine::NextFrame{};
    }
}

// False means there is no lead player yet and makes the watcher retry. Set-up errors return true
// instead, so the change counts as handled and the error is logged once, not every frame.
bool Multiplayer::SpawnPlayerTwo() {
    Actor* lead = Actor_Player::leadPlayer();
    if (!lead) return false;
    LayOut(lead, 2, 0);

    GlobalReferences* globals = GlobalReferences::instance();
    const engine::Prefab* playerTemplate = globals ? globals->playerPrefab.Get() : nullptr;
    if (!playerTemplate) {
        engine::Log::Error(
            "Multiplayer: the global references have no player template (playerPrefab); the second player "
            "was not spawned. Set the template in the global references asset.");
        return true;
    }
    engine::GameObject* player = engine::Instantiate(
        *playerTemplate, lead->transform().position() + kSpawnOffset, engine::math::Identity());
    // Stored before the Actor check, so RemovePlayerTwo can destroy even an object that turned out
    // unable to play.
    state->_player2Object = player;
    // globals cannot be null here: without it playerTemplate would be null and the function would
    // have returned above.
    if (const engine::Prefab* hudTemplate = globals->hudPlayerTwoPrefab.Get())
        state->_player2HUD = engine::Instantiate(*hudTemplate);
    else
        engine::Log::Error(
            "Multiplayer: the global references have no HUD template for the second player "
            "(hudPlayerTwoPrefab); the second player plays without a HUD.");

    Actor* actor = player->GetComponent<Actor>();
    if (!actor) {
        engine::Log::Error(
            "Multiplayer: the player template \"{}\" has no Actor on its root; the spawned object cannot "
            "play.",
            playerTemplate->name());
        return true;
    }
    actor->InitializeActor();
    if (Actor_Input* input = actor->GetBehaviour<Actor_Input>()) {
        input->DisableCharacterInputForFrames(2);
        // Indices count from 0, as in SetUIScaling, so the second player is 1.
        input->SetPlayerIndex(1);
    }
    if (auto* health = actor->GetBehaviour<Actor_HealthAndDeath_Character>())
        health->AssignDamageTeam(DamageTeam::Player2);
    // Handed to the watcher last, once input and damage team are set.
    state->_player2Actor = actor;
    return true;
}

void Multiplayer::RemovePlayerTwo() {
    // Either object may have gone already, so each reference is resolved and tested before the
    // destroy.
    if (engine::GameObject* player = state->_player2Object.Get()) engine::Destroy(player);
    if (engine::GameObject* hud = state->_player2HUD.Get()) engine::Destroy(hud);
    state->_player2Object = nullptr;
    state->_player2HUD = nullptr;
    state->_player2Actor = nullptr;
    // The lead gets the whole screen back here because LayOutHUDs returns early once the mode is
    // off.
    LayOut(Actor_Player::leadPlayer(), 1, 0);
}

void Multiplayer::LayOutHUDs() {
    const std::vector<engine::Ref<Actor>>& players = Actor_Player::players();
    // Outside a running two-player game the layouts written at spawn and removal stand.
    if (!state->_multiplayer || players.size() < 2) return;
    // The halves depend on the order of this list: the first entry is treated as the lead.
    Actor* lead = players[0].Get();
    Actor* other = players[1].Get();
    if (state->_cameraSplit) {
        LayOut(lead, 2, 0);
        LayOut(other, 2, 1);
        return;
    }
    // Mode on but camera whole: the lead's HUD fills the screen and the other is pushed aside
    // until the next split lays both out again.
    LayOut(lead, 1, 0);
    if (HUD_Multiplayer* layout = LayoutOf(other)) layout->DisableUI();
}
