#pragma once

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/runtime/manager_state.h"
#include "engine/scene/component.h"
#include "foundation/events/bool_event.h"
#include "foundation/events/secure_event.h"

class Actor;
namespace engine {
class ParticleSystem;
}

// A target of the electric form's grapple: a pole or hook in the world that the grappling actor
// zips to, or a point on an enemy that pulls its owner in. Enabled points are registered for the
// grapple to score; their glow shows only while a player is in the electric form.
class GrapplingPoint : public engine::Component {
public:
    enum class GrapplePointType : int32_t { ZipToPoint = 0, PullToMe = 1 };

    // Every enabled point, in the order the grapple scores them.
    static const std::unordered_set<GrapplingPoint*>& grapplingPoints() { return state->grapplingPoints; }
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
    const engine::Vector3& positionOffset() const { return _positionOffset; }
    Actor* parentActor() const;
    // Raised when a grapple starts on this point; a grappleable enemy listens to its own point's.
    Corvo::Common::Utility::SecureEvent<>& gotGrappledEvent() { return _gotGrappledEvent; }

    void EnableParticlesReceived(bool enable);  // scales the glow to 1 (shown) or 0 (hidden)

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct State {
        std::unordered_set<GrapplingPoint*> grapplingPoints;
        Corvo::Common::Utility::BoolEvent _enableParticlesEvent;
    };
    static engine::ManagerState<State> state;

    GrapplePointType _grapplePointType = GrapplePointType::ZipToPoint;
    engine::Vector3 _positionOffset{0, 0, 0};
    engine::Ref<Actor> _parentActor;
    std::vector<engine::Ref<engine::ParticleSystem>> _particles;
    Corvo::Common::Utility::SecureEvent<> _gotGrappledEvent;
};
