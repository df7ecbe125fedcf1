/*
 * Places child rectangles in a row or column. Rebuild runs the steps: the horizontal input step
 * gathers the children and measures x, the vertical one measures y, then each axis is placed from
 * those measurements. The child list and the preferred sizes are shared between the steps, so
 * their order matters. Sizes are read from the children and written back unchanged; only positions
 * and anchors move.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

float SizeOf(const RectTransform& child, int axis) {
    const RectTransform::Rect box = child.rect();
    return axis == 0 ? box.width : box.height;
}

}  // namespace

void LayoutGroup::SetPadding(const RectOffset& padding) {
    padding_ = padding;
    dirty_ = true;
}

void LayoutGroup::SetChildAlignment(TextAnchor alignment) {
    childAlignment_ = alignment;
    dirty_ = true;
}

void LayoutGroup::Rebuild() {
    // Cleared before the steps, so a mark set while they run survives and leads to another layout.
    dirty_ = false;
    CalculateLayoutInputHorizontal();
    CalculateLayoutInputVertical();
    SetLayoutHorizontal();
    SetLayoutVertical();
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
    rectChildren_.clear();
    for (const Transform* child : transform().children()) {
        GameObject& object = child->gameObject();
        if (!object.activeInHierarchy()) continue;
        if (RectTransform* rect = object.GetComponent<RectTransform>()) rectChildren_.push_back(rect);
    }
}

// Padding is still included here; GetStartOffset takes it off.
Vector2 LayoutGroup::InnerSize() const {
    const RectTransform* own = GetComponent<RectTransform>();
    if (!own) return {0, 0};
    const RectTransform::Rect box = own->rect();
    return {box.width, box.height};
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    // Relies on the enumerators' row-by-row order: MiddleRight is 5, so 5 % 3 = 2 gives share 1
    // along x and 5 / 3 = 1 gives 0.5 along y.
    const int index = static_cast<int>(childAlignment_);
    // Left, centre, right along x; upper, middle, lower along y (counted from the top).
    const float share =
        axis == 0 ? static_cast<float>(index % 3) * 0.5f : static_cast<float>(index / 3) * 0.5f;
    const float before = static_cast<float>(axis == 0 ? padding_.left : padding_.top);
    const float after = static_cast<float>(axis == 0 ? padding_.right : padding_.bottom);
    const float available = InnerSize()[axis] - before - after;
    // With a width of 100, padding of 10 on both sides and 40 needed, centring starts at 10 + (80
    // - 40) * 0.5 = 30. When the children need more than is available the difference is negative,
    // so centred or far-aligned blocks start before the padding.
    return before + (available - requiredSpaceWithoutPadding) * share;
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    Vector2 anchorMin = child.anchorMin(), anchorMax = child.anchorMax();
    Vector2 offsetMin = child.offsetMin(), offsetMax = child.offsetMax();
    if (axis == 0) {
        // Equal anchors make the size depend on the offsets alone, not on the parent's size.
        anchorMin.x = anchorMax.x = 0;
        offsetMin.x = pos;
        offsetMax.x = pos + size;
    } else {
        anchorMin.y = anchorMax.y = 1;  // from the top edge, downwards
        // The rectangle's y grows upwards while pos counts down, hence the signs: pos 10 and size
        // 20 give offsets -10 and -30.
        offsetMax.y = -pos;
        offsetMin.y = -pos - size;
    }
    child.SetAnchorMin(anchorMin);
    child.SetAnchorMax(anchorMax);
    child.SetOffsetMin(offsetMin);
    child.SetOffsetMax(offsetMax);
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, int axis) {
    min_[axis] = min;
    preferred_[axis] = preferred;
}

// ---- Rows and columns ----------------------------------------------------------------------------

void HorizontalOrVerticalLayoutGroup::SetSpacing(float spacing) {
    spacing_ = spacing;
    SetDirty();
}

void HorizontalOrVerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    // Must come first: measuring would otherwise use the children gathered by the previous layout.
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis) {
    const RectOffset& pad = padding();
    const float combinedPadding = static_cast<float>(axis == 0 ? pad.left + pad.right : pad.top + pad.bottom);
    // True for x in a row and for y in a column, the axis along which children follow one another.
    const bool mainAxis = (axis == 1) == vertical_;
    float total = 0;
    for (const RectTransform* child : rectChildren()) {
        const float size = SizeOf(*child, axis);
        // Children add up along the main axis; across it the largest one decides.
        total = mainAxis ? total + size : std::max(total, size);
    }
    // The size is unsigned, so the check keeps an empty list from wrapping around at the
    // subtraction.
    if (mainAxis && rectChildren().size() > 1)
        total += spacing_ * static_cast<float>(rectChildren().size() - 1);
    SetLayoutInputForAxis(total + combinedPadding, total + combinedPadding, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis) {
    const RectOffset& pad = padding();
    const float combinedPadding = static_cast<float>(axis == 0 ? pad.left + pad.right : pad.top + pad.bottom);
    const bool mainAxis = (axis == 1) == vertical_;
    if (!mainAxis) {
        for (RectTransform* child : rectChildren()) {
            const float size = SizeOf(*child, axis);
            // Across the main axis each child is aligned on its own, not as part of a block.
            SetChildAlongAxis(*child, axis, GetStartOffset(axis, size), size);
        }
        return;
    }
    // Uses the total CalcAlongAxis stored for this axis, spacing included, so that step must have
    // run with the same children and padding.
    const float needed = (axis == 0 ? preferredWidth() : preferredHeight()) - combinedPadding;
    float pos = GetStartOffset(axis, needed);
    for (RectTransform* child : rectChildren()) {
        const float size = SizeOf(*child, axis);
        SetChildAlongAxis(*child, axis, pos, size);
        pos += size + spacing_;
    }
}

}  // namespace engine
