/*
 * Checks how the alpha of canvas groups reaches an icon two levels down. The fixture builds Menu >
 * Panel > Icon; the tests put groups on the upper two and read the combined fade through the icon.
 */
#include "engine/ui/canvas_group.h"

#include <gtest/gtest.h>

#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "support/runtime_fixture.h"

namespace {

using engine::CanvasGroup;
using engine::GameObject;

// A menu canvas with a faded panel holding an icon.
class CanvasGroupTest : public veyran::testing::RuntimeTest {
protected:
    GameObject* root = GameObject::Create("Menu");
    GameObject* panel = GameObject::Create("Panel");
    GameObject* iconObject = GameObject::Create("Icon");
    engine::Image* icon = nullptr;

    void SetUp() override {
        root->AddComponent<engine::Canvas>();
        panel->transform().SetParent(&root->transform());
        iconObject->transform().SetParent(&panel->transform());
        icon = iconObject->AddComponent<engine::Image>();
    }
};

TEST_F(CanvasGroupTest, AlphaMultipliesDownTheHierarchy) {
    root->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    panel->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    icon->SetColor({1, 1, 1, 0.8f});

    // The two groups give 0.5 x 0.5 = 0.25; the image then multiplies in its own colour's alpha,
    // 0.25 x 0.8 = 0.2.
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(*iconObject), 0.25f);
    EXPECT_FLOAT_EQ(icon->effectiveAlpha(), 0.2f);
    EXPECT_EQ(icon->canvas(), root->GetComponent<engine::Canvas>());
}

TEST_F(CanvasGroupTest, AGroupThatIgnoresItsParentsStopsTheirFade) {
    // A root alpha of 0 would turn any product into 0, so reading 0.75 below shows that the root
    // was left out.
    root->AddComponent<CanvasGroup>()->SetAlpha(0);
    auto* popup = panel->AddComponent<CanvasGroup>();
    popup->SetAlpha(0.75f);
    popup->SetIgnoreParentGroups(true);

    EXPECT_FLOAT_EQ(icon->effectiveAlpha(), 0.75f);
}

TEST_F(CanvasGroupTest, DisabledGroupsDoNotFade) {
    auto* group = panel->AddComponent<CanvasGroup>();
    group->SetAlpha(0.1f);
    group->SetEnabled(false);

    EXPECT_FLOAT_EQ(icon->effectiveAlpha(), 1);
}

TEST_F(CanvasGroupTest, AlphaAndFillStayInsideTheirRange) {
    auto* group = panel->AddComponent<CanvasGroup>();
    // Values past an end are clamped to 0..1 and not refused: 3 becomes 1, and -1 then becomes 0
    // instead of leaving the 1.
    group->SetAlpha(3);
    EXPECT_EQ(group->alpha(), 1);
    group->SetAlpha(-1);
    EXPECT_EQ(group->alpha(), 0);

    icon->SetFillAmount(1.5f);
    EXPECT_EQ(icon->fillAmount(), 1);
    icon->SetFillAmount(-0.5f);
    EXPECT_EQ(icon->fillAmount(), 0);
}

}  // namespace
