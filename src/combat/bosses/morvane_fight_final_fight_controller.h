#pragma once

#include <vector>

#include "combat/damage/damage_info.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "foundation/events/secure_event.h"
#include "foundation/gameevents/game_event_trigger.h"

class Actor_EnemyAI_Morvane;
class Actor_HealthAndDeath;

// The last fight, in the castle. Once the boss has arrived it waits for the castle cutscene
// ("MorvaneFight_CastleSequenceComplete" at 1), then sets him fighting in three phases by his
// remaining health (A above two thirds, B, C below a third); his death there ends the final fight
// for good.
class MorvaneFight_FinalFightController : public engine::Component {
public:
    using PointList = std::vector<engine::Ref<engine::GameObject>>;
    using Triggers = Corvo::Common::GameEvents::GameEventTriggerList;

    static constexpr const char* kCastleSequenceComplete = "MorvaneFight_CastleSequenceComplete";
    static constexpr float kPhaseB = 0.666f;  // of the maximum health: below it, phase B
    static constexpr float kPhaseC = 0.333f;  // below it, phase C

    // ---- Authoring --------------------------------------------------------------------------------
    void SetMorvane(Actor_EnemyAI_Morvane* ai, Actor_HealthAndDeath* health);
    void SetFinalFightPositions(PointList positions) { finalFightPositions = std::move(positions); }
    void SetStartOfFinalFightTriggers(Triggers triggers) { _startOfFinalFightTriggers = std::move(triggers); }
    void SetEndOfMorvaneFightTriggers(Triggers triggers) { _endOfMorvaneFightTriggers = std::move(triggers); }

    // ---- Operations and listeners -----------------------------------------------------------------
    void StartFinalFight();  // the boss has reached the castle: wait for the cutscene
    void CheckFightStartValue();
    void BeginFinalFight();
    void CheckMorvaneHealthState(const DamageInfo& damageInfo);  // after every hit, health already down
    void MorvaneDies(const DamageInfo& damageInfo);

    Corvo::Common::Utility::SecureEvent<>& finalFightEvent() { return _finalFightEvent; }

    PointList finalFightPositions;  // the boss's fight positions in the castle

private:
    engine::Ref<Actor_EnemyAI_Morvane> _morvaneAi;
    engine::Ref<Actor_HealthAndDeath> _morvaneHealth;
    Triggers _startOfFinalFightTriggers;
    Triggers _endOfMorvaneFightTriggers;
    Corvo::Common::Utility::SecureEvent<> _finalFightEvent;
};
