#pragma once

#include <cstddef>
#include <vector>

#include "foundation/utility/request_group.h"
#include "player/movement/rotation_source.h"

// Equal levels keep the order of adding, so the earlier of two equals decides.
struct RotationSourceRules {
    static constexpr RequestOrder order = RequestOrder::HighestFirst;
    static constexpr std::size_t typical = 8;
    static constexpr RequestGroupWords words{
        .group = "RotationSourceGroup",
        .operation = "AddRotationSource",
        .kind = "yaw request",
        .noun = "request",
        .remedy = "Create a new request each time the effect starts again."};
};

// The yaw requests a mover answers to, sorted by priority level, highest first; the head of the
// list alone decides. Holds and releases its requests like MovementSourceGroup.
class RotationSourceGroup {
public:
    RotationSourceGroup() = default;

    // ---- Commands ---------------------------------------------------------------------------------
    // Once; a destroyed request is refused with an error.
    void AddRotationSource(RotationSource* rotationSource) { _rotationSources.Add(rotationSource); }

    // ---- Queries ----------------------------------------------------------------------------------
    float GetFinalRotation() const;   // degrees: the head request's yaw; 0 when empty
    float GetFinalSmoothing() const;  // hundredths of a second: the head request's; -1 when empty
    const std::vector<RotationSource*>& rotationSources() const { return _rotationSources.requests(); }

private:
    RequestGroup<RotationSource, RotationSourceRules> _rotationSources;  // highest priority first
};
