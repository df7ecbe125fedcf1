/*
 * Builds the emission shape of a scent trail from a path and shuts the trail down on a game event.
 * Generate turns the path into a mesh of separate small triangles and scales the emission rate to
 * its length. At run time Start subscribes to the disable event, if one is set.
 */
#include "forms/ability_objects/sniff_line.h"

#include <memory>
#include <vector>

#include "engine/render/mesh_filter.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "foundation/gameevents/game_event_manager.h"

using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventManager;

void SniffLine::Start() {
    if (Corvo::Common::GameEvents::GameEventData* event = _disableSniffLineEvent.Get())
        GameEventManager::AddListener(event, this, &SniffLine::DisableSniffLineReceived);
}

void SniffLine::DisableSniffLineReceived(const GameEventInfo& info) {
    // Several trails can listen to one event; only the trail whose game object is the payload
    // reacts.
    if (info.GetObject(kPayloadName) != &gameObject()) return;
    engine::ParticleSystem* particles = _particleSystem.Get();
    if (!particles) return;
    particles->SetStartLifetimeMultiplier(kDisabledLifetime);
    particles->Stop();
}

void SniffLine::Generate() {
    const engine::PathComponent* path = _path.Get();
    engine::ParticleSystem* particles = _particleSystem.Get();
    if (!path || !particles) return;
    // A mesh already on the shape is rewritten in place, so anything else that uses the same mesh
    // changes with it.
    std::shared_ptr<engine::Mesh> mesh = particles->shapeMesh();
    if (!mesh) mesh = std::make_shared<engine::Mesh>();

    const float length = path->length();
    std::vector<engine::Vector3> vertices;
    std::vector<int> triangles;
    // The end itself gets no point: a length of 2.5 gives points at 0, 1 and 2, so 3 triangles and
    // 9 vertices, with a rate multiplier of 0.666 * 2.5 = 1.665. A length of 0 gives an empty mesh
    // and a rate of 0.
    for (float d = 0; d < length; d += kVertexSpacing) {
        const engine::Vector3 p = transform().InverseTransformPoint(path->GetPointAtDistance(d));
        const int first = static_cast<int>(vertices.size());
        vertices.push_back(p);
        vertices.push_back(p + engine::Vector3(kTriangleSize, 0, 0));
        vertices.push_back(p + engine::Vector3(0, 0, kTriangleSize));
        triangles.insert(triangles.end(), {first, first + 1, first + 2});
    }
    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles(std::move(triangles));
    particles->SetShapeMesh(std::move(mesh));
    particles->SetRateOverTimeMultiplier(kRatePerMetre * length);
}
