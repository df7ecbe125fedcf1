/*
 * Triggers named places for a HUD's actor and follows the height of the banner box through slide
 * in, stay and slide out, along with the text, the icon and the static current zone. The fixture
 * wires box, image and label into the banner, gives it round timings and ties the HUD to the actor
 * that the tests pass to each trigger. A full run lasts 1 + 2 + 1 = 4 s of game time, and the
 * steps in the tests add up along that line.
 */
#include "ui/hud/hud_location.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text_label.h"
#include "foundation/localisation/lingva_data.h"
#include "foundation/utility/global_references.h"
#include "player/actor/actor.h"
#include "progression/application_config_data.h"
#include "support/runtime_fixture.h"
#include "ui/hud/hud.h"
#include "world/props/trigger_object_named_location.h"

namespace {

using Corvo::Lingva::LingvaData;
using Corvo::Lingva::LingvaLanguage;
using Corvo::Lingva::LingvaLine;
using Zone = TriggerObject_NamedLocation::MissionZone;

// A player's HUD with the banner (hidden at 0, shown at 100, 1 s slides, 2 s on screen) and two
// named places beside it.
class HUDLocationTest : public veyran::testing::RuntimeTest {
protected:
    void SetUp() override {
        engine::Assets::Create<GlobalReferences>("GlobalReferences");
        engine::Assets::Create<ApplicationConfigData>("ApplicationConfig");
        engine::GameObject* actorObject = engine::GameObject::Create("Jory");
        actor = actorObject->AddComponent<Actor>();

        engine::GameObject* root = engine::GameObject::Create("HUD");
        root->AddComponent<engine::RectTransform>();
        hud = root->AddComponent<HUD>();
        engine::GameObject* widget = Child(root, "Location");
        banner = widget->AddComponent<HUD_Location>();
        engine::GameObject* box = Child(widget, "Box");
        boxRect = box->AddComponent<engine::RectTransform>();
        // Neither value is one the banner would choose: leaving 40 shows that it placed the box,
        // and keeping 7 shows that it writes the height only.
        boxRect->SetAnchoredPosition({7, 40});
        image = Child(box, "Icon")->AddComponent<engine::Image>();
        label = Child(box, "Name")->AddComponent<engine::RichTextLabel>();
        banner->SetLocationBox(boxRect);
        banner->SetLocationImage(image);
        banner->SetLocationText(label);
        banner->SetMinMaxHeight({0, 100});
        banner->SetEnterExitLength(1);
        banner->SetOnScreenLength(2);
        hud->SetCurrentActor(actor);

        forest = Place("Whisperwood", Zone::Forest);
        city = Place("Old Harbour", Zone::City);
        StepFrames(1);
    }

    static engine::GameObject* Child(engine::GameObject* parent, const char* name) {
        engine::GameObject* child = engine::GameObject::Create(name);
        child->transform().SetParent(&parent->transform(), false);
        return child;
    }
    // One string serves as label text and as the end of the icon's name, so a test can tell from
    // either which place is on show.
    TriggerObject_NamedLocation* Place(const char* name, Zone zone) {
        auto* place = engine::GameObject::Create(name)->AddComponent<TriggerObject_NamedLocation>();
        place->SetLocationName(engine::Assets::Create<LingvaData>(
            name, std::vector<LingvaLine>{{LingvaLanguage::English, name}}));
        place->SetIcon(engine::Assets::Create<engine::Sprite>(std::string("Icon.") + name));
        place->SetZone(zone);
        return place;
    }

    Actor* actor = nullptr;
    HUD* hud = nullptr;
    HUD_Location* banner = nullptr;
    engine::RectTransform* boxRect = nullptr;
    engine::Image* image = nullptr;
    engine::RichTextLabel* label = nullptr;
    TriggerObject_NamedLocation* forest = nullptr;
    TriggerObject_NamedLocation* city = nullptr;
};

TEST_F(HUDLocationTest, SlidesInStaysAndSlidesOutInGameTime) {
    EXPECT_EQ(banner->boxHeight(), 0);  // placed hidden at initialisation
    EXPECT_EQ(boxRect->anchoredPosition().x, 7);

    forest->Trigger(actor);
    EXPECT_EQ(label->text(), "Whisperwood");
    EXPECT_EQ(image->sprite()->name(), "Icon.Whisperwood");
    EXPECT_EQ(TriggerObject_NamedLocation::currentZone(), Zone::Forest);
    StepSeconds(0.5f);
    // The exact middle is 50; the range of 49.5 to 54.5 leaves room for a slide that is a frame or
    // so ahead.
    EXPECT_NEAR(banner->boxHeight(), 52, 2.5f);  // linear curves: half way after half the slide
    StepSeconds(0.6f);
    EXPECT_EQ(banner->boxHeight(), 100);
    // This brings the total to 2.9 s, just before the exit begins at 3 s.
    StepSeconds(1.8f);
    EXPECT_EQ(banner->boxHeight(), 100);  // 2 s on screen

    engine::Time::SetTimeScale(0);  // a pause holds the banner where it is
    // Five seconds would outlast the rest of the stay and the exit if the banner counted real
    // time.
    StepSeconds(5);
    EXPECT_EQ(banner->boxHeight(), 100);
    engine::Time::SetTimeScale(1);

    // The total is now 3.6 s, which is 0.6 s into the exit, so the box must be strictly between
    // its two heights.
    StepSeconds(0.7f);
    EXPECT_LT(banner->boxHeight(), 100);
    EXPECT_GT(banner->boxHeight(), 0);
    // At 4.1 s the exit, due to end at 4 s, is over.
    StepSeconds(0.5f);
    EXPECT_EQ(banner->boxHeight(), 0);
}

TEST_F(HUDLocationTest, ASecondPlaceRunsItsOwnSlideOverTheFirst) {
    forest->Trigger(actor);
    StepSeconds(1.5f);
    ASSERT_EQ(banner->boxHeight(), 100);

    city->Trigger(actor);  // the first banner is still on screen
    EXPECT_EQ(label->text(), "Old Harbour");
    EXPECT_EQ(TriggerObject_NamedLocation::currentZone(), Zone::City);
    // No frame runs between the trigger and this check, so the trigger itself has to write the
    // starting height.
    EXPECT_LT(banner->boxHeight(), 10);  // the second slide starts from the hidden height
    StepSeconds(0.5f);
    // The first banner is 2 s into its run and still in its stay, yet the height follows the
    // second slide.
    EXPECT_NEAR(banner->boxHeight(), 52, 2.5f);
    // The first slide's exit (from 2.5 s) and the second's stay overlap; the last writer of each
    // frame wins, and the box is hidden again once both have ended.
    StepSeconds(4);
    // The second run has had 4.5 s, more than the 4 s it needs.
    EXPECT_EQ(banner->boxHeight(), 0);
}

TEST_F(HUDLocationTest, APlaceWithoutPopupOrNameRecordsItsZoneOnly) {
    // Two separate reasons keep the banner away: the popup is switched off for one place, and the
    // other has no name. Using different zones shows that the second trigger recorded its own.
    forest->SetShowPopup(false);
    forest->Trigger(actor);
    EXPECT_EQ(TriggerObject_NamedLocation::currentZone(), Zone::Forest);
    city->SetLocationName(nullptr);
    city->Trigger(actor);
    EXPECT_EQ(TriggerObject_NamedLocation::currentZone(), Zone::City);
    // A slide that had started would be about half way up by now, so a height of 0 means none did.
    StepSeconds(0.5f);
    EXPECT_EQ(banner->boxHeight(), 0);
    EXPECT_EQ(label->text(), "");
}

TEST_F(HUDLocationTest, ASlideOfNoLengthJumpsEvenWhileTimeIsFrozen) {
    banner->SetEnterExitLength(0);
    // With time stopped, a slide that waited for elapsed time would never end, so a length of 0
    // has to write the final height without waiting.
    engine::Time::SetTimeScale(0);
    forest->Trigger(actor);
    StepFrames(1);
    EXPECT_EQ(banner->boxHeight(), 100);
    engine::Time::SetTimeScale(1);
    // The stay still counts its 2 s in game time; after it the exit, also of no length, drops the
    // box straight to 0.
    StepSeconds(2.1f);
    EXPECT_EQ(banner->boxHeight(), 0);
}

}  // namespace
