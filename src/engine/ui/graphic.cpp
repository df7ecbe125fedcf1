/*
 * Answers a graphic's canvas and fade by searching up the hierarchy at each call, with nothing
 * cached.
 */
#include "engine/ui/graphic.h"

#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"

namespace engine {

Canvas* Graphic::canvas() const {
    return Canvas::Of(gameObject());
}

float Graphic::effectiveAlpha() const {
    return color_.a * CanvasGroup::EffectiveAlpha(gameObject());
}

}  // namespace engine
