#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/runtime/manager_state.h"
#include "engine/scene/component.h"
#include "foundation/events/bool_event.h"
#include "foundation/events/secure_event.h"

class Actor;
class GrapplingPoint;
namespace engine {
class ParticleSystem;
}

// Carries the grapple point a grapple shoots at or newly aims at.
class GrappleEvent : public Corvo::Common::Utility::SecureEvent<GrapplingPoint*> {
public:
    GrappleEvent() = default;
};

// A target of the electric form's grapple: a pole or hook in the world that the grappling actor
// zips to, or a point on an enemy that pulls its owner in. Enabled points are registered for the
// grapple to score; their glow shows only while a player is in the electric form.
class GrapplingPoint : public engine::Component {
public:
    enum class GrapplePointType : int32_t { ZipToPoint = 0, PullToMe = 1 };

    // ---- The registry -----------------------------------------------------------------------------
    // Every enabled point, in the order the grapple scores them (and breaks ties by): the order they
    // were registered in, a point enabled again going to the back. Each point once.
    static const std::vector<GrapplingPoint*>& grapplingPoints() { return state->grapplingPoints; }
    // The glow of every started point: shown (scale 1) or hidden (scale 0). The electric form's
    // ability detection calls one of them before each camera render.
    static void EnableParticles() { state->_enableParticlesEvent.Invoke(true); }
    static void DisableParticles() { state->_enableParticlesEvent.Invoke(false); }

    // ---- Authoring --------------------------------------------------------------------------------
    void SetGrapplePointType(GrapplePointType type) { _grapplePointType = type; }
    void SetPositionOffset(const engine::Vector3& local) { _positionOffset = local; }
    void SetParentActor(Actor* actor);
    void SetParticles(std::vector<engine::Ref<engine::ParticleSystem>> particles) {
        _particles = std::move(particles);
    }

    // ---- Queries ----------------------------------------------------------------------------------
    GrapplePointType grapplePointType() const { return _grapplePointType; }
    const engine::Vector3& positionOffset() const { return _positionOffset; }  // local to the point
    engine::Vector3 OffsetPosition() const;  // the offset in world space: where a flight aims
    Actor* parentActor() const;              // the owner a PullToMe point pulls in, or none
    // Raised when a grapple starts on this point; a grappleable enemy listens to its own point's.
    Corvo::Common::Utility::SecureEvent<>& gotGrappledEvent() { return _gotGrappledEvent; }

    void EnableParticlesReceived(bool enable);  // scales the glow to 1 (shown) or 0 (hidden)

protected:
    void Start() override;      // listens to the glow switch and registers
    void OnEnable() override;   // registers again once started
    void OnDisable() override;  // leaves the registry at once
    void OnDestroy() override;

private:
    static void Register(GrapplingPoint* point);
    static void Unregister(GrapplingPoint* point);

    struct State {
        std::vector<GrapplingPoint*> grapplingPoints;  // a destroyed point has left it in its destroy hook
        Corvo::Common::Utility::BoolEvent _enableParticlesEvent;
    };
    static engine::ManagerState<State> state;

    GrapplePointType _grapplePointType = GrapplePointType::ZipToPoint;
    engine::Vector3 _positionOffset{0, 0, 0};
    engine::Ref<Actor> _parentActor;
    std::vector<engine::Ref<engine::ParticleSystem>> _particles;
    Corvo::Common::Utility::SecureEvent<> _gotGrappledEvent;
};
