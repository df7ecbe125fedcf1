#pragma once

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

class Actor;
class HUD;

// The base of every widget of a player's HUD. Each widget decides its own visibility once per frame:
// its parent object (below the widget's own object, so that the widget keeps running while hidden)
// is shown exactly while CanDisplay holds. A widget without a parent object never changes visibility.
class HUD_Element : public engine::Component {
public:
    // ---- Called by the HUD, in this order of slots ------------------------------------------------
    virtual void Initialize(HUD& parentHud);  // stores the parent HUD unless one is stored already
    virtual void AssignActorBehaviours() {}   // the HUD's actor is set: cache what the widget reads
    virtual bool CanDisplay() const { return true; }

    // ---- Queries ----------------------------------------------------------------------------------
    HUD* parentHud() const;
    Actor* currentActor() const;  // the parent HUD's actor, or none

    // ---- Authoring --------------------------------------------------------------------------------
    void SetParentObject(engine::GameObject* parentObject) { _parentObject = parentObject; }

protected:
    // Overrides call the base first, then animate their content.
    void Update() override;

private:
    engine::Ref<engine::GameObject> _parentObject;  // what is shown and hidden; may be none
    engine::Ref<HUD> _parentHud;                    // set once
};
