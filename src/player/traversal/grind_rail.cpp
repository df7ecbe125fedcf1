/*
 * Cuts a rail's path into boxed runs of vertices once, at start, and keeps a shared list of the
 * enabled rails. Disabling takes a rail off the list but leaves its chunks in place, so enabling
 * it again only has to register it.
 */
#include "player/traversal/grind_rail.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "engine/scene/path_component.h"
#include "engine/scene/transform.h"

engine::ManagerState<GrindRail::State> GrindRail::state;

engine::PathComponent* GrindRail::path() const {
    return _path.Get();
}

void GrindRail::Start() {
    // This must come before BuildChunks, which reads the path and leaves the rail without chunks
    // when there is none.
    _path = gameObject().GetComponent<engine::PathComponent>();
    Register();
    BuildChunks();
}

void GrindRail::OnEnable() {
    // Before it starts the rail has no chunks to search: Start registers it.
    if (hasStarted()) Register();
}

void GrindRail::OnDisable() {
    Unregister();
}

void GrindRail::OnDestroy() {
    Unregister();
}

void GrindRail::Register() {
    std::vector<GrindRail*>& rails = state->_grindrails;
    if (std::find(rails.begin(), rails.end(), this) == rails.end()) rails.push_back(this);
}

void GrindRail::Unregister() {
    std::vector<GrindRail*>& rails = state->_grindrails;
    rails.erase(std::remove(rails.begin(), rails.end(), this), rails.end());
}

void GrindRail::BuildChunks() {
    _chunks.clear();
    const engine::PathComponent* path = _path.Get();
    const int count = path ? path->numPoints() : 0;
    if (count == 0) return;
    if (!useChunks) {
        const float half = kUnchunkedSize / 2;
        _chunks.push_back({0, count - 1, {transform().position(), {half, half, half}}});
        return;
    }
    const engine::Vector3 padding(kChunkPadding, kChunkPadding, kChunkPadding);
    _chunks.reserve(static_cast<size_t>(count / kChunkSegments + 1));
    for (int start = 0; start < count; start += kChunkSegments) {
        // The end vertex is also the next chunk's start, so no segment is lost between two chunks.
        // A path of 250 points gives 0 to 100, 100 to 200 and 200 to 249.
        const int end = std::min(start + kChunkSegments, count - 1);
        engine::Vector3 low = path->GetPoint(start);
        engine::Vector3 high = low;
        for (int i = start + 1; i <= end; ++i) {
            const engine::Vector3 vertex = path->GetPoint(i);
            low = glm::min(low, vertex);
            high = glm::max(high, vertex);
        }
        _chunks.push_back({start, end, engine::Bounds::FromMinMax(low - padding, high + padding)});
    }
}
