#pragma once

#include "engine/core/object.h"
#include "engine/render/particle_system.h"
#include "engine/scene/component.h"
#include "engine/scene/path_component.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_info.h"

// A scent trail: particles laid along an authored path, revealed only while a sniffer's sense is on
// (the world's materials read the sniff globals). A designer's event that names this trail (payload
// object "SniffLine") lets it die out: its particles live half as long and no new ones come.
class SniffLine : public engine::Component {
public:
    static constexpr const char* kPayloadName = "SniffLine";
    static constexpr float kVertexSpacing = 1;    // metres along the path between emission points
    static constexpr float kTriangleSize = 0.3f;  // metres: the small triangle at each point
    static constexpr float kRatePerMetre = 0.666f;
    static constexpr float kDisabledLifetime = 0.5f;

    // ---- Authoring step ---------------------------------------------------------------------------
    // Builds the particles' emission shape along the path: a small triangle every metre, in this
    // component's local space, into the shape's mesh (reused when there is one); emission per second
    // follows the path's length. Nothing without a path or a particle system.
    void Generate();

    // ---- Authoring --------------------------------------------------------------------------------
    void SetPath(engine::PathComponent* path) { _path = path; }
    void SetParticleSystem(engine::ParticleSystem* particles) { _particleSystem = particles; }
    void SetDisableSniffLineEvent(Corvo::Common::GameEvents::GameEventData* event) {
        _disableSniffLineEvent = event;
    }
    engine::ParticleSystem* particleSystem() const { return _particleSystem.Get(); }

private:
    void Start() override;
    void DisableSniffLineReceived(const Corvo::Common::GameEvents::GameEventInfo& info);

    engine::Ref<engine::PathComponent> _path;
    engine::Ref<engine::ParticleSystem> _particleSystem;
    engine::Ref<Corvo::Common::GameEvents::GameEventData> _disableSniffLineEvent;
};
