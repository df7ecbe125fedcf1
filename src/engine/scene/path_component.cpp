/*
 * Each point or direction is worked out by the path in local space, then carried into world space
 * through the object's transform as it stands at the call, so nothing has to be refreshed when the
 * object moves.
 */
#include "engine/scene/path_component.h"

#include "engine/scene/transform.h"

namespace engine {

Vector3 PathComponent::GetPoint(int index) const {
    return transform().TransformPoint(path_.GetPoint(index));
}

Vector3 PathComponent::GetPointAtDistance(float distance, EndOfPath end) const {
    return transform().TransformPoint(path_.GetPointAtDistance(distance, end));
}

Vector3 PathComponent::GetPointAtTime(float fraction, EndOfPath end) const {
    return transform().TransformPoint(path_.GetPointAtTime(fraction, end));
}

Vector3 PathComponent::GetDirectionAtDistance(float distance, EndOfPath end) const {
    return transform().TransformDirection(path_.GetDirectionAtDistance(distance, end));
}

Quaternion PathComponent::GetRotationAtDistance(float distance, EndOfPath end) const {
    return math::LookRotation(GetDirectionAtDistance(distance, end));
}

float PathComponent::GetClosestDistanceAlongPath(const Vector3& position) const {
    // The query goes the other way: with the object at the origin, unrotated and scaled by 2,
    // world (4, 0, 0) is looked up as (2, 0, 0).
    return path_.GetClosestDistanceAlongPath(transform().InverseTransformPoint(position));
}

}  // namespace engine
