#include "player/traversal/grappling_point.h"

#include "engine/render/particle_system.h"
#include "engine/scene/game_object.h"
#include "player/actor/actor.h"

engine::ManagerState<GrapplingPoint::State> GrapplingPoint::state;

void GrapplingPoint::SetParentActor(Actor* actor) {
    _parentActor = actor;
}

Actor* GrapplingPoint::parentActor() const {
    return _parentActor.Get();
}

void GrapplingPoint::EnableParticlesReceived(bool enable) {
    const float scale = enable ? 1.0f : 0.0f;
    for (const engine::Ref<engine::ParticleSystem>& ref : _particles)
        if (engine::ParticleSystem* particles = ref.Get())
            particles->transform().SetLocalScale({scale, scale, scale});
}

void GrapplingPoint::Start() {
    state->_enableParticlesEvent.AddListener(this, &GrapplingPoint::EnableParticlesReceived);
    state->grapplingPoints.insert(this);
}

void GrapplingPoint::OnEnable() {
    // Before it starts the point is registered by Start, with its listener.
    if (hasStarted()) state->grapplingPoints.insert(this);
}

void GrapplingPoint::OnDisable() {
    state->grapplingPoints.erase(this);
}

void GrapplingPoint::OnDestroy() {
    state->grapplingPoints.erase(this);
    state->_enableParticlesEvent.RemoveListener(this, &GrapplingPoint::EnableParticlesReceived);
}
