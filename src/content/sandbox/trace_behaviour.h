#pragma once

#include <string>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "player/actor/actor_behaviour.h"

namespace veyran::content {

// A sandbox behaviour that reports its life to the log: initialisation, the first per-frame, late
// and fixed calls, every `reportEverySeconds` of frames, and termination.
class TraceBehaviour : public ActorBehaviour {
public:
    explicit TraceBehaviour(std::string label, float reportEverySeconds = 1.0f)
        : label_(std::move(label)), reportEvery_(reportEverySeconds) {}

    void InitializeBehaviour(Actor* newActor) override;
    void UpdateBehaviour() override;
    void LateUpdateBehaviour() override;
    void FixedUpdateBehaviour() override;
    void TerminateBehaviour() override;

    int updates() const { return updates_; }
    int fixedUpdates() const { return fixedUpdates_; }

private:
    template <class... Args>
    void Report(fmt::format_string<Args...> what, Args&&... args) const {
        Write(fmt::format(what, std::forward<Args>(args)...));
    }
    void Write(std::string_view what) const;

    std::string label_;
    float reportEvery_;  // game seconds between progress lines
    float sinceReport_ = 0;
    int updates_ = 0;
    int lateUpdates_ = 0;
    int fixedUpdates_ = 0;
};

// An actor holds one behaviour of each concrete type, so each traced concern is its own type.
class SandboxInput : public TraceBehaviour {
public:
    SandboxInput() : TraceBehaviour("Input") {}
};
class SandboxCamera : public TraceBehaviour {
public:
    SandboxCamera() : TraceBehaviour("Camera") {}
};

}  // namespace veyran::content
