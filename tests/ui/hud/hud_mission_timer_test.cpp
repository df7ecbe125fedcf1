/*
 * Checks how remaining seconds are turned into text and how the label follows a countdown that
 * announces itself through a shared event. The format cases call a static function and need no
 * runtime. The other tests activate, end or destroy a timer, step frames and read whether the
 * label object is shown and what it says.
 */
#include "ui/hud/hud_mission_timer.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text_label.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_info.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/utility/global_references.h"
#include "story/missions/mission_timer.h"
#include "support/printers.h"
#include "support/runtime_fixture.h"
#include "ui/hud/hud.h"

namespace {

using Corvo::Common::GameEvents::GameEventData;
using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventManager;
using veyran::testing::CaseName;

struct FormatCase {
    const char* name;
    float seconds;
    const char* shown;
};

// A plain parameterised test is enough here, since the result depends on the number of seconds
// alone.
class HUDMissionTimerFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(HUDMissionTimerFormatTest, ShowsWholeSecondsAsMinutesAndTwoDigitSeconds) {
    EXPECT_EQ(HUD_MissionTimer::FormatTime(GetParam().seconds), GetParam().shown);
}

// The seconds are rounded before they are split into minutes, or 59.5 would read 0:60. Halves go
// to the even neighbour: 59.5 and 60.5 both become 60, while 61.5 becomes 62.
INSTANTIATE_TEST_SUITE_P(
    Cases, HUDMissionTimerFormatTest,
    ::testing::Values(FormatCase{"Zero", 0, "0:00"}, FormatCase{"UnderASecond", 0.4f, "0:00"},
                      FormatCase{"HalfUpToEven", 59.5f, "1:00"}, FormatCase{"HalfDownToEven", 60.5f, "1:00"},
                      FormatCase{"HalfUpAgain", 61.5f, "1:02"}, FormatCase{"TenMinutes", 605, "10:05"}),
    CaseName());

// The label of a HUD over the shared timer event, with a timer on its own object.
class HUDMissionTimerTest : public veyran::testing::RuntimeTest {
protected:
    void SetUp() override {
        globals = engine::Assets::Create<GlobalReferences>("GlobalReferences");
        globals->timerEvent = engine::Assets::Create<GameEventData>("Timer");
        engine::GameObject* root = engine::GameObject::Create("HUD");
        root->AddComponent<engine::RectTransform>();
        root->AddComponent<HUD>();
        engine::GameObject* widget = engine::GameObject::Create("Timer Label");
        widget->transform().SetParent(&root->transform(), false);
        label = widget->AddComponent<HUD_MissionTimer>();
        // The text sits on a child object, so hiding it leaves the component's own object active
        // and able to show it again.
        shown = engine::GameObject::Create("Label");
        shown->transform().SetParent(&widget->transform(), false);
        text = shown->AddComponent<engine::RichTextLabel>();
        label->SetParentObject(shown);
        label->SetTimerText(text);
        // The timer is handed no event, while the label gets the very asset the globals hold; that
        // shared asset is how the two meet.
        label->SetMissionTimerEvent(globals->timerEvent.Get());
        // The countdown has an object of its own, so a test can destroy it and keep the label.
        timerObject = engine::GameObject::Create("Countdown");
        timer = timerObject->AddComponent<Mission_Timer>();
        timer->SetTime(90);
        StepFrames(1);
    }

    GlobalReferences* globals = nullptr;
    HUD_MissionTimer* label = nullptr;
    engine::GameObject* shown = nullptr;
    engine::RichTextLabel* text = nullptr;
    engine::GameObject* timerObject = nullptr;
    Mission_Timer* timer = nullptr;
};

TEST_F(HUDMissionTimerTest, FollowsTheAnnouncedTimerUntilItEnds) {
    EXPECT_FALSE(shown->activeSelf());
    timer->ActivateTimer();
    StepFrames(1);
    EXPECT_TRUE(shown->activeSelf());
    EXPECT_EQ(label->missionTimer(), timer);
    EXPECT_EQ(text->text(), "1:30");

    StepSeconds(31);
    // 90 - 31 leaves 59 s; the extra frame since the start is lost in the rounding.
    EXPECT_EQ(text->text(), "0:59");

    timer->EndTimer();
    StepFrames(1);
    EXPECT_FALSE(shown->activeSelf());
    EXPECT_EQ(text->text(), "");

    timer->ActivateTimer();  // the second time round
    StepFrames(1);
    EXPECT_TRUE(shown->activeSelf());
    // A second activation counts from the full 90 s again and not from the 59 s that were left.
    EXPECT_EQ(text->text(), "1:30");
}

TEST_F(HUDMissionTimerTest, ClearsWhenTheTimerIsDestroyedAndIgnoresAnAnnouncementWithoutOne) {
    timer->ActivateTimer();
    StepFrames(1);
    ASSERT_TRUE(shown->activeSelf());
    engine::Destroy(timerObject);
    StepFrames(3);  // gone at the end of the first; noticed in the second; hidden in the third
    EXPECT_FALSE(shown->activeSelf());
    EXPECT_EQ(text->text(), "");

    // Capturing starts only now, so the error found below comes from the bad announcement and not
    // from the destroyed timer.
    engine::LogCapture log;
    GameEventInfo payload;
    payload.PutBool("Enable", true);
    // The payload is well formed and switches the label on, but its object has no timer component,
    // so the label must log an error and stay hidden.
    payload.PutObject("TimerObject", engine::GameObject::Create("Not a timer"));
    GameEventManager::Invoke(globals->timerEvent.Get(), payload);
    StepFrames(1);
    EXPECT_FALSE(shown->activeSelf());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no Mission_Timer"));
}

}  // namespace
