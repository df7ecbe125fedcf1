#pragma once

#include "engine/core/object.h"
#include "engine/render/particle_system.h"
#include "engine/scene/component.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "foundation/utility/collision_checker.h"

// A mission prop that something is brought to: each new thing its collision checker finds in its
// box plays its particles and fires its mission trigger, with the trigger's delay.
class CollisionMissionProp : public engine::Component {
public:
    // ---- Authoring (before start) -----------------------------------------------------------------
    void SetParticles(engine::ParticleSystem* particles) { _particles = particles; }
    void SetCollisionChecker(CollisionChecker* checker) { _collisionChecker = checker; }
    void SetMissionTrigger(Corvo::Common::GameEvents::GameEventTrigger trigger) {
        _missionTrigger = std::move(trigger);
    }

protected:
    // `particlesExpected`: a prop that always bursts says so when it has no particles; the trigger
    // fires all the same.
    explicit CollisionMissionProp(bool particlesExpected) : _particlesExpected(particlesExpected) {}
    void Activate();

private:
    void Start() override;

    engine::Ref<engine::ParticleSystem> _particles;
    engine::Ref<CollisionChecker> _collisionChecker;
    Corvo::Common::GameEvents::GameEventTrigger _missionTrigger;
    bool _particlesExpected;
};

// The harvest wagon: a load thrown in bursts its particles, if it has any, and moves the mission on.
class HarvestWagon final : public CollisionMissionProp {
public:
    HarvestWagon() : CollisionMissionProp(false) {}
    void ActivateWagon() { Activate(); }
};

// The wood chipper: a bundle fed in bursts its chips and moves the mission on.
class WoodChipper final : public CollisionMissionProp {
public:
    WoodChipper() : CollisionMissionProp(true) {}
    void ActivateChipper() { Activate(); }
};
