#pragma once

#include <vector>

#include "combat/bosses/actor_enemy_ai_morvane.h"
#include "combat/damage/damage_info.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "foundation/events/secure_event.h"
#include "foundation/gameevents/game_event_trigger.h"

class Actor_HealthAndDeath;
class MorvaneFight_FinalFightController;
class MorvaneFight_TriggerController;

// Drives the final boss through the pursuit: each route point that fires sends him running to its
// target (in his movement stage, where he cannot be hurt), and the end of each leg sends him to its
// platform, where he fights in his fight stage until his health runs out; he is then revived and
// waits for the next leg. With `_stage3` set the mover instead ends at the castle, handing the boss
// to the final-fight controller.
class MorvaneFight_MorvaneMover : public engine::Component {
public:
    using MorvaneStage = Actor_EnemyAI_Morvane::MorvaneStage;
    using PointList = std::vector<engine::Ref<engine::GameObject>>;
    using Triggers = Corvo::Common::GameEvents::GameEventTriggerList;
    using Event = Corvo::Common::Utility::SecureEvent<>;

    static constexpr float kRunSpeed = 25;       // units per second, along the route and to the castle
    static constexpr float kPlatformSpeed = 20;  // units per second, to a platform fight

    // ---- Authoring --------------------------------------------------------------------------------
    void SetMorvane(Actor_EnemyAI_Morvane* ai, Actor_HealthAndDeath* health);
    void SetControllers(MorvaneFight_TriggerController* a, MorvaneFight_TriggerController* b = nullptr,
                        MorvaneFight_TriggerController* c = nullptr);
    void SetStages(MorvaneStage movementStage, MorvaneStage fightStage) {
        _movementStage = movementStage;
        _fightStage = fightStage;
    }
    void SetStartSequence(Triggers triggers) { _start_seq = std::move(triggers); }
    // The sequences of the first, second and third platform fight: as it begins, and as he is beaten.
    void SetStartFightSequences(Triggers first, Triggers second, Triggers third);
    void SetBeatSequences(Triggers first, Triggers second, Triggers third);
    void SetStage3(MorvaneFight_FinalFightController* finalFight) {
        _stage3 = true;
        _finalFightController = finalFight;
    }

    // ---- Listeners --------------------------------------------------------------------------------
    void Progress(const engine::Vector3& target);                              // a point fired
    void Fight(const engine::Vector3& spot, const PointList& fightPositions);  // a leg is used up
    void MorvaneCombatSetup(const PointList& fightPositions);                  // arrived on the platform
    void MoveNextStage(const DamageInfo& death);                               // beaten on the platform

    // ---- Queries and events -----------------------------------------------------------------------
    int timesFought() const { return _timesFought; }             // platform fights won so far
    Event& followEvent() { return _followEvent; }                // he starts a leg
    Event& platformFightEvent() { return _platformFightEvent; }  // he heads for a platform fight

private:
    void Start() override;

    engine::Ref<Actor_EnemyAI_Morvane> _morvaneAi;
    engine::Ref<Actor_HealthAndDeath> _morvaneHealth;
    engine::Ref<MorvaneFight_TriggerController> _phaseATriggersController;
    engine::Ref<MorvaneFight_TriggerController> _phaseBTriggersController;  // may be none
    engine::Ref<MorvaneFight_TriggerController> _phaseCTriggersController;  // may be none
    MorvaneStage _movementStage = MorvaneStage::Stage1_Traversal;           // expected idle
    MorvaneStage _fightStage = MorvaneStage::Stage1_Fight;                  // expected a fight stage
    Triggers _start_seq;
    Triggers _morvaneStartFight_seq_1, _morvaneStartFight_seq_2, _morvaneStartFight_seq_3;
    Triggers _morvaneBeat_seq_1, _morvaneBeat_seq_2, _morvaneBeat_seq_3;
    bool _stage3 = false;
    engine::Ref<MorvaneFight_FinalFightController> _finalFightController;
    int _timesFought = 0;
    Event _followEvent;
    Event _platformFightEvent;
};
