#pragma once

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

// A spot an airborne form can crash onto from its trigger volume (TriggerObject_GroundSlammable):
// the slam destroys the spot's object, once; a slammed spot refuses to trigger again.
class GroundSlammable : public engine::Component {
public:
    // ---- Queries ----------------------------------------------------------------------------------
    bool slammed() const { return _slammed; }
    engine::GameObject* destroyObject() const { return _destroyObject.Get(); }

    // ---- Commands ---------------------------------------------------------------------------------
    void Slam();  // slammed, and the object destroyed (none: nothing to destroy)
    void SetSlammed(bool slammed) { _slammed = slammed; }

    // ---- Authoring --------------------------------------------------------------------------------
    void SetDestroyObject(engine::GameObject* object) { _destroyObject = object; }

private:
    engine::Ref<engine::GameObject> _destroyObject;
    bool _slammed = false;
};
