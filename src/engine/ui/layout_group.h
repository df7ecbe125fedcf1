#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {

class RectTransform;

// Inner margins of a layout, in whole pixels.
struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    friend bool operator==(const RectOffset&, const RectOffset&) = default;
};

// Where a layout puts its children inside its box when they need less room than it has.
enum class TextAnchor : uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// Base of the components that place the rectangles of their object's children. A layout runs in
// four steps, horizontal before vertical: the sizes it needs along x, then along y, then the
// children's places along x, then along y. A kind of layout fills the four steps; the base gathers
// the children (the active ones with a rectangle, in hierarchy order), works out where the block
// of children starts from the padding and the child alignment, and places one child on one axis.
//
// A child takes the size its rectangle has; the layout moves it. Each placed child is anchored at
// its parent's upper-left corner on the axes the layout drives. Nothing is drawn: a test reads the
// children's rectangles back.
//
// A layout runs after all frame updates of a frame in which it was marked dirty (by its own setters,
// by being enabled, or by SetDirty), and at once through Rebuild. Trap: it does not watch its
// children; whoever adds, removes, shows, hides or resizes one marks the layout dirty.
class LayoutGroup : public Component {
public:
    // ---- Settings (each marks the layout dirty) ---------------------------------------------------
    const RectOffset& padding() const { return padding_; }
    void SetPadding(const RectOffset& padding);
    TextAnchor childAlignment() const { return childAlignment_; }
    void SetChildAlignment(TextAnchor alignment);

    // ---- Commands ---------------------------------------------------------------------------------
    void SetDirty() { dirty_ = true; }  // laid out again after this frame's updates
    void Rebuild();                     // lays out now and clears the dirty mark

    // ---- Queries ----------------------------------------------------------------------------------
    bool dirty() const { return dirty_; }
    // The size the children need on an axis, padding included (from the last layout).
    float minWidth() const { return min_[0]; }
    float minHeight() const { return min_[1]; }
    float preferredWidth() const { return preferred_[0]; }
    float preferredHeight() const { return preferred_[1]; }
    const std::vector<RectTransform*>& rectChildren() const { return rectChildren_; }  // last layout

protected:
    // The four steps of a layout, in the order Rebuild makes them. The base horizontal input gathers
    // rectChildren; overrides call it first.
    virtual void CalculateLayoutInputHorizontal();
    virtual void CalculateLayoutInputVertical() = 0;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;

    // The layout's own box, in pixels (its rectangle's size; none without a rectangle).
    Vector2 InnerSize() const;
    // Where, along `axis` (0 x, 1 y, y counted down from the top), the block of children starts when
    // it needs `requiredSpaceWithoutPadding` pixels: the padding plus the alignment's share of what is
    // left over.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    // Places `child` at `pos` pixels from the parent's left (axis 0) or top (axis 1) edge, `size` long.
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);
    void SetLayoutInputForAxis(float min, float preferred, int axis);

private:
    void OnEnable() override { dirty_ = true; }
    void LateUpdate() override {
        if (dirty_) Rebuild();
    }

    RectOffset padding_;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
    std::vector<RectTransform*> rectChildren_;  // gathered by each layout; valid only during and after it
    float min_[2] = {0, 0};
    float preferred_[2] = {0, 0};
    bool dirty_ = true;
};

// Lays the children out in one row (horizontal) or one column (vertical), in hierarchy order, a
// fixed spacing apart; the block sits inside the padding by the child alignment.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing() const { return spacing_; }  // pixels between neighbours
    void SetSpacing(float spacing);             // marks the layout dirty

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1); }

private:
    void CalcAlongAxis(int axis);
    void SetChildrenAlongAxis(int axis);

    float spacing_ = 0;
    bool vertical_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

}  // namespace engine
