#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/runtime/manager_state.h"
#include "foundation/events/secure_event.h"
#include "player/actor/actor.h"
#include "player/actor/actor_behaviour.h"

namespace Corvo::Lingva {
class LingvaData;
}
namespace engine {
class Sprite;
}

// Carries a player actor.
class PlayerEvent : public Corvo::Common::Utility::SecureEvent<Actor*> {};

// The behaviour that makes an actor a local player. Its static list is the one answer to "who are
// the players": in the order their player behaviours initialised, the first being the lead player
// (for whom alone the game saves, the phone rings and the world streams), the second local player
// after him. The order never changes otherwise: when the lead player goes, the next one leads.
//
// It also reminds a lead player who has nothing to do to pick a mission: a slide-in alert on his
// HUD after 5 game seconds without a running or selected mission, minigame or conversation, then
// after every further 180 such seconds.
class Actor_Player : public ActorBehaviour {
public:
    static constexpr float kFirstReminderDelay = 5;  // game seconds
    static constexpr float kReminderInterval = 180;  // game seconds

    // ---- Static state -----------------------------------------------------------------------------
    // The player actors in initialisation order; index 0 is the lead player. Entries are handles: one
    // whose actor is gone reads as none rather than dangling.
    static const std::vector<engine::Ref<Actor>>& players() { return state->_players; }
    static Actor* leadPlayer();  // the first entry, or none
    static PlayerEvent& playerSpawnedEvent() { return state->_playerSpawnedEvent; }  // with each new player

    // ---- Queries ----------------------------------------------------------------------------------
    bool isLeadPlayer() const;  // true while the list is empty, or when this actor is its first entry
    bool HasAggro() const;      // at least one enemy is aggroed on this player
    float reminderTimer() const { return _reminderTimer; }  // game seconds until a reminder may show
    // The states that keep the mission reminder from showing; its own rules (the lead player only,
    // no mission running or selected, no minigame) stand beside it in CanShowPopup.
    static const Gate kPopupGate;

    // ---- Lifecycle --------------------------------------------------------------------------------
    void InitializeBehaviour(Actor* newActor) override;    // joins the list, enters the aggro table
    void AssignActorReferences(Actor* newActor) override;  // the return to the menu
    void UpdateBehaviour() override;                       // the mission reminder
    void TerminateBehaviour() override;                    // leaves the list

    // ---- Authoring --------------------------------------------------------------------------------
    void SetReminderText(Corvo::Lingva::LingvaData* text);  // the reminder's title
    void SetMissionIcon(engine::Sprite* icon);              // the reminder's icon

private:
    bool CanShowPopup() const;
    void ShowReminder();
    void QuitReceived();

    engine::Ref<Corvo::Lingva::LingvaData> _reminderText;  // authored
    engine::Ref<engine::Sprite> _missionIcon;              // authored
    float _reminderTimer = 0;                              // game seconds

    struct State {
        std::vector<engine::Ref<Actor>> _players;
        PlayerEvent _playerSpawnedEvent;
    };
    static engine::ManagerState<State> state;
};
