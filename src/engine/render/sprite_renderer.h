#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/renderer.h"
#include "engine/ui/sprite.h"

namespace engine {

// A flat picture placed in the scene, tinted by its colour.
class SpriteRenderer final : public Renderer {
public:
    const Color& color() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    const Ref<Sprite>& sprite() const { return sprite_; }
    void SetSprite(Ref<Sprite> sprite) { sprite_ = sprite; }

private:
    Color color_{1, 1, 1, 1};
    Ref<Sprite> sprite_;
};

}  // namespace engine
