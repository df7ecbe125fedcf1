/*
 * Feeds mission and horde wave events to the HUD's banner and checks which alerts appear, in what
 * order and with which look. Calls on the mission log put alerts in the banner's queue, which
 * plays them one after another; the tests step through that time and compare the recorded list
 * with the expected one. The cases also cover alerts that merge, alerts that are dropped while
 * they wait, and a change of language during an alert.
 */
#include "ui/hud/hud_missions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_emitter.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text_label.h"
#include "foundation/localisation/lingva.h"
#include "foundation/localisation/lingva_data.h"
#include "story/activities/minigame_horde_mode.h"
#include "story/activities/minigames.h"
#include "story/missions/mission_fixture.h"
#include "ui/hud/hud.h"

namespace missions_test {
namespace {

using Corvo::Lingva::LingvaData;
using Corvo::Lingva::LingvaLanguage;
using Corvo::Lingva::LingvaLine;

// The banner of one HUD over the live mission log. `Watch` steps frame by frame and keeps every
// alert as it appears: its two lines and the backer of its look.
class HUDMissionsTest : public MissionsTest {
protected:
    struct Shown {
        std::string alert;
        std::string name;
        std::string backer;
        // Lets whole lists of alerts be compared at once, so a missing, extra or misplaced alert
        // fails the test.
        bool operator==(const Shown&) const = default;
    };

    void SetUp() override {
        MissionsTest::SetUp();
        engine::GameObject* root = engine::GameObject::Create("HUD");
        root->AddComponent<engine::RectTransform>();
        root->AddComponent<HUD>();
        engine::GameObject* widget = Child(root, "Banner");
        banner = widget->AddComponent<HUD_Missions>();
        bannerObject = Child(widget, "Box");
        banner->SetParentObject(bannerObject);
        alertText = Child(bannerObject, "Alert")->AddComponent<engine::RichTextLabel>();
        nameText = Child(bannerObject, "Name")->AddComponent<engine::RichTextLabel>();
        banner->SetLabels(alertText, nameText);
        backer = Child(bannerObject, "Backer")->AddComponent<engine::Image>();
        accent = Child(bannerObject, "Accent")->AddComponent<engine::Image>();
        // Black at half alpha lets a test see that the look changes the colour and leaves the
        // alpha alone.
        accent->SetColor({0, 0, 0, 0.5f});
        banner->SetLooks(backer,
                         {MissionCompleteUI{"Normal", Sprite("Normal"), {1, 1, 1, 1}, {1, 1, 1, 1}},
                          MissionCompleteUI{"Completed", Sprite("Completed"), {0, 1, 0, 1}, {1, 1, 1, 1}},
                          MissionCompleteUI{"Failed", Sprite("Failed"), {1, 0, 0, 1}, {1, 1, 1, 1}}},
                         {accent}, {});
        // The order matters: started, complete, quit, failed, then the two lines of the new
        // mission alert, then the wave text.
        banner->SetTexts({Text("Started"), Text("Complete"), Text("Quit"), Text("Failed"),
                          Text("New mission"), Text("See the map"), Text("Wave")});
        StepFrames(1);
    }

    static engine::GameObject* Child(engine::GameObject* parent, const char* name) {
        engine::GameObject* child = engine::GameObject::Create(name);
        child->transform().SetParent(&parent->transform(), false);
        return child;
    }
    static LingvaData* Text(const std::string& english, const std::string& german = {}) {
        std::vector<LingvaLine> lines{{LingvaLanguage::English, english}};
        // Without a German text no German line is added.
        if (!german.empty()) lines.push_back({LingvaLanguage::German, german});
        return engine::Assets::Create<LingvaData>(english, lines);
    }
    MissionData* Named(const std::string& name) {
        MissionData* mission = Mission(name);
        mission->missionNameLingva = Text(name);
        return mission;
    }

    // Records an alert only in the frame where the box goes from hidden to shown, so it relies on
    // the box being hidden for at least one frame between two alerts. The texts are read in that
    // same frame, and later rewrites are not seen.
    std::vector<Shown> Watch(float seconds) {
        std::vector<Shown> seen;
        // Starts from the present state, so an alert that is already on screen is not recorded.
        bool wasShown = bannerObject->activeSelf();
        for (float t = 0; t < seconds; t += kFrame) {
            StepFrames(1);
            const bool shown = bannerObject->activeSelf();
            if (shown && !wasShown)
                seen.push_back(
                    {alertText->text(), nameText->text(), backer->sprite() ? backer->sprite()->name() : ""});
            wasShown = shown;
        }
        return seen;
    }

    HUD_Missions* banner = nullptr;
    engine::GameObject* bannerObject = nullptr;
    engine::RichTextLabel* alertText = nullptr;
    engine::RichTextLabel* nameText = nullptr;
    engine::Image* backer = nullptr;
    engine::Image* accent = nullptr;
};

TEST_F(HUDMissionsTest, GivesInOneFrameShareOneAlertAndALaterGiveShowsItAgain) {
    Missions::GiveMission(Named("Apples"));
    Missions::GiveMission(Named("Pears"));
    Missions::GiveMission(Named("Plums"));
    // The alert names no mission, so one waiting entry can speak for all three gives.
    EXPECT_EQ(banner->alertQueue().size(), 1u);
    EXPECT_EQ(Watch(10), (std::vector<Shown>{{"New mission", "See the map", "Normal"}}));
    EXPECT_FALSE(bannerObject->activeSelf());
    EXPECT_EQ(alertText->text(), "");

    Missions::GiveMission(Named("Cherries"));
    // Sharing covers only an alert that is still pending; once it has played, the next give queues
    // a new one.
    EXPECT_EQ(Watch(10), (std::vector<Shown>{{"New mission", "See the map", "Normal"}}));
}

TEST_F(HUDMissionsTest, AnnouncesEachEndInTurnWithItsLook) {
    MissionData* apples = Named("Apples");
    MissionData* pears = Named("Pears");
    MissionData* plums = Named("Plums");
    for (MissionData* mission : {apples, pears, plums}) Missions::GiveMission(mission);
    // Plays out the new mission alert shared by the three gives, so that it is not in the list
    // recorded below.
    Watch(5);
    Missions::StartMission(apples);
    Missions::CompleteMission(apples);  // in the same frame: its start is not worth showing
    Missions::StartMission(pears);
    Missions::StartMission(plums);
    // Failing or quitting leaves a waiting started alert in the queue, unlike completing, so pears
    // and plums each show two alerts.
    Missions::FailMission(pears);
    Missions::QuitMission(plums);
    // Plums started long before its quit shows; pears' started alert plays before it fails.
    EXPECT_EQ(Watch(30), (std::vector<Shown>{{"Complete", "Apples", "Completed"},
                                             {"Started", "Pears", "Normal"},
                                             {"Started", "Plums", "Normal"},
                                             {"Failed", "Pears", "Failed"},
                                             {"Quit", "Plums", "Failed"}}));
    // The last alert was the quit, which uses the failed look, and its red stays on the accent
    // after the box has hidden.
    EXPECT_EQ(accent->color(), engine::Color(1, 0, 0, 0.5f)) << "tinted by the look, keeping its alpha";
}

TEST_F(HUDMissionsTest, AStartedAlertStillWaitingWhenItsMissionCompletesIsDropped) {
    MissionData* apples = Named("Apples");
    Missions::StartMission(apples);  // given first: the added alert plays ahead of the start
    // One second puts the new mission alert on screen, with the started alert queued behind it.
    Watch(1);
    ASSERT_TRUE(bannerObject->activeSelf());
    Missions::CompleteMission(apples);
    // The new mission alert was on screen before this watch began, so it is not listed, and the
    // missing started alert is the one that was dropped.
    EXPECT_EQ(Watch(20), (std::vector<Shown>{{"Complete", "Apples", "Completed"}}));
}

TEST_F(HUDMissionsTest, AnnouncesHordeWavesAsPlainText) {
    // Waves are counted from 0 and shown from 1: index 0 reads 1/10 and index 9 reads 10/10.
    banner->WaveStarted(0);
    banner->WaveStarted(9);
    EXPECT_EQ(Watch(20), (std::vector<Shown>{{"Wave 1/10", "", "Normal"}, {"Wave 10/10", "", "Normal"}}));
}

TEST_F(HUDMissionsTest, AnnouncesTheWavesOfAStartedHordeMinigame) {
    // A minigame without waves goes first, to show that the banner copes with it and still picks
    // up the horde that follows.
    Minigames::StartMinigame(engine::GameObject::Create("Race")->AddComponent<Minigame>());
    auto* horde = engine::GameObject::Create("Horde")->AddComponent<Minigame_HordeMode>();
    Minigames::StartMinigame(horde);
    // Raising the event directly stands in for playing the waves; it reaches the banner only if
    // starting the minigame made the banner listen.
    horde->waveStartedEvent().Invoke(2);
    EXPECT_EQ(Watch(20), (std::vector<Shown>{{"Wave 3/10", "", "Normal"}}));
}

TEST_F(HUDMissionsTest, RewritesTheAlertOnShowWhenTheLanguageChanges) {
    MissionData* apples = Mission("Apples");
    apples->missionNameLingva = Text("Apples", "Äpfel");
    // Only the started alert needs a text here, and the other six entries are left null.
    banner->SetTexts({Text("Started", "Begonnen"), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr});
    Missions::GiveMission(apples);
    // Lets the new mission alert pass, so that the started alert is the one on screen when the
    // language changes.
    Watch(5);
    Missions::StartMission(apples);
    Watch(1);
    ASSERT_EQ(alertText->text(), "Started");
    // The alert is still up, so its lines have to be looked up again from their text assets and
    // not kept as finished strings.
    Corvo::Lingva::Lingva::SetLanguage(LingvaLanguage::German);
    StepFrames(2);
    EXPECT_EQ(alertText->text(), "Begonnen");
    EXPECT_EQ(nameText->text(), "Äpfel");
    // The language is static and outlives this test, so it is set back for the tests that run
    // afterwards.
    Corvo::Lingva::Lingva::SetLanguage(LingvaLanguage::English);
}

}  // namespace
}  // namespace missions_test
