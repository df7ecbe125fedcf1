#pragma once

#include "engine/core/object.h"
#include "engine/render/particle_system.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "forms/ability_objects/overloadable.h"

// The effects of the overloadable on its own object: the ambient object shows while it is idle, the
// overloading object while it is being overloaded, and the burst plays when it is overloaded (not
// when the overload is restored from the save).
class Overloadable_Particles : public engine::Component {
public:
    // ---- Authoring --------------------------------------------------------------------------------
    void SetAmbientParticles(engine::GameObject* object) { _ambientParticles = object; }
    void SetOverloadingParticles(engine::GameObject* object) { _overloadingParticles = object; }
    void SetOverloadParticles(engine::ParticleSystem* particles) { _overloadParticles = particles; }

private:
    void Start() override;   // finds the overloadable and subscribes
    void Update() override;  // the two objects follow the state
    void StateChanged(Overloadable::OverloadableState state);

    engine::Ref<engine::GameObject> _ambientParticles;      // may be none
    engine::Ref<engine::GameObject> _overloadingParticles;  // may be none
    engine::Ref<engine::ParticleSystem> _overloadParticles;
    engine::Ref<Overloadable> _overloadable;  // found on its object at start
};
