/*
 * Checks the coin counter's motion and digits against elapsed game time. Coins::AddCoins() raises
 * the collect event and restarts a three-second display, during which the box and the save icon
 * sit at the shown end of their ranges; afterwards both slide back. The tests step time by hand
 * and read the box height through Slide(), where 0 is hidden and 1 is fully shown. A removal
 * changes the purse without touching the display.
 */
#include "ui/hud/hud_coins.h"

#include <gtest/gtest.h>

#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text_label.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_info.h"
#include "foundation/gameevents/game_event_manager.h"
#include "progression/economy/coins.h"
#include "support/runtime_fixture.h"
#include "ui/hud/hud.h"

namespace {

using Corvo::Common::GameEvents::GameEventData;
using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventManager;
using Corvo::Common::GameEvents::GameEventTrigger;

// A HUD with the counter, its box sliding from height -100 (hidden) to 20 (shown) and the save
// icon from -60 to 40, on a straight curve, so that a height reads as the slide amount.
class HUDCoinsTest : public veyran::testing::RuntimeTest {
protected:
    void SetUp() override {
        engine::GameObject* root = engine::GameObject::Create("HUD");
        root->AddComponent<engine::RectTransform>();
        root->AddComponent<HUD>();
        engine::GameObject* widget = engine::GameObject::Create("Coins");
        widget->transform().SetParent(&root->transform(), false);
        counter = widget->AddComponent<HUD_Coins>();
        engine::GameObject* boxObject = engine::GameObject::Create("Box");
        boxObject->transform().SetParent(&widget->transform(), false);
        box = boxObject->AddComponent<engine::RectTransform>();
        // The x of 15 is deliberately not zero, so that a slide which overwrote the whole position
        // would show up in the check on x.
        box->SetAnchoredPosition({15, -100});
        text = boxObject->AddComponent<engine::RichTextLabel>();
        engine::GameObject* iconObject = engine::GameObject::Create("Saving");
        iconObject->transform().SetParent(&widget->transform(), false);
        icon = iconObject->AddComponent<engine::RectTransform>();

        collected = engine::Assets::Create<GameEventData>("CoinCollected");
        // Counts how often the event given to the counter below is raised, which is how the tests
        // see one collect per gain.
        GameEventManager::AddListener(collected, [this](const GameEventInfo&) { ++collects; });
        counter->SetCoinText(text);
        counter->SetCoinBox(box);
        counter->SetSaveIcon(icon);
        counter->SetMotionCurve(engine::AnimationCurve({{0, 0, 1, 1}, {1, 1, 1, 1}}));
        counter->SetMotionRange({-100, 20});
        counter->SetSaveIconRange({-60, 40});
        counter->SetCollectEvents({GameEventTrigger(collected)});
        StepFrames(1);
    }

    // Maps the box height back to the slide amount over the range of 120 units: -100 gives 0, -40
    // gives 0.5 and 20 gives 1.
    float Slide() const { return (box->anchoredPosition().y + 100) / 120; }

    HUD_Coins* counter = nullptr;
    engine::RectTransform* box = nullptr;
    engine::RectTransform* icon = nullptr;
    engine::RichTextLabel* text = nullptr;
    GameEventData* collected = nullptr;
    int collects = 0;
};

TEST_F(HUDCoinsTest, AGainShowsThePurseForThreeSecondsThenSlidesOutInAThird) {
    EXPECT_FLOAT_EQ(Slide(), 0);
    Coins::AddCoins(12);
    EXPECT_EQ(collects, 1);

    // Long enough for the slide in to finish, so the box must be exactly at its end.
    StepSeconds(0.4f);
    EXPECT_FLOAT_EQ(Slide(), 1);
    EXPECT_EQ(text->text(), "12");
    EXPECT_FLOAT_EQ(box->anchoredPosition().x, 15) << "only the height moves";
    EXPECT_FLOAT_EQ(icon->anchoredPosition().y, 40);

    StepSeconds(2.5f);  // 2.9 s after the gain
    EXPECT_FLOAT_EQ(Slide(), 1);
    // Now 3.1 s after the gain: the three seconds are over and the slide out, a third of a second
    // long, is under way, so the box is strictly between its ends.
    StepSeconds(0.2f);
    EXPECT_LT(Slide(), 1);
    EXPECT_GT(Slide(), 0);
    // 3.4 s after the gain, just past the 3.33 s at which the slide out ends.
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(Slide(), 0);
    EXPECT_FLOAT_EQ(icon->anchoredPosition().y, -60);
}

TEST_F(HUDCoinsTest, ASecondGainRestartsTheThreeSecondsAndRefreshesTheDigits) {
    Coins::AddCoins(5);
    StepSeconds(2);
    Coins::AddCoins(100);
    StepFrames(1);
    EXPECT_EQ(text->text(), "105");
    // Only about 2.5 s have passed since the second gain. Had the first gain's timer kept running,
    // the box would have been out at about 3.33 s and Slide() would read 0 here.
    StepSeconds(2.5f);  // 4.5 s after the first gain
    EXPECT_FLOAT_EQ(Slide(), 1);
    EXPECT_EQ(collects, 2);
}

TEST_F(HUDCoinsTest, ARemovalAloneNeverShowsIt) {
    Coins::AddCoins(30);
    // Waits out the whole display, so that anything seen after the removal could only come from
    // the removal.
    StepSeconds(4);
    ASSERT_FLOAT_EQ(Slide(), 0);
    Coins::RemoveCoins(10);
    StepSeconds(1);
    EXPECT_FLOAT_EQ(Slide(), 0);
    // The purse holds 20 by now, but the text is still the 30 written at the gain.
    EXPECT_EQ(text->text(), "30") << "the digits wait for the next gain";
}

TEST_F(HUDCoinsTest, TheCounterHoldsStillWhileGameTimeIsFrozen) {
    Coins::AddCoins(1);
    // Stops in the middle of the slide in, where a counter that went on moving would change the
    // height.
    StepSeconds(0.1f);
    const float partway = Slide();
    engine::Time::SetTimeScale(0);
    // Five seconds would cover the whole display and the slide out, so neither the height nor the
    // time since the gain may follow unscaled time.
    StepSeconds(5);
    EXPECT_FLOAT_EQ(Slide(), partway);
    EXPECT_FLOAT_EQ(counter->timeSinceCoinsAdded(), 0.1f);
}

}  // namespace
