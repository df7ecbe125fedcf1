#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/physics/bounds.h"
#include "engine/runtime/manager_state.h"
#include "engine/scene/component.h"
#include "foundation/events/secure_event.h"

namespace engine {
class PathComponent;
}
class GrindRail;

// Carries the rail an actor attached to or left.
class GrindEvent : public Corvo::Common::Utility::SecureEvent<GrindRail*> {
public:
    GrindEvent() = default;
};

// A stretch of a rail's vertices with a box around them, so the rail search walks only the segments
// near the actor. Both indices are inclusive: the chunk's segments run from startIndex to
// endIndex - 1, and neighbouring chunks share their boundary vertex.
struct GrindRailChunk {
    int startIndex = 0;
    int endIndex = 0;
    engine::Bounds bounds;  // world space, padded around the vertices
};

// A path through the world that the speed form grinds along. It finds the path on its own object
// when it starts, cuts the path's vertices into chunks then, and is searchable from then on for as
// long as it is enabled.
//
// Trap: the chunks are cut once, at start, from the vertices' world positions then; a rail moved or
// edited later keeps the chunks of its start.
class GrindRail : public engine::Component {
public:
    static constexpr int kChunkSegments = 100;          // segments per chunk
    static constexpr float kChunkPadding = 5;           // metres added around a chunk's vertices
    static constexpr float kUnchunkedSize = 1'000'000;  // metres: the one box of a rail without chunks

    // Every searchable rail, in the order they became searchable: the rail search's order.
    static const std::vector<GrindRail*>& grindRails() { return state->_grindrails; }

    // ---- Authoring --------------------------------------------------------------------------------
    bool useChunks = true;  // false: one chunk whose box takes in the whole world
    void SetForcedRail(bool forced) { _forcedRail = forced; }

    // ---- Queries ----------------------------------------------------------------------------------
    bool forcedRail() const { return _forcedRail; }  // the rider cannot jump off
    engine::PathComponent* path() const;             // none before start, or without a path
    const std::vector<GrindRailChunk>& chunks() const { return _chunks; }        // empty before start
    Corvo::Common::Utility::SecureEvent<>& grindEvent() { return _grindEvent; }  // an actor attached

protected:
    void Start() override;  // finds the path, registers, cuts the chunks
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct State {
        std::vector<GrindRail*> _grindrails;  // each rail once
    };
    static engine::ManagerState<State> state;

    void Register();
    void Unregister();
    void BuildChunks();

    bool _forcedRail = false;
    engine::Ref<engine::PathComponent> _path;
    std::vector<GrindRailChunk> _chunks;
    Corvo::Common::Utility::SecureEvent<> _grindEvent;
};
