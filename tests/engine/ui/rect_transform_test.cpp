/*
 * Checks how anchors, size delta and anchored position together give a rectangle, on a chain of
 * canvas, panel and badge. Rectangles are relative to the parent's lower-left corner, while screen
 * centres add up the whole chain. The tests change one property at a time and check that the
 * others hold still.
 */
#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

#include "engine/render/screen.h"
#include "engine/scene/game_object.h"
#include "support/runtime_fixture.h"

namespace {

using engine::GameObject;
using engine::RectTransform;

// A panel stretched over the right half of a 400 x 200 canvas rectangle, and a 40 x 20 badge pinned
// to the panel's centre.
class RectTransformTest : public veyran::testing::RuntimeTest {
protected:
    GameObject* canvas = GameObject::Create("Canvas");
    GameObject* panel = GameObject::Create("Panel");
    GameObject* badge = GameObject::Create("Badge");
    // These initialisers use the objects above, and members are initialised in declaration order,
    // so the two groups must not be swapped.
    RectTransform* canvasRect = canvas->AddComponent<RectTransform>();
    RectTransform* panelRect = panel->AddComponent<RectTransform>();
    RectTransform* badgeRect = badge->AddComponent<RectTransform>();

    void SetUp() override {
        panel->transform().SetParent(&canvas->transform(), false);
        badge->transform().SetParent(&panel->transform(), false);
        canvasRect->SetAnchorMin({0, 0});
        canvasRect->SetAnchorMax({0, 0});
        canvasRect->SetSizeDelta({400, 200});
        // The position is that of the box's centre: half of 400 x 200 away from the corner puts
        // the box's own corner at (0, 0).
        canvasRect->SetAnchoredPosition({200, 100});
        // The anchors run from half the parent's width to all of it, over its full height; with no
        // size delta set, the box is exactly that span.
        panelRect->SetAnchorMin({0.5f, 0});
        panelRect->SetAnchorMax({1, 1});
        badgeRect->SetAnchorMin({0.5f, 0.5f});
        badgeRect->SetAnchorMax({0.5f, 0.5f});
        badgeRect->SetSizeDelta({40, 20});
    }
};

TEST_F(RectTransformTest, AnchorsSpanTheParentAndTheSizeDeltaAddsToTheSpan) {
    const RectTransform::Rect root = canvasRect->rect();
    EXPECT_FLOAT_EQ(root.x, 0);
    EXPECT_FLOAT_EQ(root.width, 400);
    const RectTransform::Rect half = panelRect->rect();
    EXPECT_FLOAT_EQ(half.x, 200);
    EXPECT_FLOAT_EQ(half.width, 200);
    EXPECT_FLOAT_EQ(half.height, 200);

    panelRect->SetSizeDelta({-20, -10});  // an inset of 10 and 5 on each side
    // The size delta is spread around the centre, which stays put: 200 - 20 = 180 wide, starting
    // at 200 + 10 = 210.
    EXPECT_FLOAT_EQ(panelRect->rect().x, 210);
    EXPECT_FLOAT_EQ(panelRect->rect().width, 180);
    EXPECT_FLOAT_EQ(panelRect->rect().y, 5);
    EXPECT_EQ(panelRect->anchoredPosition(), engine::Vector2(0, 0));

    const RectTransform::Rect pinned = badgeRect->rect();
    // The panel is now 180 x 190, so its centre is at (90, 95); half the badge's size comes off
    // that.
    EXPECT_FLOAT_EQ(pinned.x, 90 - 20);
    EXPECT_FLOAT_EQ(pinned.y, 95 - 10);
    EXPECT_EQ(badgeRect->sizeDelta(), engine::Vector2(40, 20));
}

TEST_F(RectTransformTest, MovingKeepsTheSizeAndResizingKeepsTheCentre) {
    badgeRect->SetAnchoredPosition({15, -5});
    EXPECT_EQ(badgeRect->anchoredPosition(), engine::Vector2(15, -5));
    EXPECT_EQ(badgeRect->sizeDelta(), engine::Vector2(40, 20));

    badgeRect->SetSizeDelta({60, 10});
    EXPECT_EQ(badgeRect->anchoredPosition(), engine::Vector2(15, -5));
    EXPECT_FLOAT_EQ(badgeRect->rect().width, 60);

    badgeRect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 30);
    EXPECT_FLOAT_EQ(badgeRect->rect().height, 30);
    EXPECT_EQ(badgeRect->anchoredPosition(), engine::Vector2(15, -5));

    badgeRect->SetAnchoredPosition({0, 0});  // and back
    // The panel is 200 wide here, which puts its centre at 100. Half of the width 60 set earlier
    // comes off, so the vertical resize left the width alone.
    EXPECT_FLOAT_EQ(badgeRect->rect().x, 100 - 30);
}

TEST_F(RectTransformTest, ScreenCentreAddsEveryRectangleAboveAndMovingThereKeepsTheSize) {
    canvasRect->SetAnchoredPosition({250, 120});  // the canvas box now starts at (50, 20)
    // The badge's centre is 200 + 100 = 300 across the canvas and 100 up, to which the start of
    // the canvas box is added.
    EXPECT_EQ(badgeRect->screenCenter(), engine::Vector2(50 + 300, 20 + 100));

    // A cursor hung elsewhere, inset into the canvas, lands on the badge.
    GameObject* cursor = GameObject::Create("Cursor");
    cursor->transform().SetParent(&canvas->transform(), false);
    auto* cursorRect = cursor->AddComponent<RectTransform>();
    // The cursor hangs from the canvas's top-left corner and the badge from the panel's centre, so
    // their anchored positions are not comparable; the screen centre is the measure they share.
    cursorRect->SetAnchorMin({0, 1});
    cursorRect->SetAnchorMax({0, 1});
    cursorRect->SetSizeDelta({8, 8});
    cursorRect->SetScreenCenter(badgeRect->screenCenter());
    EXPECT_EQ(cursorRect->screenCenter(), badgeRect->screenCenter());
    EXPECT_EQ(cursorRect->sizeDelta(), engine::Vector2(8, 8));

    badgeRect->SetAnchoredPosition({-30, 10});  // and again, after the target moved
    // The cursor has already been moved once, so this also shows that the call sets a place and
    // does not add to the last one.
    cursorRect->SetScreenCenter(badgeRect->screenCenter());
    EXPECT_EQ(cursorRect->screenCenter(), engine::Vector2(50 + 300 - 30, 20 + 100 + 10));
}

}  // namespace
