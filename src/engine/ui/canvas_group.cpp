/*
 * Clamps a group's alpha and multiplies group alphas on the way from an object up to its root.
 */
#include "engine/ui/canvas_group.h"

#include <vector>

#include "engine/scene/game_object.h"

namespace engine {

void CanvasGroup::SetAlpha(float alpha) {
    alpha_ = alpha >= 0 ? (alpha <= 1 ? alpha : 1.0f) : 0.0f;
}

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
    float alpha = 1;
    for (const Transform* at = &object.transform(); at; at = at->parent()) {
        bool stop = false;
        for (const auto& component : at->gameObject().components()) {
            const auto* group = dynamic_cast<const CanvasGroup*>(component.get());
            if (!group || group->IsDestroyed() || !group->enabled()) continue;
            alpha *= group->alpha_;
            // Acted on only after the inner loop, so every enabled group on this object still
            // counts. A disabled group is skipped above and cannot stop the climb.
            stop = stop || group->ignoreParentGroups_;
        }
        if (stop) break;
    }
    return alpha;
}

}  // namespace engine
