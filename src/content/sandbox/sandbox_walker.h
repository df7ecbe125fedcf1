#pragma once

#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "player/actor/actor_behaviour.h"
#include "player/movement/movement_source.h"
#include "player/movement/rotation_source.h"

class Actor_Camera2;
class Actor_Movement;

namespace veyran::content {

// Walks the sandbox hero along a scripted path of legs (a velocity held for some seconds) through
// the mover's groups, facing where it walks, and reports where the body and its camera are once a
// second.
class SandboxWalker : public ActorBehaviour {
public:
    struct Leg {
        engine::Vector3 velocity;  // m/s, world space
        float seconds;
    };
    explicit SandboxWalker(std::vector<Leg> path) : path_(std::move(path)) {}

    void AssignActorReferences(Actor* newActor) override;
    void InitializeBehaviour(Actor* newActor) override;
    void UpdateBehaviour() override;
    void TerminateBehaviour() override;

private:
    void StartLeg(size_t index);

    std::vector<Leg> path_;
    size_t leg_ = 0;
    float legTime_ = 0;      // game seconds into the current leg
    float sinceReport_ = 0;  // game seconds since the last position line
    engine::Ref<Actor_Movement> mover_;
    engine::Ref<Actor_Camera2> camera_;  // the hero's camera rig, if any
    std::unique_ptr<MovementSource> walk_;
    std::unique_ptr<RotationSource> facing_;
};

}  // namespace veyran::content
