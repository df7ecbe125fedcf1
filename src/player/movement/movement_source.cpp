/*
 * Holds a velocity that stays finite, since the constructor and later changes both pass through
 * SetMovement. Readers get it in world space from WorldMovement, which looks the local object up
 * anew on each call.
 */
#include "player/movement/movement_source.h"

#include <cmath>
#include <utility>

#include "engine/core/log.h"

namespace {

bool IsFinite(const engine::Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

MovementSource::MovementSource(const engine::Vector3& newMovement, engine::Transform* newLocalSpaceObject,
                               MovementPriorityLevel newPriorityLevel, MotionType newMotionType,
                               std::string newTag)
    : movement_(0, 0, 0),
      localSpaceObject_(newLocalSpaceObject ? &newLocalSpaceObject->gameObject() : nullptr),
      priorityLevel_(newPriorityLevel),
      motionType_(newMotionType),
      tag_(std::move(newTag)) {
    // Runs in the body, once tag_ is set, because the error for a bad value names the tag.
    SetMovement(newMovement);
}

MovementSource::~MovementSource() {
    // Groups hold plain pointers: a request deleted without Destroy must still leave them.
    Destroy();
}

void MovementSource::SetMovement(const engine::Vector3& newMovement) {
    if (IsFinite(newMovement)) {
        movement_ = newMovement;
        badMovement_.Reset();
        return;
    }
    // A NaN velocity would reach the body's position and leave the character nowhere for good.
    movement_ = engine::Vector3(0, 0, 0);
    badMovement_.Error(
        "Movement request \"{}\" was given the velocity ({}, {}, {}), which is not finite; it counts as zero "
        "until its owner sets a finite velocity.",
        tag_, newMovement.x, newMovement.y, newMovement.z);
}

engine::Transform* MovementSource::localSpaceObject() const {
    // A destroyed object yields null here, and WorldMovement then treats the velocity as world
    // space.
    engine::GameObject* object = localSpaceObject_.Get();
    return object ? &object->transform() : nullptr;
}

engine::Vector3 MovementSource::WorldMovement() const {
    const engine::Transform* space = localSpaceObject();
    // With the object yawed 90 degrees, (0, 0, 5) turns into 5 m/s along the world x axis; the
    // object's scale does not change the speed.
    return space ? space->TransformDirection(movement_) : movement_;
}
