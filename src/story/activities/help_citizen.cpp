/*
 * Runs an encounter from a trigger volume: entering may spawn enemies and show the citizen, while
 * Update ends it once no tracked actor is near and counts the win once the group is defeated.
 * Entering actors go into _actorsInRange, which Update polls; a reset empties it, so the distance
 * check rests until the next entry. The first-encounter mark and the rescue counts are kept in
 * custom values, not in this object.
 */
#include "story/activities/help_citizen.h"

#include <algorithm>

#include "combat/enemies/enemy_spawn_group.h"
#include "engine/core/random.h"
#include "engine/scene/transform.h"
#include "foundation/gameevents/custom_values.h"
#include "foundation/gameevents/game_event_manager.h"
#include "player/actor/actor.h"
#include "story/activities/peaceful_mode.h"
#include "story/missions/missions.h"

void HelpCitizen::Start() {
    ShowNpc(false);
}

void HelpCitizen::ShowNpc(bool shown) {
    if (engine::GameObject* npc = _npc.Get()) npc->SetActive(shown);
}

void HelpCitizen::TriggerAction(Actor* actor) {
    TriggerObject::TriggerAction(actor);
    // Returning here also skips the tracking at the end, so an actor who enters now is not added
    // to the distance check.
    if (PeacefulMode::enabled() || Missions::InMission()) return;
    const bool firstEncounter = CustomValues::GetCustomValue(kFirstTimeValue) == 0;
    const float r = engine::Random::Value();
    // With a probability of 0.3 a draw of 0.2 spawns the group and one of 0.5 does not; the first
    // encounter ignores the draw.
    if (firstEncounter || r < _probability) {
        if (firstEncounter) {
            Corvo::Common::GameEvents::GameEventManager::ExecuteTriggerList(_triggersOnEnter);
            CustomValues::SetCustomValue(kFirstTimeValue, 1);
        }
        if (EnemySpawnGroup* group = _enemySpawnGroup.Get()) group->Spawn();
        ShowNpc(true);
    }
    // The actor is tracked even when the draw brought no encounter, and a second entry does not
    // list him twice.
    if (actor && std::none_of(_actorsInRange.begin(), _actorsInRange.end(),
                              [actor](const engine::Ref<Actor>& held) { return held.Get() == actor; }))
        _actorsInRange.emplace_back(actor);
}

void HelpCitizen::ResetAction(Actor* actor) {
    TriggerObject::ResetAction(actor);
    // The whole list goes, not just the actor who left, so one actor leaving ends the encounter
    // for all of them.
    _actorsInRange.clear();
    ShowNpc(false);
    if (EnemySpawnGroup* group = _enemySpawnGroup.Get()) group->Despawn();
}

void HelpCitizen::Update() {
    if (!_actorsInRange.empty()) {
        const engine::Vector3 centre = transform().position();
        const bool anyClose = std::any_of(
            _actorsInRange.begin(), _actorsInRange.end(), [this, &centre](const engine::Ref<Actor>& held) {
                // A reference that gives null counts as not close, so it cannot hold the encounter
                // open.
                const Actor* a = held.Get();
                return a && glm::distance(a->transform().position(), centre) < _resetRadius;
            });
        if (!anyClose) ForceReset();
    }
    const EnemySpawnGroup* group = _enemySpawnGroup.Get();
    if (group && group->spawnGroupState == EnemySpawnGroup::SpawnGroupState::Defeated && !_winTriggered) {
        // The group can stay defeated for many frames; this latch keeps the count at one.
        _winTriggered = true;
        if (const char* counter = ZoneCounter(_zone)) CustomValues::AddToCustomValue(counter, 1);
    }
}

const char* HelpCitizen::ZoneCounter(MissionData::MissionZone zone) {
    switch (zone) {
        case MissionData::MissionZone::City:
            return "HelpCitizens.City";
        case MissionData::MissionZone::Mountain:
            return "HelpCitizens.Mountain";
        case MissionData::MissionZone::Forest:
            return "HelpCitizens.Forest";
        default:
            return nullptr;
    }
}
