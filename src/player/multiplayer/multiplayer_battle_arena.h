#pragma once

#include <utility>

#include "combat/damage/damage_info.h"
#include "engine/core/object.h"
#include "engine/runtime/routine.h"
#include "engine/scene/component.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_info.h"
#include "foundation/gameevents/game_event_trigger.h"

class Actor_HealthAndDeath;

// Local versus rounds for two players. When one player dies the other wins the round (his win
// list runs) and a pause follows: kWinnerSeconds for the winner's moment, then the fallen are
// revived and friendly fire goes off, kRoundStartSeconds later the round-start list runs, and
// kFriendlyFireSeconds after that the players may hurt each other again. A death during the pause
// starts the pause over. The quit event ends it all with friendly fire off.
//
// It needs two players, each with a health; until both exist it logs that once and waits for them.
class Multiplayer_BattleArena : public engine::Component {
public:
    static constexpr float kWinnerSeconds = 3;           // game seconds, death to revival
    static constexpr float kRoundStartSeconds = 3;       // revival to the round-start list
    static constexpr float kFriendlyFireSeconds = 1.5f;  // round-start list to friendly fire

    using GameEventTriggerList = Corvo::Common::GameEvents::GameEventTriggerList;

    // ---- Round flow -------------------------------------------------------------------------------
    void StartMidRound();                             // (re)starts the pause between rounds
    void PlayerOneWin(const DamageInfo& damageInfo);  // the second player died
    void PlayerTwoWin(const DamageInfo& damageInfo);  // the lead player died
    void QuitGame(const Corvo::Common::GameEvents::GameEventInfo& payload);  // payload unread

    // ---- Queries ----------------------------------------------------------------------------------
    bool started() const { return _started; }  // both players were found and the first pause began
    bool inMidRound() const { return static_cast<bool>(_midRoundRoutine); }

    // ---- Authoring --------------------------------------------------------------------------------
    void SetQuitEvent(Corvo::Common::GameEvents::GameEventData* quitEvent) { _quitEvent = quitEvent; }
    void SetTriggersOnStart(GameEventTriggerList triggers) { _triggersOnStart = std::move(triggers); }
    void SetTriggersOnRoundStart(GameEventTriggerList triggers) {
        _triggersOnRoundStart = std::move(triggers);
    }
    void SetTriggersOnP1Win(GameEventTriggerList triggers) { _triggersOnP1Win = std::move(triggers); }
    void SetTriggersOnP2Win(GameEventTriggerList triggers) { _triggersOnP2Win = std::move(triggers); }
    void SetTriggersOnQuit(GameEventTriggerList triggers) { _triggersOnQuit = std::move(triggers); }

private:
    void Start() override;
    bool TryBegin();  // false while two players with a health do not exist yet
    engine::Routine WaitForPlayersRoutine();
    engine::Routine MidRoundRoutine();
    void StopMidRound();

    engine::Ref<Corvo::Common::GameEvents::GameEventData> _quitEvent;
    GameEventTriggerList _triggersOnStart;
    GameEventTriggerList _triggersOnRoundStart;  // 1.5 s before friendly fire comes on
    GameEventTriggerList _triggersOnP1Win;
    GameEventTriggerList _triggersOnP2Win;
    GameEventTriggerList _triggersOnQuit;
    engine::RoutineHandle _midRoundRoutine;
    engine::RoutineHandle _waitRoutine;  // waiting for the second player
    engine::Ref<Actor_HealthAndDeath> _p1Health;
    engine::Ref<Actor_HealthAndDeath> _p2Health;
    bool _started = false;
    bool _quit = false;
};
