#include "world/props/collision_mission_prop.h"

#include "engine/core/log.h"
#include "engine/scene/game_object.h"

void CollisionMissionProp::Start() {
    if (_particlesExpected && !_particles.Get())
        engine::Log::Error(
            "\"{}\" has no particles; what it is fed fires its mission trigger without a burst.",
            gameObject().name());
    if (!_missionTrigger.gameEventData.Get())
        engine::Log::Error("\"{}\" has no mission trigger; what it is fed moves no mission on.",
                           gameObject().name());
    CollisionChecker* checker = _collisionChecker.Get();
    if (!checker) {
        engine::Log::Error(
            "\"{}\" has no collision checker; nothing brought to it is noticed. Give it the "
            "checker of its box.",
            gameObject().name());
        return;
    }
    checker->Collided().AddListener(this, &CollisionMissionProp::Activate);
    // The checker may have started first and found what already lay in its box: each of those is
    // fed now, so none is lost to the order in which the two started.
    for (size_t i = 0; i < checker->triggeredObjects().size(); ++i) Activate();
}

void CollisionMissionProp::Activate() {
    if (engine::ParticleSystem* particles = _particles.Get()) particles->Play();
    if (_missionTrigger.gameEventData.Get()) _missionTrigger.Trigger(true);
}
