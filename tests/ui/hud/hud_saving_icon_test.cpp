/*
 * Checks the timing of the save indicator by raising the save event and reading the icon's alpha
 * and whether its animator runs. A save brings the icon to full alpha within 0.1 s; it starts to
 * fade at 2.5 s, is invisible at 3 s and stops animating at 4.5 s. These times run in real time,
 * and a new save starts them over.
 */
#include "ui/hud/hud_saving_icon.h"

#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "progression/saving/saving.h"
#include "support/runtime_fixture.h"

namespace {

// The indicator over the save broadcasts, its icon animated.
class HUDSavingIconTest : public veyran::testing::RuntimeTest {
protected:
    void SetUp() override {
        engine::GameObject* object = engine::GameObject::Create("Saving Icon");
        savingIcon = object->AddComponent<HUD_SavingIcon>();
        engine::GameObject* iconObject = engine::GameObject::Create("Icon");
        icon = iconObject->AddComponent<engine::Image>();
        animation = iconObject->AddComponent<engine::Animator>();
        savingIcon->SetIcon(icon);
        // One frame lets the indicator start, which takes the icon to alpha 0 and switches its
        // animator off before the first save.
        StepFrames(1);
    }

    HUD_SavingIcon* savingIcon = nullptr;
    engine::Image* icon = nullptr;
    engine::Animator* animation = nullptr;
};

TEST_F(HUDSavingIconTest, ShowsForEverySaveInRealTimeAndGoesIdleAfterItsFadeOut) {
    EXPECT_EQ(icon->color(), engine::Color(1, 1, 1, 0));
    EXPECT_FALSE(animation->enabled());  // idle: nothing was saved

    engine::Time::SetTimeScale(0);  // a save from the pause menu still shows
    Saving::saveEvent().Invoke("saving.slot1.coins");
    StepSeconds(0.1f);
    EXPECT_FLOAT_EQ(icon->color().a, 1);
    EXPECT_TRUE(animation->enabled());
    // The steps add up from the save: 0.1 + 2.3 = 2.4 s is still full, 2.7 s is fading, 3.2 s is
    // invisible and 4.8 s is past the animator's stop at 4.5 s.
    StepSeconds(2.3f);
    EXPECT_FLOAT_EQ(icon->color().a, 1);  // 2.5 s shown
    StepSeconds(0.3f);
    EXPECT_LT(icon->color().a, 1);
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(icon->color().a, 0);  // 0.5 s fade out
    EXPECT_TRUE(animation->enabled());
    StepSeconds(1.6f);
    EXPECT_FALSE(animation->enabled());  // stopped 2 s after the fade out began
}

TEST_F(HUDSavingIconTest, ASaveDuringTheFadeOutBringsItBackWithinATenthAndKeepsItTheFullTime) {
    Saving::saveEvent().Invoke("");
    StepSeconds(2.7f);
    const float fading = icon->color().a;
    ASSERT_GT(fading, 0);
    ASSERT_LT(fading, 1);
    // Arrives at 2.7 s, in the middle of the fade. Counted from here, the icon is full at 0.1 s
    // and at 2.4 s and gone at 3.1 s, so it gets the whole 2.5 s again and not what was left of
    // the first.
    Saving::saveEvent().Invoke("saving.slot1.inventory");
    StepSeconds(0.1f);
    EXPECT_FLOAT_EQ(icon->color().a, 1);
    StepSeconds(2.3f);
    EXPECT_FLOAT_EQ(icon->color().a, 1);
    StepSeconds(0.7f);
    EXPECT_FLOAT_EQ(icon->color().a, 0);
    // Long after the last save the time left rests at kIdleAt instead of counting down further.
    StepSeconds(20);
    EXPECT_FLOAT_EQ(savingIcon->iconTimeLeft(), HUD_SavingIcon::kIdleAt);
}

}  // namespace
