#pragma once

#include "engine/core/object.h"
#include "engine/runtime/routine.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "player/actor/actor_behaviour.h"

class Actor_Input;
class Actor_Player;

// A player's pause button. When it goes down and nothing holds the player (a popup, a conversation
// that stops gameplay, death, the phone, the form wheel, a teleport, any time freeze, a cutscene),
// it pauses the game and asks for the pause menu, one frame later, with the character input blocked.
// In two-player play every player must be free; the lead player's press opens the menu and the
// second player's press fires the two-player prompt instead.
class Actor_GameMenu : public ActorBehaviour {
public:
    static constexpr int kBlockedFrames = 10;

    // ---- Queries ----------------------------------------------------------------------------------
    bool CanOpenMenu() const;         // no popup is up and no state of kOpenMenuGate holds
    static const Gate kOpenMenuGate;  // the states that keep the menu shut

    // ---- Commands ---------------------------------------------------------------------------------
    // Writes this player's index into the game-menu trigger's first integer, then one frame later
    // blocks the character input and fires the pause trigger and the game-menu trigger.
    void OpenMenu();

    // ---- Behaviour calls --------------------------------------------------------------------------
    void AssignActorReferences(Actor* newActor) override;
    void UpdateBehaviour() override;  // the pause button

    // ---- Authoring --------------------------------------------------------------------------------
    struct Triggers {
        Corvo::Common::GameEvents::GameEventTrigger pauseGame;          // raises the pause event
        Corvo::Common::GameEvents::GameEventTrigger gameMenu;           // the menu receiver's event
        Corvo::Common::GameEvents::GameEventTrigger multiplayerPrompt;  // the second player's press
    };
    void SetTriggers(const Triggers& triggers);
    const Corvo::Common::GameEvents::GameEventTrigger& gameMenuTrigger() const { return _gameMenuTrigger; }

private:
    engine::Routine PauseGameRoutine();

    Corvo::Common::GameEvents::GameEventTrigger _pauseGameTrigger;
    Corvo::Common::GameEvents::GameEventTrigger _gameMenuTrigger;  // first integer: the player's index
    Corvo::Common::GameEvents::GameEventTrigger _multiplayerPromptTrigger;

    // Siblings, cached in AssignActorReferences; each may be none.
    engine::Ref<Actor_Input> _input;
    engine::Ref<Actor_Player> _player;
};
