#pragma once

#include <utility>

#include "engine/core/object.h"
#include "engine/render/particle_system.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "foundation/gameevents/game_event_trigger.h"

// Something the speed form breaks by running into it at super speed (a crate, a fence), found on
// the collider the form runs into. The run ends on it all the same.
class SuperSpeedCollidable : public engine::Component {
public:
    using GameEventTriggerList = Corvo::Common::GameEvents::GameEventTriggerList;

    static constexpr float kParticlesSeconds = 10;  // the burst outlives the object by this long

    // The impact: the burst is detached and played, the object destroyed, the triggers run.
    virtual void Collide();

    // ---- Authoring --------------------------------------------------------------------------------
    void SetDestroyParticles(engine::ParticleSystem* particles) { _destroyParticles = particles; }
    void SetDestroyObject(engine::GameObject* object) { _destroyObject = object; }
    void SetTriggersOnImpact(GameEventTriggerList triggers) { _triggersOnImpact = std::move(triggers); }

private:
    engine::Ref<engine::ParticleSystem> _destroyParticles;  // may be none
    engine::Ref<engine::GameObject> _destroyObject;         // may be none
    GameEventTriggerList _triggersOnImpact;
};
