#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/scene/game_object.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "foundation/gameevents/trigger_object.h"
#include "story/missions/mission_data.h"

class Actor;
class EnemySpawnGroup;

// A citizen in need: a trigger volume of the open world that, outside missions and peaceful mode,
// may spawn a group of enemies around a citizen (always at the game's very first encounter, else by
// chance) and counts the players' rescue in the region's custom value once the group is defeated.
// Leaving the volume, or every tracked actor moving beyond the reset radius, takes the enemies and
// the citizen away again.
class HelpCitizen : public TriggerObject {
public:
    static constexpr const char* kFirstTimeValue = "HelpCitizens.FirstTime";

    void TriggerAction(Actor* actor) override;  // may spawn the encounter; tracks the actor
    void ResetAction(Actor* actor) override;    // also on a forced reset: enemies and citizen go

    // ---- Authoring --------------------------------------------------------------------------------
    float _probability = 0;  // 0..1: chance that a visit spawns the encounter
    float _resetRadius = 0;  // metres from the volume's position
    Corvo::Common::GameEvents::GameEventTriggerList _triggersOnEnter;  // the very first encounter only
    engine::Ref<EnemySpawnGroup> _enemySpawnGroup;
    engine::Ref<engine::GameObject> _npc;  // the citizen, shown while the encounter is out
    MissionData::MissionZone _zone = MissionData::MissionZone::Neutral;

    // ---- Queries ----------------------------------------------------------------------------------
    bool winTriggered() const { return _winTriggered; }
    const std::vector<engine::Ref<Actor>>& actorsInRange() const { return _actorsInRange; }

private:
    void Start() override;   // hides the citizen
    void Update() override;  // the reset radius, then the win
    void ShowNpc(bool shown);
    static const char* ZoneCounter(MissionData::MissionZone zone);  // none for zones without one

    bool _winTriggered = false;  // never cleared: one volume counts one rescue while it exists
    std::vector<engine::Ref<Actor>> _actorsInRange;  // entered while an encounter could run
};
