/*
 * Steps a runtime's enabled animators once a frame and lets them come and go meanwhile. Add and
 * Remove edit one list of plain pointers, which OnAnimate walks by index, so an entry appended
 * during the walk is harmless even if the list reallocates.
 */
#include "engine/animation/detail/animation_service.h"

#include <algorithm>

#include "engine/animation/animator.h"

namespace engine {

AnimationService::AnimationService() {
    animators_.reserve(64);
}

void AnimationService::Add(Animator& animator) {
    if (std::find(animators_.begin(), animators_.end(), &animator) == animators_.end())
        animators_.push_back(&animator);
}

void AnimationService::Remove(Animator& animator) {
    const auto found = std::find(animators_.begin(), animators_.end(), &animator);
    if (found == animators_.end()) return;
    // Erasing during a pass would shift the later entries and make the loop skip one. An animator
    // added again in the same pass gets a new entry at the end.
    if (stepping_)
        *found = nullptr;
    else
        animators_.erase(found);
}

size_t AnimationService::count() const {
    return static_cast<size_t>(
        std::count_if(animators_.begin(), animators_.end(), [](Animator* a) { return a; }));
}

void AnimationService::OnAnimate() {
    const float seconds = Runtime::Current().time().deltaTime;
    stepping_ = true;
    // An animator enabled by an event handler waits for the next frame.
    const size_t stepped = animators_.size();
    for (size_t i = 0; i < stepped; ++i)
        if (Animator* animator = animators_[i]) {
            animator->ApplyBonePoses();
            animator->Advance(seconds);
        }
    stepping_ = false;
    std::erase(animators_, nullptr);
}

}  // namespace engine
