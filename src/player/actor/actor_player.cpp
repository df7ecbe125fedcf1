/*
 * Keeps the player list shared by all instances and runs a reminder countdown in each.
 * Initialising appends the actor, then announces him and enters him in the aggro table;
 * terminating removes him, and quitting to the menu empties the list at once. Each frame the
 * countdown moves only while a popup is allowed, which depends on the actor's place in that list,
 * and at its end the reminder goes to the actor's own HUD.
 */
#include "player/actor/actor_player.h"

#include <algorithm>

#include "combat/enemies/actor_enemy.h"
#include "engine/core/log.h"
#include "engine/core/timer.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "engine/ui/sprite.h"
#include "foundation/flow/quitting.h"
#include "foundation/gameevents/game_event_info.h"
#include "foundation/localisation/lingva_data.h"
#include "story/activities/minigames.h"
#include "story/missions/missions.h"
#include "ui/hud/hud.h"
#include "ui/hud/hud_slide_in_alert.h"

engine::ManagerState<Actor_Player::State> Actor_Player::state;

Actor* Actor_Player::leadPlayer() {
    return state->_players.empty() ? nullptr : state->_players.front().Get();
}

bool Actor_Player::isLeadPlayer() const {
    // The null test matters when this behaviour has no actor: a dead first entry also reads as
    // null, and the two would otherwise compare equal.
    return state->_players.empty() ||
           (state->_players.front().Get() != nullptr && state->_players.front().Get() == actor());
}

bool Actor_Player::HasAggro() const {
    // No set at all counts the same as an empty one: nobody is aggroed.
    const Actor_Enemy::EnemySet* aggroed = Actor_Enemy::AggroedOn(actor());
    return aggroed && !aggroed->empty();
}

void Actor_Player::InitializeBehaviour(Actor* newActor) {
    ActorBehaviour::InitializeBehaviour(newActor);
    if (newActor) {
        // He joins the list before the event, so a listener already finds him in players().
        state->_players.emplace_back(newActor);
        state->_playerSpawnedEvent.Invoke(newActor);
        Actor_Enemy::AddPlayerToAggroTable(*newActor);
    }
    _reminderTimer = kFirstReminderDelay;
}

void Actor_Player::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    Quitting::quitToMenuEvent().AddListener(this, &Actor_Player::QuitReceived);
}

void Actor_Player::UpdateBehaviour() {
    ActorBehaviour::UpdateBehaviour();
    // A blocked frame pauses the countdown rather than restarting it: with 100 seconds left when a
    // mission starts, 100 are still left when it ends.
    if (!CanShowPopup()) return;
    if (engine::TimeExceeds(_reminderTimer, 0)) {
        _reminderTimer -= engine::Time::deltaTime();
        return;
    }
    _reminderTimer = kReminderInterval;
    ShowReminder();
}

void Actor_Player::TerminateBehaviour() {
    ActorBehaviour::TerminateBehaviour();
    const Actor* self = actor();
    // Empty entries go too: a player destroyed without its termination must not hold index 0.
    std::erase_if(state->_players,
                  [self](const engine::Ref<Actor>& entry) { return !entry || entry.Get() == self; });
}

void Actor_Player::SetReminderText(Corvo::Lingva::LingvaData* text) {
    _reminderText = text;
}

void Actor_Player::SetMissionIcon(engine::Sprite* icon) {
    _missionIcon = icon;
}

constinit const Gate Actor_Player::kPopupGate{{GateState::Conversing}};

bool Actor_Player::CanShowPopup() const {
    if (!isLeadPlayer()) return false;
    if (Missions::InMission() || Missions::selectedMission() || Minigames::inMinigame()) return false;
    return GateAllows(kPopupGate);
}

void Actor_Player::ShowReminder() {
    Corvo::Common::GameEvents::GameEventInfo payload;
    payload.PutObject("Icon", _missionIcon.Get());
    payload.PutObject("TitleLingva", _reminderText.Get());
    HUD* hud = HUD::GetHUD(actor());
    HUD_SlideInAlert* alert = hud ? hud->GetElement<HUD_SlideInAlert>() : nullptr;
    if (!alert) {
        // Checked again at the next reminder, 180 seconds on, so a missing HUD is not reported per frame.
        engine::Log::Warning(
            "Actor_Player \"{}\": the mission reminder found no slide-in alert on this player's HUD ({}); "
            "the reminder was skipped.",
            gameObject().name(),
            hud ? "the HUD has no HUD_SlideInAlert" : "no HUD is registered for the player");
        return;
    }
    alert->SlideInPopupReceived(payload);
}

void Actor_Player::QuitReceived() {
    // The list is static, so one player's handler clears it for all and a repeat does nothing.
    // Until someone joins again, isLeadPlayer() is true for every instance.
    state->_players.clear();
}
