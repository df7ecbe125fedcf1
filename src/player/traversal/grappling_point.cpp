/*
 * Keeps a shared list of enabled points and a shared glow switch. Start joins both, disabling
 * leaves only the list and destruction leaves both, so a disabled point still follows the switch
 * and has the current glow when it is enabled again.
 */
#include "player/traversal/grappling_point.h"

#include <algorithm>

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

engine::Vector3 GrapplingPoint::OffsetPosition() const {
    return transform().TransformPoint(_positionOffset);
}

void GrapplingPoint::EnableParticlesReceived(bool enable) {
    const float scale = enable ? 1.0f : 0.0f;
    for (const engine::Ref<engine::ParticleSystem>& ref : _particles)
        if (engine::ParticleSystem* particles = ref.Get())
            particles->transform().SetLocalScale({scale, scale, scale});
}

void GrapplingPoint::Register(GrapplingPoint* point) {
    std::vector<GrapplingPoint*>& points = state->grapplingPoints;
    // A point already listed keeps its place, so a repeated call neither doubles it nor changes
    // the scoring order.
    if (std::find(points.begin(), points.end(), point) == points.end()) points.push_back(point);
}

void GrapplingPoint::Unregister(GrapplingPoint* point) {
    std::erase(state->grapplingPoints, point);
}

void GrapplingPoint::Start() {
    state->_enableParticlesEvent.AddListener(this, &GrapplingPoint::EnableParticlesReceived);
    Register(this);
}

void GrapplingPoint::OnEnable() {
    // Before it starts the point is registered by Start, with its listener.
    if (hasStarted()) Register(this);
}

void GrapplingPoint::OnDisable() {
    Unregister(this);
}

void GrapplingPoint::OnDestroy() {
    // Erasing a point that OnDisable has already taken out changes nothing, so both hooks may run.
    Unregister(this);
    state->_enableParticlesEvent.RemoveListener(this, &GrapplingPoint::EnableParticlesReceived);
}
