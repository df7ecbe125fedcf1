/*
 * Reads yaw and smoothing from the head of the sorted list, with fixed answers for an empty one.
 */
#include "player/movement/rotation_source_group.h"

float RotationSourceGroup::GetFinalRotation() const {
    return _rotationSources.empty() ? 0.0f : _rotationSources.requests().front()->rotation();
}

float RotationSourceGroup::GetFinalSmoothing() const {
    return _rotationSources.empty() ? -1.0f : _rotationSources.requests().front()->smoothing();
}
