/*
 * Computes rectangles on demand from anchors and offsets, climbing through the parent rectangles
 * to the screen size at the top. Nothing is cached, so a parent's change shows at the next query.
 * The setters here work from the current result and shift the offsets by the difference.
 */
#include "engine/ui/rect_transform.h"

#include "engine/render/screen.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace engine {

RectTransform* RectTransform::parentRect() const {
    const Transform* parent = transform().parent();
    // The search starts at the parent because it includes the object it is called on. Ancestors
    // without a rectangle are passed over.
    return parent ? parent->gameObject().GetComponentInParent<RectTransform>() : nullptr;
}

RectTransform::Rect RectTransform::rect() const {
    Vector2 parentSize{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    if (const RectTransform* parent = parentRect()) {
        const Rect outer = parent->rect();
        parentSize = {outer.width, outer.height};
    }
    // Anchors are fractions of the parent's size: for a width of 200, anchors 0 and 1 with offsets
    // 10 and -10 give x = 10 and width 180.
    const Vector2 lower = parentSize * anchorMin_ + offsetMin_;
    const Vector2 upper = parentSize * anchorMax_ + offsetMax_;
    return Rect{lower.x, lower.y, upper.x - lower.x, upper.y - lower.y};
}

Vector2 RectTransform::screenCenter() const {
    Vector2 center{0, 0};
    for (const RectTransform* box = this; box; box = box->parentRect()) {
        const Rect r = box->rect();
        center += Vector2{r.x, r.y};
        // Each rectangle's position is relative to its parent's lower-left corner, so ancestors
        // add only their corner and this box adds half its size.
        if (box == this) center += Vector2{r.width, r.height} * 0.5f;
    }
    return center;
}

void RectTransform::SetScreenCenter(const Vector2& point) {
    const Vector2 move = point - screenCenter();
    // Moving both offsets equally keeps the size.
    offsetMin_ += move;
    offsetMax_ += move;
}

Vector3 RectTransform::anchoredPosition3D() const {
    const Vector2 position = anchoredPosition();
    return {position.x, position.y, transform().localPosition().z};
}

void RectTransform::SetAnchoredPosition3D(const Vector3& position) {
    SetAnchoredPosition({position.x, position.y});
    Vector3 local = transform().localPosition();
    local.z = position.z;
    transform().SetLocalPosition(local);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = axis == Axis::Horizontal ? 0 : 1;
    const Rect current = rect();
    const float change = size - (i == 0 ? current.width : current.height);
    // Grows evenly on both sides, so the centre stays: from 100 to 140, the offsets move by -20
    // and +20.
    offsetMin_[i] -= change * 0.5f;
    offsetMax_[i] += change * 0.5f;
}

}  // namespace engine
