/*
 * Runs a checkpoint's authored trigger lists through GameEventManager and takes respawn position
 * and yaw from one shared transform lookup, so the two cannot come from different objects.
 */
#include "story/missions/trigger_object_check_point.h"

#include <utility>

#include "foundation/utility/global_references.h"

using Corvo::Common::GameEvents::GameEventManager;

void TriggerObject_CheckPoint::Reached() {
    GameEventManager::ExecuteTriggerList(_reachedEvents);
}

void TriggerObject_CheckPoint::Respawn(Callback callback) {
    TriggerList list;
    list.reserve(_respawnEvents.size() + 1);
    // Without a GlobalReferences instance the list holds only the respawn events, and the callback
    // is still passed on.
    if (const GlobalReferences* globals = GlobalReferences::instance())
        list.push_back(globals->fadeToBlackTrigger);
    // Copied rather than moved, so the authored list is intact for the next respawn.
    list.insert(list.end(), _respawnEvents.begin(), _respawnEvents.end());
    GameEventManager::ExecuteTriggerList(std::move(list), std::move(callback));
}

const engine::Transform& TriggerObject_CheckPoint::respawnTransform() const {
    // Resolved on every call, so a location set later takes effect at once.
    const engine::GameObject* location = _respawnLocation.Get();
    return location ? location->transform() : transform();
}

engine::Vector3 TriggerObject_CheckPoint::respawnPosition() const {
    return respawnTransform().position();
}

float TriggerObject_CheckPoint::respawnYaw() const {
    return respawnTransform().eulerAngles().y;
}
