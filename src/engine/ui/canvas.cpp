/*
 * Guards a canvas's scale factor and finds the canvas an object belongs to.
 */
#include "engine/ui/canvas.h"

#include <string>

#include "engine/core/log.h"
#include "engine/scene/game_object.h"

namespace engine {

void Canvas::SetScaleFactor(float factor) {
    // Written as a negation so that NaN, which fails every comparison, is refused too.
    if (!(factor > 0)) {
        Log::Error("Canvas \"{}\": scale factor {:f} refused; it must be positive.", gameObject().name(),
                   factor);
        return;
    }
    scaleFactor_ = factor;
}

Canvas* Canvas::Of(const GameObject& object) {
    return object.GetComponentInParent<Canvas>();
}

}  // namespace engine
