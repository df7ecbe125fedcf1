#pragma once

#include <cstddef>
#include <vector>

#include "engine/runtime/runtime.h"

namespace engine {

class Animator;

// The animators of one runtime that are enabled on active objects. After the per-frame calls and
// their routines, before the late calls, it advances each by the frame's game time (in order of
// enabling), so late calls read this frame's pose and the events it raised.
class AnimationService final : public Service {
public:
    AnimationService();

    void Add(Animator& animator);     // Animator::OnEnable
    void Remove(Animator& animator);  // Animator::OnDisable
    size_t count() const;             // animators stepped by the next frame

    void OnAnimate() override;

private:
    std::vector<Animator*> animators_;  // a removed one is nulled during a pass and dropped after it
    bool stepping_ = false;
};

}  // namespace engine
