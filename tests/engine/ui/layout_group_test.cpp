/*
 * Lays out children of a 200 x 100 panel in rows and columns and checks the boxes they end up
 * with. The fixture builds the panel and its children, a test adds a layout group, and the layout
 * then runs either in a frame step, if the group is dirty, or at once through Rebuild. Place
 * converts each resulting rectangle into the top-down form in which the expectations are written.
 */
#include "engine/ui/layout_group.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/ui/rect_transform.h"
#include "support/printers.h"
#include "support/runtime_fixture.h"

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::TextAnchor;
using veyran::testing::PrintTo;

// The box of a placed child in its parent: left edge from the parent's left, top edge from the
// parent's top, both in pixels.
struct Placed {
    float left, top, width, height;
};

class LayoutGroupTest : public veyran::testing::RuntimeTest {
protected:
    // A 200 x 100 panel at the screen's lower-left corner.
    GameObject* panel = GameObject::Create("Panel");
    // Members are initialised in the order they are declared, so the panel must stay declared
    // above this line.
    RectTransform* panelRect = panel->AddComponent<RectTransform>();

    void SetUp() override {
        // With both anchors on one corner nothing stretches, and the two offsets are simply the
        // corners of the box.
        panelRect->SetAnchorMin({0, 0});
        panelRect->SetAnchorMax({0, 0});
        panelRect->SetOffsetMin({0, 0});
        panelRect->SetOffsetMax({200, 100});
    }

    RectTransform* AddChild(const std::string& name, engine::Vector2 size) {
        GameObject* child = GameObject::Create(name);
        child->transform().SetParent(&panel->transform(), false);
        auto* rect = child->AddComponent<RectTransform>();
        // Both anchors on one point again, so the size delta is the child's whole size and does
        // not depend on the panel's.
        rect->SetAnchorMin({0.5f, 0.5f});
        rect->SetAnchorMax({0.5f, 0.5f});
        rect->SetSizeDelta(size);
        return rect;
    }

    static Placed Place(const RectTransform& child) {
        const RectTransform::Rect box = child.rect();
        // Rectangles measure y upwards from the parent's bottom edge, so the gap at the top is the
        // panel's height of 100 less the box's upper edge: a box 20 high at y = 76 has its top at
        // 4.
        return {box.x, 100 - (box.y + box.height), box.width, box.height};
    }
};

// A macro, so that a failure is reported at the calling line with the child's own expression; the
// do-while makes it a single statement.
#define EXPECT_PLACED(child, l, t, w, h)        \
    do {                                        \
        const Placed p = Place(*(child));       \
        EXPECT_FLOAT_EQ(p.left, l) << #child;   \
        EXPECT_FLOAT_EQ(p.top, t) << #child;    \
        EXPECT_FLOAT_EQ(p.width, w) << #child;  \
        EXPECT_FLOAT_EQ(p.height, h) << #child; \
    } while (false)

TEST_F(LayoutGroupTest, ARowPlacesActiveChildrenInOrderInsideThePadding) {
    auto* row = panel->AddComponent<engine::HorizontalLayoutGroup>();
    row->SetPadding({.left = 10, .right = 5, .top = 4, .bottom = 0});
    row->SetSpacing(6);
    RectTransform* a = AddChild("A", {30, 20});
    RectTransform* hidden = AddChild("Hidden", {50, 50});
    RectTransform* b = AddChild("B", {40, 10});
    hidden->gameObject().SetActive(false);
    StepFrames(1);

    // A starts at the padding. B follows at 10 + 30 + 6 = 46, as the hidden child takes up neither
    // width nor spacing.
    EXPECT_PLACED(a, 10, 4, 30, 20);
    EXPECT_PLACED(b, 46, 4, 40, 10);
    EXPECT_EQ(row->rectChildren().size(), 2u);
    // Along the row the widths, the one gap and both paddings add up; across it only the tallest
    // child counts.
    EXPECT_FLOAT_EQ(row->preferredWidth(), 10 + 30 + 6 + 40 + 5);
    EXPECT_FLOAT_EQ(row->preferredHeight(), 4 + 20 + 0);
    EXPECT_FALSE(row->dirty());

    // Showing a child counts only once the layout is marked again.
    hidden->gameObject().SetActive(true);
    StepFrames(1);
    EXPECT_PLACED(b, 46, 4, 40, 10);
    row->SetDirty();
    StepFrames(1);
    // The shown child takes its place between A and B, in the order they were added, and pushes B
    // on by 50 + 6 to 102.
    EXPECT_PLACED(hidden, 46, 4, 50, 50);
    EXPECT_PLACED(b, 102, 4, 40, 10);
}

struct AlignmentCase {
    std::string name;
    TextAnchor alignment;
    float firstLeft, firstTop, secondTop;
};

class ColumnAlignment : public LayoutGroupTest, public ::testing::WithParamInterface<AlignmentCase> {};

// Two children of a column, 20 and 30 pixels high with 10 between them, in the 100 pixel panel: 40
// pixels are left over along y; the wider child (80) leaves 120 pixels along x, the narrower 150.
TEST_P(ColumnAlignment, TheBlockSitsWhereTheAlignmentSays) {
    const AlignmentCase& c = GetParam();
    auto* column = panel->AddComponent<engine::VerticalLayoutGroup>();
    column->SetSpacing(10);
    column->SetChildAlignment(c.alignment);
    RectTransform* first = AddChild("First", {80, 20});
    RectTransform* second = AddChild("Second", {50, 30});
    column->Rebuild();

    // Centred alignment halves the leftover space: 120 / 2 = 60 and 40 / 2 = 20, with the second
    // child at 20 + 20 + 10 = 50. Lower right uses all of it: 120, 40 and 70.
    EXPECT_PLACED(first, c.firstLeft, c.firstTop, 80, 20);
    EXPECT_FLOAT_EQ(Place(*second).top, c.secondTop);
}

INSTANTIATE_TEST_SUITE_P(LayoutGroup, ColumnAlignment,
                         ::testing::Values(AlignmentCase{"UpperLeft", TextAnchor::UpperLeft, 0, 0, 30},
                                           AlignmentCase{"MiddleCenter", TextAnchor::MiddleCenter, 60, 20,
                                                         50},
                                           AlignmentCase{"LowerRight", TextAnchor::LowerRight, 120, 40, 70}),
                         veyran::testing::CaseName());

}  // namespace
