/*
 * Checks which canvas an object resolves to as canvases are added above it, and how a canvas
 * treats a bad scale factor.
 */
#include "engine/ui/canvas.h"

#include <gtest/gtest.h>

#include "engine/scene/game_object.h"
#include "support/runtime_fixture.h"

namespace {

using engine::Canvas;
using engine::GameObject;

class CanvasTest : public veyran::testing::RuntimeTest {};

TEST_F(CanvasTest, AnElementBelongsToTheNearestCanvasAboveIt) {
    GameObject* hud = GameObject::Create("HUD");
    GameObject* popup = GameObject::Create("Popup");
    GameObject* text = GameObject::Create("Text");
    popup->transform().SetParent(&hud->transform());
    text->transform().SetParent(&popup->transform());
    Canvas* outer = hud->AddComponent<Canvas>();

    EXPECT_EQ(Canvas::Of(*text), outer);
    // This canvas sits between the text and the outer one, so the same lookup must now give a new
    // answer though the text itself was not touched.
    Canvas* inner = popup->AddComponent<Canvas>();
    EXPECT_EQ(Canvas::Of(*text), inner);
    EXPECT_EQ(Canvas::Of(*GameObject::Create("Loose")), nullptr);
}

TEST_F(CanvasTest, AScaleFactorThatIsNotPositiveIsRefused) {
    Canvas* canvas = GameObject::Create("HUD")->AddComponent<Canvas>();
    canvas->SetScaleFactor(2);
    // Zero is refused, not clamped: the earlier 2 stays, and the logged error names the object.
    canvas->SetScaleFactor(0);

    EXPECT_EQ(canvas->scaleFactor(), 2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Canvas \"HUD\": scale factor 0.000000 refused"));
}

}  // namespace
