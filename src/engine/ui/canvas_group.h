#pragma once

#include "engine/scene/component.h"

namespace engine {

class GameObject;

// Fades and locks a whole branch of UI at once: everything on its object and under it is drawn
// with its alpha multiplied in, and takes no input while it is not interactable.
class CanvasGroup : public Component {
public:
    float alpha() const { return alpha_; }  // [0, 1]
    void SetAlpha(float alpha);             // clamped into [0, 1]; NaN reads as 0
    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool blocks) { blocksRaycasts_ = blocks; }
    // Set: the groups above this one do not reach the branch (a popup over a faded menu).
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool ignore) { ignoreParentGroups_ = ignore; }

    // The alpha that reaches `object`: the product of every enabled group on it and up its parents,
    // stopping after the first that ignores its parents. 1 when no group applies.
    static float EffectiveAlpha(const GameObject& object);

private:
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace engine
