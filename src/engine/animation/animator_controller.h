#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/animation/animator_state_hook.h"
#include "engine/core/object.h"
#include "engine/scene/data_asset.h"

namespace engine {

class AnimationClip;

// A state of a layer: what Animator::Play names, and the clip slot whose clip it plays.
struct AnimatorState {
    std::string name;
    std::string slot;  // clip slot name; an override controller may put another clip in it
    std::vector<std::shared_ptr<AnimatorStateHook>> hooks;  // told when an animator enters the state
};

struct AnimatorControllerLayer {
    std::string name;
    float defaultWeight = 0;  // 0..1; the weight an animator starts with when it takes the controller
    std::vector<AnimatorState> states;
};

// What an animator runs: its layers with their states, and the clip in each named slot. Either an
// authored AnimatorController or an AnimatorOverrideController that swaps some slots' clips.
class RuntimeAnimatorController : public DataAsset {
public:
    using DataAsset::DataAsset;

    // Layer 0 is the base layer. An animator takes the layers when the controller is installed.
    virtual const std::vector<AnimatorControllerLayer>& layers() const = 0;
    virtual bool HasSlot(std::string_view slot) const = 0;
    // The clip the slot plays now; none for an unknown slot or one left empty.
    virtual AnimationClip* GetClip(std::string_view slot) const = 0;

    const AnimatorState* FindState(int layer, std::string_view stateName) const;
};

// An authored controller. It starts with the base layer ("Base Layer", weight 1).
class AnimatorController final : public RuntimeAnimatorController {
public:
    explicit AnimatorController(std::string name = {});

    // ---- Authoring --------------------------------------------------------------------------------
    int AddLayer(std::string layerName, float defaultWeight = 0);  // returns the layer index
    // Adds a state playing `slot` (declared by this call if new) to the layer. An unknown layer or a
    // state name the layer already has is logged and nothing is added.
    void AddState(int layer, std::string stateName, std::string slot);
    void SetClip(std::string_view slot, AnimationClip* clip);  // declares the slot if new
    // Attaches a hook to a state; an unknown state is logged and nothing is attached.
    void AddStateHook(int layer, std::string_view stateName, std::shared_ptr<AnimatorStateHook> hook);

    // ---- Queries ----------------------------------------------------------------------------------
    const std::vector<AnimatorControllerLayer>& layers() const override { return layers_; }
    bool HasSlot(std::string_view slot) const override;
    AnimationClip* GetClip(std::string_view slot) const override;
    const std::vector<std::pair<std::string, Ref<AnimationClip>>>& slots() const { return slots_; }

private:
    Ref<AnimationClip>* FindSlot(std::string_view slot);

    std::vector<AnimatorControllerLayer> layers_;
    std::vector<std::pair<std::string, Ref<AnimationClip>>> slots_;  // in the order declared
};

}  // namespace engine
