#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {

// The box of a UI element, placed inside the rectangle of its parent (the nearest RectTransform up
// the hierarchy) by anchors and offsets: the anchors are fractions (0..1) of the parent's size that
// fix the box's lower-left and upper-right corners, and the offsets move those two corners by pixels.
// A rectangle with no parent rectangle (a canvas root) sits in the screen. By default a rectangle
// fills its parent: anchors (0, 0) and (1, 1), no offsets. Data only; nothing is drawn.
class RectTransform : public Component {
public:
    struct Rect {
        float x = 0, y = 0;  // lower-left corner, pixels from the parent's lower-left corner
        float width = 0, height = 0;
    };

    // ---- Placement --------------------------------------------------------------------------------
    const Vector2& anchorMin() const { return anchorMin_; }
    const Vector2& anchorMax() const { return anchorMax_; }
    const Vector2& offsetMin() const { return offsetMin_; }  // lower-left corner from its anchor
    const Vector2& offsetMax() const { return offsetMax_; }  // upper-right corner from its anchor
    void SetAnchorMin(const Vector2& anchor) { anchorMin_ = anchor; }
    void SetAnchorMax(const Vector2& anchor) { anchorMax_ = anchor; }
    void SetOffsetMin(const Vector2& offset) { offsetMin_ = offset; }
    void SetOffsetMax(const Vector2& offset) { offsetMax_ = offset; }
    // Gives the box `size` pixels along one axis without moving its anchors: both offsets of that
    // axis move by half the change, so the box keeps its centre.
    enum class Axis { Horizontal = 0, Vertical = 1 };
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // The box's size beyond the span of its anchors, in pixels: its whole size while both anchors of
    // an axis are one point, the margin added to the stretch (negative: inset) while they differ.
    // Setting it keeps the box's centre.
    Vector2 sizeDelta() const { return offsetMax_ - offsetMin_; }
    void SetSizeDelta(const Vector2& size) {
        const Vector2 change = (size - sizeDelta()) * 0.5f;
        offsetMin_ -= change;
        offsetMax_ += change;
    }
    // The box's centre from the point its anchors name, in pixels (the middle of the two offsets).
    // Setting it moves the box without resizing it.
    Vector2 anchoredPosition() const { return (offsetMin_ + offsetMax_) * 0.5f; }
    void SetAnchoredPosition(const Vector2& position) {
        Vector2 move = position - anchoredPosition();
        offsetMin_ += move;
        offsetMax_ += move;
    }

    // The anchored position with the depth of the element's own local position (its z).
    Vector3 anchoredPosition3D() const;
    void SetAnchoredPosition3D(const Vector3& position);

    // ---- Queries ----------------------------------------------------------------------------------
    Rect rect() const;                  // in the parent rectangle (a root: in the screen)
    RectTransform* parentRect() const;  // the nearest rectangle above, or none
    // The box's centre in screen pixels from the screen's lower-left corner, through every
    // rectangle above it: where the box is on screen, whatever it hangs under. Setting it moves the
    // box, without resizing it, so that its centre lands there (a cursor over another element).
    Vector2 screenCenter() const;
    void SetScreenCenter(const Vector2& point);

private:
    Vector2 anchorMin_{0, 0};
    Vector2 anchorMax_{1, 1};
    Vector2 offsetMin_{0, 0};
    Vector2 offsetMax_{0, 0};
};

}  // namespace engine
