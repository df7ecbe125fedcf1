/*
 * A custom value chooses between rewards and enemies at Start. A missing template is logged and
 * leaves that value as it is.
 */
#include "combat/camps/reward_or_enemies.h"

#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "engine/scene/transform.h"
#include "foundation/gameevents/custom_values.h"
#include "foundation/gameevents/game_event_manager.h"

void RewardOrEnemies::Start() {
    if (CustomValues::GetCustomValue(_customValue) != 0) {
        const engine::Prefab* group = _spawnGroupPrefab.Get();
        if (!group) {
            engine::Log::Error("RewardOrEnemies on \"{}\": no spawn-group template is set; no enemies come.",
                               gameObject().name());
            return;
        }
        engine::Instantiate(*group, transform().position(), transform().rotation(), transform().parent());
        return;
    }
    // The value is still 0 while the triggers run; it becomes 1 only afterwards, so the next Start
    // takes the enemy branch.
    Corvo::Common::GameEvents::GameEventManager::ExecuteTriggerList(_rewards);
    CustomValues::SetCustomValue(_customValue, 1);
}
