#include "player/movement/rotation_source.h"

#include <cmath>
#include <utility>

#include "engine/core/log.h"

RotationSource::RotationSource(float newRotation, RotationPriorityLevel newPriorityLevel, std::string newTag,
                               float newSmoothing)
    : priorityLevel_(newPriorityLevel), tag_(std::move(newTag)) {
    SetRotation(newRotation);
    SetSmoothing(newSmoothing);
}

RotationSource::~RotationSource() {
    Destroy();
}

// A NaN yaw would stick in the mover's damped yaw for good (every later step computes from it), so
// the request keeps its last good value instead.
void RotationSource::SetRotation(float newRotation) {
    if (std::isfinite(newRotation)) {
        rotation_ = newRotation;
        badValue_.Reset();
        return;
    }
    badValue_.Error("Yaw request \"{}\" was given the yaw {}, which is not finite; it keeps the yaw {}.",
                    tag_, newRotation, rotation_);
}

void RotationSource::SetSmoothing(float newSmoothing) {
    if (std::isfinite(newSmoothing)) {
        smoothing_ = newSmoothing;
        return;
    }
    badValue_.Error(
        "Yaw request \"{}\" was given the smoothing {}, which is not finite; it keeps the smoothing {}.",
        tag_, newSmoothing, smoothing_);
}
