#pragma once

#include <vector>

#include "player/movement/rotation_source.h"

// The yaw requests a mover answers to, sorted by priority level, highest first; the head of the
// list alone decides. Holds and releases its requests like MovementSourceGroup.
class RotationSourceGroup {
public:
    RotationSourceGroup();
    ~RotationSourceGroup();
    RotationSourceGroup(const RotationSourceGroup&) = delete;
    RotationSourceGroup& operator=(const RotationSourceGroup&) = delete;

    // ---- Commands ---------------------------------------------------------------------------------
    void AddRotationSource(RotationSource* rotationSource);  // once; a destroyed request is refused

    // ---- Queries ----------------------------------------------------------------------------------
    float GetFinalRotation() const;   // degrees: the head request's yaw; 0 when empty
    float GetFinalSmoothing() const;  // hundredths of a second: the head request's; -1 when empty
    const std::vector<RotationSource*>& rotationSources() const { return _rotationSources; }

private:
    void RotationSourceDestroyed(RotationSource* rotationSource);

    std::vector<RotationSource*> _rotationSources;  // highest priority first
};
