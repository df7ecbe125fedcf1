/*
 * Checks and stores a clip's length and its timed events. Refused values are logged and leave the
 * clip unchanged, and accepted events are kept in time order.
 */
#include "engine/animation/animation_clip.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/log.h"

namespace engine {

AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : DataAsset(std::move(name)), loop_(loop) {
    // Goes through the setter so that a bad length is refused here too.
    SetLength(length);
}

void AnimationClip::SetLength(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0) {
        Log::Error(
            "AnimationClip \"{}\": a length of {} s is refused; a clip lasts a finite, non-negative "
            "time, so it stays {} s.",
            name(), seconds, length_);
        return;
    }
    length_ = seconds;
}

void AnimationClip::AddEvent(AnimationEvent event) {
    // Written as a negated range test so that a NaN time, which fails every comparison, is refused
    // as well.
    if (!(event.time >= 0 && event.time <= length_)) {
        Log::Error(
            "AnimationClip \"{}\": the event \"{}\" at {} s lies outside the clip (0 to {} s); it is "
            "not added.",
            name(), event.functionName, event.time, length_);
        return;
    }
    // Finds the first later event, so equal times keep their order of adding: a new 0.5 goes after
    // an existing 0.5.
    const auto at = std::upper_bound(events_.begin(), events_.end(), event.time,
                                     [](float time, const AnimationEvent& e) { return time < e.time; });
    events_.insert(at, std::move(event));
}

void AnimationClip::AddEvent(float time, std::string functionName, std::string stringParameter) {
    AddEvent(AnimationEvent{time, std::move(functionName), std::move(stringParameter), 0});
}

}  // namespace engine
