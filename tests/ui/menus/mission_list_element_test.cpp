/*
 * Checks what one mission row shows for a mission log entry. The fixture builds a row with real
 * labels and images, each test brings the mission log into some state and calls Populate with the
 * entry, and the outcome is read from the parts the row was given. The parameterised test compares
 * a one-line summary of those parts; the last test steps frames to watch the badge for new
 * entries.
 */
#include "ui/menus/mission_list_element.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text_label.h"
#include "foundation/localisation/lingva_data.h"
#include "story/missions/mission_fixture.h"
#include "support/printers.h"

namespace missions_test {
namespace {

using veyran::testing::CaseName;

// One row with all its parts, over the live mission log. Sprites are named after their list and type.
class MissionListElementTest : public MissionsTest {
protected:
    void SetUp() override {
        MissionsTest::SetUp();
        engine::GameObject* object = engine::GameObject::Create("Row");
        row = object->AddComponent<MissionListElement>();
        MissionListElement::Parts parts;
        parts.missionName = Child(object, "Name")->AddComponent<engine::RichTextLabel>();
        parts.description = Child(object, "Description")->AddComponent<engine::RichTextLabel>();
        // The root sits on the description label's own object, so switching the root's object off
        // also hides the text.
        parts.descriptionRoot = parts.description->gameObject().AddComponent<engine::RectTransform>();
        parts.quitRoot = Child(object, "Quit")->AddComponent<engine::RectTransform>();
        parts.background = Child(object, "Background")->AddComponent<engine::Image>();
        // The position in each list stands for the mission type. The Side cases below expect the
        // sprites at position 1 and the Passive cases those at position 2, so this order has to
        // agree with how the row picks a sprite.
        for (const char* type : {"Main", "Side", "Passive"}) {
            parts.normalBackgroundSprites.push_back(Sprite((std::string("Normal") + type).c_str()));
            parts.trackedBackgroundSprites.push_back(Sprite((std::string("Tracked") + type).c_str()));
            parts.trackingIconSprites.push_back(Sprite((std::string("Tracking") + type).c_str()));
        }
        parts.fadedBackgroundSprite = Sprite("Faded");
        parts.trackingIcon = Child(object, "Tracking")->AddComponent<engine::Image>();
        parts.checkboxIcon = Child(object, "Checkbox")->AddComponent<engine::Image>();
        parts.checkIcon = Child(object, "Check")->AddComponent<engine::Image>();
        parts.fadedTextColor = {0.5f, 0.5f, 0.5f, 1};
        parts.newBadge = Child(object, "New")->AddComponent<engine::RectTransform>();
        // The local variable hides the member of the same name, hence the this->. The member copy
        // points at the same components as the row's, which is how Look and the tests see what the
        // row changed.
        this->parts = parts;
        row->SetParts(parts);
        StepFrames(1);
    }

    static engine::GameObject* Child(engine::GameObject* parent, const char* name) {
        engine::GameObject* child = engine::GameObject::Create(name);
        child->transform().SetParent(&parent->transform(), false);
        return child;
    }

    // What a row shows, in one line: background, tracking icon (its sprite when on), checkbox,
    // check, description, quit, faded name.
    std::string Look() const {
        // A background without a sprite reads as "none", so a row that was never given one fails
        // the comparison instead of dereferencing null.
        std::string look = parts.background->sprite() ? parts.background->sprite()->name() : "none";
        if (parts.trackingIcon->enabled()) look += " " + parts.trackingIcon->sprite()->name();
        if (parts.checkboxIcon->enabled()) look += " box";
        if (parts.checkIcon->enabled()) look += " ticked";
        if (parts.descriptionRoot->gameObject().activeSelf()) look += " described";
        if (parts.quitRoot->gameObject().activeSelf()) look += " quittable";
        // Any colour other than opaque white counts as faded; the exact fadedTextColor is not
        // compared.
        if (parts.missionName->color() != engine::Color(1, 1, 1, 1)) look += " faded";
        return look;
    }

    MissionListElement* row = nullptr;
    MissionListElement::Parts parts;
};

struct LookCase {
    std::string name;
    MissionType type;
    // Runs when shown is already in the log and before the row is populated. The other mission
    // exists by then but is not in the log, so a case that needs it has to give or start it
    // itself.
    std::function<void(MissionData* shown, MissionData* other)> arrange;
    std::string look;
};

class MissionListElementLookTest : public MissionListElementTest,
                                   public ::testing::WithParamInterface<LookCase> {};

TEST_P(MissionListElementLookTest, ShowsTheEntrysStateAndTracking) {
    const LookCase& c = GetParam();
    MissionData* shown = Mission("Errand", c.type);
    shown->missionNameLingva = engine::Assets::Create<Corvo::Lingva::LingvaData>(
        "Name",
        std::vector<Corvo::Lingva::LingvaLine>{{Corvo::Lingva::LingvaLanguage::English, "The errand"}});
    shown->description = "Fetch it";
    MissionData* other = Mission("Other");
    // The entry must exist before Populate, because the result of GetMissionLogEntry is
    // dereferenced without a check.
    Missions::GiveMission(shown);
    c.arrange(shown, other);
    // Populated only after arrange, so the row draws the state the case ended in rather than
    // following a change.
    row->Populate(*Missions::GetMissionLogEntry(shown));
    EXPECT_EQ(Look(), c.look);
    EXPECT_EQ(parts.missionName->text(), "The errand");
    EXPECT_EQ(parts.description->text(), "Fetch it");
}

void Select(MissionData* mission) {
    Missions::SetSelectedMission(mission);
}
// Has the signature of LookCase::arrange so that it can be passed as it is. Moving the selection
// to the other mission is what leaves the shown one unselected.
void SelectOther(MissionData*, MissionData* other) {
    Missions::GiveMission(other);
    Select(other);
}

// Each expected string lists the parts in the order Look appends them. In "Faded box ticked faded"
// the first word is the background sprite's name and the last one the colour of the mission name.
// A tracked row shows its tracking icon and description, an untracked one the checkbox instead;
// "quittable" appears just in the cases where the shown mission is running.
INSTANTIATE_TEST_SUITE_P(
    Cases, MissionListElementLookTest,
    ::testing::Values(LookCase{"Running", MissionType::Side,
                               [](MissionData* m, MissionData*) { Missions::StartMission(m); },
                               "TrackedSide TrackingSide described quittable"},
                      LookCase{"Complete", MissionType::Main,
                               [](MissionData* m, MissionData*) { Missions::CompleteMission(m); },
                               "Faded box ticked faded"},
                      LookCase{"NotStartedSelected", MissionType::Side,
                               [](MissionData* m, MissionData*) { Select(m); },
                               "TrackedSide TrackingSide described"},
                      LookCase{"NotStartedNotSelected", MissionType::Side, SelectOther, "NormalSide box"},
                      LookCase{"NotStartedWhileInAMission", MissionType::Side,
                               [](MissionData*, MissionData* other) { Missions::StartMission(other); },
                               "Faded box"},
                      LookCase{"PassiveRunningSelected", MissionType::Passive,
                               [](MissionData* m, MissionData*) {
                                   Missions::StartMission(m);
                                   Select(m);
                               },
                               "TrackedPassive TrackingPassive described quittable"},
                      LookCase{"PassiveRunningNotSelected", MissionType::Passive,
                               [](MissionData* m, MissionData* other) {
                                   // The mission keeps running while the selection moves away, so
                                   // the row loses its tracked look but can still be quit.
                                   Missions::StartMission(m);
                                   SelectOther(m, other);
                               },
                               "NormalPassive box quittable"}),
    CaseName());

TEST_F(MissionListElementTest, PulsesTheNewBadgeUntilTheEntryIsSeen) {
    MissionData* mission = Mission("Errand");
    Missions::GiveMission(mission);
    row->Populate(*Missions::GetMissionLogEntry(mission));
    engine::Transform& badge = parts.newBadge->transform();
    // Both start beyond the expected range on the wrong side, so the first frame's scale replaces
    // them.
    float smallest = 2, largest = 0;
    // The frames have to cover the pulse from one end to the other: both extremes must come within
    // 0.01 of the constants. The badge must also stay active throughout, so it pulses by scale and
    // not by blinking.
    for (int frame = 0; frame < 100; ++frame) {
        StepFrames(1);
        ASSERT_TRUE(badge.gameObject().activeSelf());
        smallest = std::min(smallest, badge.localScale().x);
        largest = std::max(largest, badge.localScale().x);
    }
    EXPECT_NEAR(smallest, MissionListElement::kBadgeSmallest, 0.01f);
    EXPECT_NEAR(largest, MissionListElement::kBadgeLargest, 0.01f);

    Missions::SetMissionNotNew(mission);
    // The badge follows the entry during a frame, so the change shows only after a step.
    StepFrames(1);
    EXPECT_FALSE(badge.gameObject().activeSelf());
    Missions::GiveMission(Mission("Another"));  // the log moves the row's entry down: it still follows it
    StepFrames(1);
    // A mission just given counts as new, as the loop above showed. Had the row kept its position
    // in the log instead of its mission, it would now show the badge for "Another".
    EXPECT_FALSE(badge.gameObject().activeSelf());
    EXPECT_EQ(row->logEntry()->missionData.Get(), mission);
}

}  // namespace
}  // namespace missions_test
