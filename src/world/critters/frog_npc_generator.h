#pragma once

#include "engine/animation/animator_controller.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

class Actor_FrogAnimation;

// Dresses a critter in a pedestrian body: one copy of a template drawn from the NPC database, hung
// under `_npcParent`, its walker switched off, animated by the critter's controller. The body is
// the critter's own and never joins the pedestrian pool.
class Frog_NPCGenerator : public engine::Component {
public:
    void SetBody(Actor_FrogAnimation* frogAnimation, engine::RuntimeAnimatorController* frogController,
                 engine::Transform* npcParent) {
        _frogAnimation = frogAnimation;
        _frogController = frogController;
        _npcParent = npcParent ? &npcParent->gameObject() : nullptr;
    }

protected:
    void Start() override;

private:
    engine::Ref<Actor_FrogAnimation> _frogAnimation;
    engine::Ref<engine::RuntimeAnimatorController> _frogController;
    engine::Ref<engine::GameObject> _npcParent;  // the object under whose transform the body hangs
};
