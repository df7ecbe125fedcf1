/*
 * Puts replacement clips, kept by slot name, over a base controller that supplies the layers, the
 * states and the set of slots. GetClip tries the override first and falls back to the base; as the
 * base may itself be an override controller, a query can pass down a whole chain.
 * SetRuntimeAnimatorController keeps that chain free of cycles, on which the recursive queries
 * depend.
 */
#include "engine/animation/animator_override_controller.h"

#include <cstdint>
#include <functional>
#include <utility>

#include "engine/animation/animation_clip.h"
#include "engine/runtime/runtime.h"

namespace engine {

AnimatorOverrideController::AnimatorOverrideController(std::string name, RuntimeAnimatorController* base)
    : RuntimeAnimatorController(std::move(name)) {
    SetRuntimeAnimatorController(base);
}

AnimatorOverrideController* AnimatorOverrideController::CreateCopy(const AnimatorOverrideController& source) {
    auto* copy = Runtime::Current().assets().Create<AnimatorOverrideController>(
        source.name(), source.runtimeAnimatorController());
    // Copied directly and not through SetClip, which would refuse an override whose slot the
    // current base lacks.
    copy->overrides_ = source.overrides_;
    return copy;
}

void AnimatorOverrideController::SetRuntimeAnimatorController(RuntimeAnimatorController* base) {
    // If A rests on B and B on C, giving C the base A walks A, B, C, meets this object and is
    // refused. A controller of another type, or an empty base, ends the walk.
    for (const RuntimeAnimatorController* link = base; link;) {
        if (link == this) {
            Log::Error(
                "AnimatorOverrideController \"{}\": \"{}\" cannot be its base, since that would make it "
                "its own base; the base stays as it was.",
                name(), base->name());
            return;
        }
        const auto* over = dynamic_cast<const AnimatorOverrideController*>(link);
        link = over ? over->base_.Get() : nullptr;
    }
    base_ = base;
}

void AnimatorOverrideController::SetClip(std::string_view slot, AnimationClip* clip) {
    if (!HasSlot(slot)) {
        unknownSlot_.For(static_cast<int64_t>(std::hash<std::string_view>{}(slot)))
            .Error(
                "AnimatorOverrideController \"{}\": its base {} has no clip slot \"{}\"; nothing is "
                "overridden.",
                name(), base_ ? "\"" + base_->name() + "\"" : std::string("(none)"), slot);
        return;
    }
    for (auto it = overrides_.begin(); it != overrides_.end(); ++it)
        if (it->first == slot) {
            // Null lifts the override, so the base's clip shows again.
            if (clip)
                it->second = clip;
            else
                overrides_.erase(it);
            return;
        }
    if (clip) overrides_.emplace_back(std::string(slot), clip);
}

AnimationClip* AnimatorOverrideController::GetOverride(std::string_view slot) const {
    for (const auto& [name, clip] : overrides_)
        if (name == slot) return clip.Get();
    return nullptr;
}

const std::vector<AnimatorControllerLayer>& AnimatorOverrideController::layers() const {
    static const std::vector<AnimatorControllerLayer> none;
    const RuntimeAnimatorController* base = base_.Get();
    return base ? base->layers() : none;
}

bool AnimatorOverrideController::HasSlot(std::string_view slot) const {
    const RuntimeAnimatorController* base = base_.Get();
    return base && base->HasSlot(slot);
}

AnimationClip* AnimatorOverrideController::GetClip(std::string_view slot) const {
    // Passes over overrides left from a former base whose slots this one lacks; getting past it
    // also means `base_` is set for the fallback below.
    if (!HasSlot(slot)) return nullptr;
    if (AnimationClip* clip = GetOverride(slot)) return clip;
    return base_->GetClip(slot);
}

}  // namespace engine
