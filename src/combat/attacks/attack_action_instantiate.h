#pragma once

#include "combat/attacks/attack_action_event.h"
#include "engine/core/object.h"
#include "engine/scene/prefab.h"
#include "foundation/events/game_object_event.h"

// At its moment, makes an instance of its template: as a child of the step's object, or (the
// default) at the step's world position and rotation with no parent, so it stays when the attack
// goes. A step without a template is reported and makes nothing.
class AttackAction_Instantiate : public AttackAction_Event {
public:
    GameObjectEvent& instantiateEvent() { return _instantiateEvent; }  // with the new object

    // ---- Authoring --------------------------------------------------------------------------------
    void SetTemplate(const engine::Prefab* prefab) { _template = prefab; }
    void SetParentToActor(bool parent) { _parentToActor = parent; }

protected:
    void TriggerEvent() override;  // spawns and announces
    engine::GameObject* Spawn();   // the new object, or none without a template

private:
    engine::Ref<const engine::Prefab> _template;
    bool _parentToActor = false;
    GameObjectEvent _instantiateEvent;
};
