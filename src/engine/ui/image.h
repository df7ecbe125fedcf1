#pragma once

#include <cstdint>

#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

namespace engine {

// A picture on the UI: a sprite tinted by the colour, possibly shown only in part (health bars,
// timers, radial cool-downs).
class Image : public Graphic {
public:
    enum class Type : uint8_t { Simple, Sliced, Tiled, Filled };
    // How a Filled image reveals its sprite as fillAmount grows.
    enum class FillMethod : uint8_t { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    const Ref<Sprite>& sprite() const { return sprite_; }  // empty: a plain rectangle of the colour
    void SetSprite(Ref<Sprite> sprite) { sprite_ = sprite; }
    Type type() const { return type_; }
    void SetType(Type type) { type_ = type; }
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool preserve) { preserveAspect_ = preserve; }

    // Fill (read only while the type is Filled).
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method) { fillMethod_ = method; }
    float fillAmount() const { return fillAmount_; }  // [0, 1]: the part of the sprite shown
    void SetFillAmount(float amount);                 // clamped into [0, 1]; NaN reads as 0
    // The edge or corner the fill grows from, counted per method (Horizontal: 0 left, 1 right;
    // Vertical: 0 bottom, 1 top; radial: 0 to 3 round the sides or corners from the bottom).
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin) { fillOrigin_ = origin; }
    bool fillClockwise() const { return fillClockwise_; }  // radial methods only
    void SetFillClockwise(bool clockwise) { fillClockwise_ = clockwise; }

private:
    Ref<Sprite> sprite_;
    Type type_ = Type::Simple;
    bool preserveAspect_ = false;
    FillMethod fillMethod_ = FillMethod::Radial360;
    float fillAmount_ = 1;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
};

}  // namespace engine
