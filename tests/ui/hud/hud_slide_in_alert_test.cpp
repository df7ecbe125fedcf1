/*
 * Checks the alert box that slides in from the side for each request on the shared slide-in event.
 * Requests wait in a queue; the alert takes one, fills in title, body and icon, waits hidden,
 * slides in, holds, slides out and waits hidden again before the next may begin. All of this runs
 * on game time, so a time scale of 0 stops it. Tests follow it through the slider's x, the queue's
 * size and the count of alerts started.
 */
#include "ui/hud/hud_slide_in_alert.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text_label.h"
#include "foundation/gameevents/custom_values.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/localisation/lingva_data.h"
#include "foundation/utility/global_references.h"
#include "player/actor/actor.h"
#include "support/runtime_fixture.h"
#include "ui/hud/hud.h"

namespace {

using Corvo::Common::GameEvents::GameEventData;
using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventManager;
using Corvo::Lingva::LingvaData;
using Corvo::Lingva::LingvaLanguage;
using Corvo::Lingva::LingvaLine;

constexpr float kHidden = -300;
constexpr float kShown = 20;
// In order: wait hidden, slide in, hold, slide out, wait hidden, 6.5 s in total. The slide in thus
// runs from 0.25 s to 1.25 s and the slide out from 5.25 s to 6.25 s.
constexpr float kWhole = 0.25f + 1 + 4 + 1 + 0.25f;  // one alert with the default slide length

// A player's HUD with the alert box (hidden at x -300, shown at 20, linear slide), requests raised
// through the shared slide-in event.
class HUDSlideInAlertTest : public veyran::testing::RuntimeTest {
protected:
    void SetUp() override {
        auto* globals = engine::Assets::Create<GlobalReferences>("GlobalReferences");
        // The event is set up before the HUD exists, and Raise later finds it through the
        // GlobalReferences instance.
        globals->slideInPopupEvent = engine::Assets::Create<GameEventData>("SlideInPopup");
        engine::GameObject* root = engine::GameObject::Create("HUD");
        root->AddComponent<engine::RectTransform>();
        HUD* hud = root->AddComponent<HUD>();
        engine::GameObject* widget = Child(root, "Alerts");
        alert = widget->AddComponent<HUD_SlideInAlert>();
        engine::GameObject* box = Child(widget, "Box");
        slider = box->AddComponent<engine::RectTransform>();
        // An x of 55 is neither the hidden nor the shown position, so finding the box at -300
        // proves that the alert moved it there. The y of -80 has to survive every slide.
        slider->SetAnchoredPosition({55, -80});
        title = Child(box, "Title")->AddComponent<engine::RichTextLabel>();
        body = Child(box, "Body")->AddComponent<engine::RichTextLabel>();
        icon = Child(box, "Icon")->AddComponent<engine::Image>();
        alert->SetSlider(slider);
        alert->SetTitleText(title);
        alert->SetBodyText(body);
        alert->SetIcon(icon);
        alert->SetPositionRange({kHidden, kShown});
        hud->SetCurrentActor(engine::GameObject::Create("Jory")->AddComponent<Actor>());
        StepFrames(1);
    }

    static engine::GameObject* Child(engine::GameObject* parent, const char* name) {
        engine::GameObject* child = engine::GameObject::Create(name);
        child->transform().SetParent(&parent->transform(), false);
        return child;
    }
    // A text asset with an English line only; the line doubles as the asset's name.
    static LingvaData* Text(const std::string& line) {
        return engine::Assets::Create<LingvaData>(line,
                                                  std::vector<LingvaLine>{{LingvaLanguage::English, line}});
    }
    static void Raise(const GameEventInfo& payload) {
        GameEventManager::Invoke(GlobalReferences::instance()->slideInPopupEvent.Get(), payload);
    }
    // A request with nothing but a title. Tests add further keys to the payload as they need them.
    static GameEventInfo Titled(const std::string& line) {
        GameEventInfo payload;
        payload.PutObject("TitleLingva", Text(line));
        return payload;
    }
    // Steps single frames until the next alert begins; the game time it began at.
    float StepToNextAlert(float limit = 10) {
        const int started = alert->alertsStarted();
        for (float waited = 0; waited < limit; waited += kFrame) {
            StepFrames(1);
            if (alert->alertsStarted() != started) return engine::Time::time();
        }
        return -1;
    }

    HUD_SlideInAlert* alert = nullptr;
    engine::RectTransform* slider = nullptr;
    engine::RichTextLabel* title = nullptr;
    engine::RichTextLabel* body = nullptr;
    engine::Image* icon = nullptr;
};

TEST_F(HUDSlideInAlertTest, StartsHiddenAndSlidesInHoldsAndSlidesOut) {
    EXPECT_EQ(slider->anchoredPosition().x, kHidden);
    EXPECT_EQ(slider->anchoredPosition().y, -80);  // only x moves

    GameEventInfo payload = Titled("Treasure found");
    payload.PutObject("BodyLingva", Text("A map of the old mine"));
    payload.PutObject("Icon", engine::Assets::Create<engine::Sprite>("Icon.Map"));
    Raise(payload);
    StepFrames(1);
    EXPECT_EQ(title->text(), "Treasure found");
    EXPECT_EQ(body->text(), "A map of the old mine");
    EXPECT_EQ(icon->sprite()->name(), "Icon.Map");
    ASSERT_NE(alert->currentAlert(), nullptr);

    // Counted from the frame in which the alert begins, the checks fall at 0.2, 0.75, 1.35, 5.15,
    // 5.95, 6.5 and 6.7 s. At 0.75 s the slide is half done, so x is near (-300 + 20) / 2 = -140;
    // the tolerance of 15 is about two frames of movement.
    StepSeconds(0.2f);
    EXPECT_EQ(alert->sliderX(), kHidden);  // the first quarter second waits hidden
    StepSeconds(0.55f);                    // half way through the slide in
    EXPECT_NEAR(alert->sliderX(), (kHidden + kShown) / 2, 15);
    StepSeconds(0.6f);
    EXPECT_EQ(alert->sliderX(), kShown);
    StepSeconds(3.8f);
    EXPECT_EQ(alert->sliderX(), kShown);  // held 4 s
    EXPECT_EQ(slider->anchoredPosition().y, -80);
    StepSeconds(0.8f);
    EXPECT_LT(alert->sliderX(), kShown);
    EXPECT_GT(alert->sliderX(), kHidden);
    StepSeconds(0.55f);
    EXPECT_EQ(alert->sliderX(), kHidden);
    // Still current at 6.5 s because each phase ends on a frame and may run slightly over its
    // length.
    EXPECT_NE(alert->currentAlert(), nullptr);  // the last quarter second
    StepSeconds(0.2f);
    EXPECT_EQ(alert->currentAlert(), nullptr);
}

// Raising only adds to the queue, so all three wait until a frame runs. Each start then takes one
// off, leaving 2, 1 and 0.
TEST_F(HUDSlideInAlertTest, RequestsOfOneFramePlayInOrderEachWholeOneFrameApart) {
    for (const char* line : {"One", "Two", "Three"}) Raise(Titled(line));
    EXPECT_EQ(alert->popupQueue().size(), 3u);

    std::vector<std::string> titles;
    std::vector<float> starts;
    for (int i = 0; i < 3; ++i) {
        starts.push_back(StepToNextAlert());
        titles.push_back(title->text());
        EXPECT_EQ(alert->popupQueue().size(), 2u - i);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"One", "Two", "Three"}));
    // Each wait ends on the first frame past its length (up to a frame late), then one frame
    // separates the alerts.
    for (int i = 1; i < 3; ++i) {
        // At least one frame lies between two alerts, and at most six: five phases each up to a
        // frame late, plus the one between. The 0.99 and 6.01 leave room for float rounding.
        EXPECT_GE(starts[i] - starts[i - 1], kWhole + kFrame * 0.99f);
        EXPECT_LE(starts[i] - starts[i - 1], kWhole + kFrame * 6.01f);
    }
    // Ten seconds without a start, more than a whole alert takes, shows that none of the requests
    // is played twice.
    EXPECT_EQ(StepToNextAlert(), -1);  // nothing further once the queue is empty
    EXPECT_EQ(alert->sliderX(), kHidden);
}

TEST_F(HUDSlideInAlertTest, AFullQueueTakesEveryRequestAndDrainsInOrder) {
    constexpr int kRequests = 12;
    for (int i = 0; i < kRequests; ++i) Raise(Titled("Alert " + std::to_string(i)));
    StepFrames(1);
    // The first request is already playing after one frame, so 11 of the 12 are left waiting.
    EXPECT_EQ(alert->popupQueue().size(), size_t(kRequests - 1));
    Raise(Titled("Late"));  // a request while others wait goes to the back
    // Eleven whole alerts take 71.5 s, and the extra second makes up for the frames between them,
    // so this lands in the twelfth. One more length leads to "Late", the thirteenth start.
    StepSeconds(kWhole * (kRequests - 1) + 1, 0.05f);
    EXPECT_EQ(title->text(), "Alert " + std::to_string(kRequests - 1));
    StepSeconds(kWhole, 0.05f);
    EXPECT_EQ(title->text(), "Late");
    EXPECT_EQ(alert->alertsStarted(), kRequests + 1);
}

// The value is added after a space as value/maximum, giving "Crystals 3/10". The one maximum
// serves title and body alike. With no body text the space remains, hence " 0/10".
TEST_F(HUDSlideInAlertTest, ACustomValueCountsOnAfterTheTitleAndTheBody) {
    CustomValues::SetCustomValue("Crystals", 3);
    GameEventInfo payload = Titled("Crystals");
    payload.PutString("CustomValueTitle", "Crystals");
    payload.PutString("CustomValueBody", "Missing");  // absent values read 0
    payload.PutInt("MaxCustomValue", 10);
    Raise(payload);
    StepFrames(1);
    EXPECT_EQ(title->text(), "Crystals 3/10");
    EXPECT_EQ(body->text(), " 0/10");
}

TEST_F(HUDSlideInAlertTest, AbsentTextsAndIconClearWhatTheLastAlertShowed) {
    GameEventInfo first = Titled("First");
    first.PutObject("BodyLingva", Text("Body"));
    first.PutObject("Icon", engine::Assets::Create<engine::Sprite>("Icon.First"));
    Raise(first);
    // An empty payload, with no text and no icon. The labels and the image are reused from alert
    // to alert, so they must be cleared or "First" would still be on show.
    Raise(GameEventInfo{});
    StepFrames(1);
    ASSERT_EQ(title->text(), "First");
    ASSERT_NE(StepToNextAlert(), -1);
    EXPECT_EQ(title->text(), "");
    EXPECT_EQ(body->text(), "");
    EXPECT_FALSE(icon->sprite());
}

TEST_F(HUDSlideInAlertTest, FrozenGameTimeHoldsAnAlertWhereItIs) {
    Raise(Titled("Paused"));
    StepSeconds(0.75f);
    const float x = alert->sliderX();
    ASSERT_GT(x, kHidden);
    ASSERT_LT(x, kShown);
    engine::Time::SetTimeScale(0);
    StepSeconds(10);
    EXPECT_EQ(alert->sliderX(), x);
    engine::Time::SetTimeScale(1);
    StepSeconds(0.6f);
    EXPECT_EQ(alert->sliderX(), kShown);
    StepSeconds(5.5f);
    EXPECT_EQ(alert->currentAlert(), nullptr);
}

// With a length of 0 the box is at its goal as soon as the first quarter second is over. The hold
// then ends at 4.25 s, so at 0.3 + 4.1 = 4.4 s it is hidden again, where the default slide would
// still be under way.
TEST_F(HUDSlideInAlertTest, ASlideOfNoLengthJumpsEvenWhileTimeIsFrozen) {
    alert->SetSlideLength(0);
    Raise(Titled("Jump"));
    StepSeconds(0.3f);
    EXPECT_EQ(alert->sliderX(), kShown);
    engine::Time::SetTimeScale(0);
    // Frames in which no game time passes must leave the box at the shown position.
    StepFrames(3);
    EXPECT_EQ(alert->sliderX(), kShown);
    engine::Time::SetTimeScale(1);
    StepSeconds(4.1f);
    EXPECT_EQ(alert->sliderX(), kHidden);
}

}  // namespace
