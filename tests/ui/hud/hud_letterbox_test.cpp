/*
 * Drives the letterbox bars both through the shared event and by direct calls, then reads back the
 * timer, the fill of the two images and the global cutscene flag. The fixture publishes the event
 * asset before it creates the component and runs one frame before a test starts. Each test then
 * switches the bars, steps time and compares the timer, which runs from 0 for open to 1 for
 * closed.
 */
#include "ui/hud/hud_letterbox.h"

#include <gtest/gtest.h>

#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "foundation/flow/game_time.h"
#include "foundation/flow/game_time_freeze.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_info.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/utility/global_references.h"
#include "progression/application_config_data.h"
#include "story/activities/cutscenes.h"
#include "support/runtime_fixture.h"

namespace {

using Corvo::Common::GameEvents::GameEventData;
using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventManager;

// The bars over the shared letterbox event, with game time running under its freeze tokens.
class HUDLetterboxTest : public veyran::testing::RuntimeTest {
protected:
    void SetUp() override {
        engine::Assets::Create<ApplicationConfigData>("ApplicationConfig");
        globals = engine::Assets::Create<GlobalReferences>("GlobalReferences");
        globals->letterboxEvent = engine::Assets::Create<GameEventData>("Letterbox");
        GameTime::Initialize();
        engine::GameObject* object = engine::GameObject::Create("Letterbox");
        letterbox = object->AddComponent<HUD_Letterbox>();
        top = engine::GameObject::Create("Top")->AddComponent<engine::Image>();
        bottom = engine::GameObject::Create("Bottom")->AddComponent<engine::Image>();
        letterbox->SetBars(top, bottom);
        StepFrames(1);
    }
    void Send(bool enable, bool withFlag = true) {
        // Without the flag the payload stays empty, so the receiver falls back on its own default.
        GameEventInfo payload;
        if (withFlag) payload.PutBool("Enable", enable);
        GameEventManager::Invoke(globals->letterboxEvent.Get(), payload);
    }

    GlobalReferences* globals = nullptr;
    HUD_Letterbox* letterbox = nullptr;
    engine::Image* top = nullptr;
    engine::Image* bottom = nullptr;
};

TEST_F(HUDLetterboxTest, TheEventSetsTheCutsceneFlagAndTheBarsCloseInHalfASecondAndOpenInAQuarter) {
    Send(true);
    EXPECT_TRUE(letterbox->letterboxEnabled());
    EXPECT_TRUE(Cutscenes::inCutscene());
    StepSeconds(0.24f);
    // Closing takes 0.5 s, so 0.24 / 0.5 gives 0.48; the margin covers stepping in whole frames.
    EXPECT_NEAR(letterbox->letterboxTimer(), 0.48f, 0.05f);
    StepSeconds(0.28f);
    // By now 0.52 s have passed, and the timer stops at exactly 1 instead of running past it.
    EXPECT_FLOAT_EQ(letterbox->letterboxTimer(), 1);
    StepFrames(1);
    EXPECT_FLOAT_EQ(top->fillAmount(), 1);  // the bars draw the value before each step
    EXPECT_FLOAT_EQ(bottom->fillAmount(), 1);

    Send(false);
    EXPECT_FALSE(Cutscenes::inCutscene());
    StepSeconds(0.12f);
    // Opening takes 0.25 s, so 1 - 0.12 / 0.25 gives 0.52. The margin is wider because each frame
    // moves the timer twice as far as when closing.
    EXPECT_NEAR(letterbox->letterboxTimer(), 0.52f, 0.09f);
    StepSeconds(0.14f);
    EXPECT_FLOAT_EQ(letterbox->letterboxTimer(), 0);

    Send(true);
    Send(true, false);  // no flag reads as off
    EXPECT_FALSE(letterbox->letterboxEnabled());
    EXPECT_FALSE(Cutscenes::inCutscene());
}

TEST_F(HUDLetterboxTest, TheBarsStandStillWhileGameTimeIsFrozen) {
    letterbox->EnableLetterbox();
    EXPECT_TRUE(Cutscenes::inCutscene());
    StepSeconds(0.2f);
    const float closed = letterbox->letterboxTimer();
    // About 0.4 is expected here; the bars must be part way, or standing still would prove
    // nothing.
    ASSERT_GT(closed, 0.2f);
    {
        // The token lives only in this block, and the bars move again once it has gone out of
        // scope.
        GameTimeFreeze pause("Pause");
        GameTime::AddTimeFreeze(pause);
        StepSeconds(1);
        EXPECT_NEAR(letterbox->letterboxTimer(), closed, 0.05f);  // at most the frame the freeze began
    }
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(letterbox->letterboxTimer(), 1);
    letterbox->DisableLetterbox();
    EXPECT_FALSE(Cutscenes::inCutscene());
}

}  // namespace
