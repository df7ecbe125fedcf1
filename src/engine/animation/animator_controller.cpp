/*
 * Builds and queries an authored controller: layers with their states, and a separate list of clip
 * slots that the states refer to by name. A state reaches its clip only through its slot, so
 * SetClip and AddState may come in either order, and GetClip resolves the name when asked. Layers
 * are appended and not removed, which keeps the indices returned by AddLayer valid.
 */
#include "engine/animation/animator_controller.h"

#include <algorithm>
#include <utility>

#include "engine/animation/animation_clip.h"
#include "engine/core/log.h"

namespace engine {

// Reads through the virtual layers(), so it serves override controllers too. The result points
// into the owning controller's states and may dangle once a state is added to that layer.
const AnimatorState* RuntimeAnimatorController::FindState(int layer, std::string_view stateName) const {
    const std::vector<AnimatorControllerLayer>& all = layers();
    if (layer < 0 || layer >= static_cast<int>(all.size())) return nullptr;
    for (const AnimatorState& state : all[static_cast<size_t>(layer)].states)
        if (state.name == stateName) return &state;
    return nullptr;
}

AnimatorController::AnimatorController(std::string name) : RuntimeAnimatorController(std::move(name)) {
    layers_.push_back({"Base Layer", 1, {}});
}

int AnimatorController::AddLayer(std::string layerName, float defaultWeight) {
    layers_.push_back({std::move(layerName), std::clamp(defaultWeight, 0.0f, 1.0f), {}});
    // The constructor put the base layer at 0, so the first layer added gets 1.
    return static_cast<int>(layers_.size()) - 1;
}

void AnimatorController::AddState(int layer, std::string stateName, std::string slot) {
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) {
        Log::Error(
            "AnimatorController \"{}\": the state \"{}\" names layer {}, which the controller lacks "
            "(it has {}); the state is not added.",
            name(), stateName, layer, layers_.size());
        return;
    }
    if (FindState(layer, stateName)) {
        Log::Error(
            "AnimatorController \"{}\": layer \"{}\" already has a state \"{}\"; the second is not "
            "added.",
            name(), layers_[static_cast<size_t>(layer)].name, stateName);
        return;
    }
    // Has to come before `slot` is moved from below. A slot that already exists keeps its clip.
    if (!FindSlot(slot)) slots_.emplace_back(slot, nullptr);
    layers_[static_cast<size_t>(layer)].states.push_back({std::move(stateName), std::move(slot), {}});
}

// A null clip empties the slot but leaves it declared, so HasSlot stays true.
void AnimatorController::SetClip(std::string_view slot, AnimationClip* clip) {
    if (Ref<AnimationClip>* found = FindSlot(slot))
        *found = clip;
    else
        slots_.emplace_back(std::string(slot), clip);
}

void AnimatorController::AddStateHook(int layer, std::string_view stateName,
                                      std::shared_ptr<AnimatorStateHook> hook) {
    AnimatorState* state = nullptr;
    if (layer >= 0 && layer < static_cast<int>(layers_.size()))
        for (AnimatorState& candidate : layers_[static_cast<size_t>(layer)].states)
            if (candidate.name == stateName) state = &candidate;
    if (!state) {
        Log::Error(
            "AnimatorController \"{}\": layer {} has no state \"{}\" to attach a hook to; nothing is "
            "attached.",
            name(), layer, stateName);
        return;
    }
    // A null hook is dropped here, because Animator::Play calls the hooks without testing them.
    if (hook) state->hooks.push_back(std::move(hook));
}

bool AnimatorController::HasSlot(std::string_view slot) const {
    return std::any_of(slots_.begin(), slots_.end(), [&](const auto& entry) { return entry.first == slot; });
}

AnimationClip* AnimatorController::GetClip(std::string_view slot) const {
    for (const auto& [name, clip] : slots_)
        if (name == slot) return clip.Get();
    return nullptr;
}

Ref<AnimationClip>* AnimatorController::FindSlot(std::string_view slot) {
    for (auto& [name, clip] : slots_)
        if (name == slot) return &clip;
    return nullptr;
}

}  // namespace engine
