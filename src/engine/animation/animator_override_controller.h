#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

namespace engine {

class AnimationClip;

// A controller that runs the layers and states of another one (its base) with some clip slots
// holding other clips. Slots it does not override play the base's clip. Animators sharing one
// override controller share its slots; CreateCopy gives one its own. A state that already plays
// keeps its clip until it is played again.
class AnimatorOverrideController final : public RuntimeAnimatorController {
public:
    explicit AnimatorOverrideController(std::string name = {}, RuntimeAnimatorController* base = nullptr);

    // A new override controller with the source's base and overrides, registered with the runtime's
    // assets under the source's name. Later changes to either leave the other as it is.
    static AnimatorOverrideController* CreateCopy(const AnimatorOverrideController& source);

    // ---- Base -------------------------------------------------------------------------------------
    RuntimeAnimatorController* runtimeAnimatorController() const { return base_.Get(); }
    // A base that would make it its own base (through other override controllers) is refused.
    void SetRuntimeAnimatorController(RuntimeAnimatorController* base);

    // ---- Slots ------------------------------------------------------------------------------------
    // Puts `clip` into the slot; none gives the slot back to the base's clip. A slot the base does
    // not have is logged and nothing changes.
    void SetClip(std::string_view slot, AnimationClip* clip);
    AnimationClip* GetOverride(std::string_view slot) const;  // none when the slot is not overridden
    const std::vector<std::pair<std::string, Ref<AnimationClip>>>& overrides() const { return overrides_; }

    // ---- Queries (from the base) -----------------------------------------------------------------
    const std::vector<AnimatorControllerLayer>& layers() const override;
    bool HasSlot(std::string_view slot) const override;
    AnimationClip* GetClip(std::string_view slot) const override;  // the override, else the base's

private:
    Ref<RuntimeAnimatorController> base_;
    std::vector<std::pair<std::string, Ref<AnimationClip>>> overrides_;  // set slots, in order set
    LogOnce unknownSlot_;  // per slot: a driver may write a misnamed slot on every attack
};

}  // namespace engine
