#pragma once

#include "engine/core/object.h"
#include "engine/render/particle_system.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "foundation/gameevents/trigger_object.h"

// A spot the beast form digs up: standing in its volume, the sniff button digs instead, and part way
// through the dig the spot gives up its reward (its trigger list runs), once for good. A dug spot
// no longer triggers, so the button sniffs there again.
class DigSpot : public TriggerObject {
public:
    // ---- Trigger actions --------------------------------------------------------------------------
    bool CanTrigger(Actor* actor) override;     // not once dug
    void TriggerAction(Actor* actor) override;  // the base action, then the actor's sniff stands here
    void ResetAction(Actor* actor) override;    // the base reset, then that sniff stands nowhere

    // ---- Queries and commands ---------------------------------------------------------------------
    bool dug() const { return _dug; }
    void Dig();  // once: dug, the marking particles stop and the reward runs

    // ---- Authoring --------------------------------------------------------------------------------
    void SetParticles(engine::ParticleSystem* particles) { _particles = particles; }
    void SetGameEvents(Corvo::Common::GameEvents::GameEventTriggerList events) {
        _gameEvents = std::move(events);
    }

private:
    engine::Ref<engine::ParticleSystem> _particles;  // marks the spot; may be none
    Corvo::Common::GameEvents::GameEventTriggerList _gameEvents;
    bool _dug = false;
};
