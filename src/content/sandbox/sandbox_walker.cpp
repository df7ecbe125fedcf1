/*
 * Drives the hero through timed legs by changing one movement source and one rotation source that
 * stay registered with the mover's groups. AssignActorReferences fetches the mover, which
 * InitializeBehaviour needs to register the sources before it starts leg 0. UpdateBehaviour then
 * counts game time and calls StartLeg for the next leg, while logging the position about once a
 * second. With an empty path no sources are made and just the log remains.
 */
#include "content/sandbox/sandbox_walker.h"

#include <cstdio>
#include <string>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/timer.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "player/actor/actor.h"
#include "player/camera/actor_camera2.h"
#include "player/movement/actor_movement.h"

namespace veyran::content {

namespace {
std::string Where(const engine::Vector3& p) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
    return text;
}
}  // namespace

void SandboxWalker::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    mover_ = GetBehaviour<Actor_Movement>();
    camera_ = GetBehaviour<Actor_Camera2>();
}

void SandboxWalker::InitializeBehaviour(Actor* newActor) {
    ActorBehaviour::InitializeBehaviour(newActor);
    if (path_.empty()) return;  // a reporter only: it asks the mover for nothing
    walk_ =
        std::make_unique<MovementSource>(engine::Vector3(0, 0, 0), nullptr, MovementPriorityLevel::UserInput,
                                         MovementSource::MotionType::Additive, "Sandbox Walk");
    facing_ =
        std::make_unique<RotationSource>(0.0f, RotationPriorityLevel::UserInput, "Sandbox Facing", 15.0f);
    // The groups get raw pointers while this object keeps ownership of both sources. Without a
    // mover the legs are still timed and logged.
    if (mover_) {
        mover_->movementGroup().AddMovementSource(walk_.get());
        mover_->yawRotationGroup().AddRotationSource(facing_.get());
    }
    StartLeg(0);
}

void SandboxWalker::StartLeg(size_t index) {
    if (!walk_) return;
    leg_ = index;
    legTime_ = 0;
    // An index one past the last leg means stop: with two legs, StartLeg(2) sets zero velocity and
    // leaves leg_ at 2, which ends the timing in UpdateBehaviour.
    const engine::Vector3 velocity = index < path_.size() ? path_[index].velocity : engine::Vector3(0, 0, 0);
    walk_->SetMovement(velocity);
    // A zero velocity has no heading, so the last one is kept.
    if (glm::length(velocity) > 0) facing_->SetRotation(engine::math::YawOf(velocity));
    const std::string what = index < path_.size() ? fmt::format("walks at {} m/s", Where(velocity)) : "stops";
    engine::Log::Message("{} {} from {}", gameObject().name(), what,
                         Where(gameObject().transform().position()));
}

void SandboxWalker::UpdateBehaviour() {
    const float dt = engine::Time::deltaTime();
    sinceReport_ += dt;
    if (engine::TimeReached(sinceReport_, 1.0)) {
        // Taking off one second keeps the remainder: at 1.02 s the next count starts from 0.02, so
        // the reports don't drift.
        sinceReport_ -= 1.0f;
        const char* ground = mover_ && mover_->IsGrounded() ? "grounded" : "in the air";
        if (const engine::Camera* camera = camera_ ? camera_->camera() : nullptr) {
            const engine::Transform& view = camera->transform();
            engine::Log::Message("{} is at {}, {}; camera at {}, heading {:.0f} degrees", gameObject().name(),
                                 Where(gameObject().transform().position()), ground, Where(view.position()),
                                 view.eulerAngles().y);
        } else {
            engine::Log::Message("{} is at {}, {}", gameObject().name(),
                                 Where(gameObject().transform().position()), ground);
        }
    }
    if (leg_ >= path_.size()) return;
    legTime_ += dt;
    if (engine::TimeReached(legTime_, path_[leg_].seconds)) StartLeg(leg_ + 1);
}

void SandboxWalker::TerminateBehaviour() {
    if (walk_) walk_->Destroy();
    if (facing_) facing_->Destroy();
}

}  // namespace veyran::content
