/*
 * Checks the HUD panel that shows a player's form, favourite slots, abilities and health. Dress
 * builds a set of art under the panel's first child and hands it over; SetUp prepares the icons,
 * makes the lead player and dresses its panel. A test then changes the player or raises an event,
 * steps a frame and reads the art back, so the panel has to pick up the change by itself. The
 * second player's test dresses a panel of its own, to show that the two do not mix.
 */
#include "forms/transformation/hud_alien.h"

#include <gtest/gtest.h>

#include <string>

#include "player/input/input_device_data.h"
#include "support/gameplay_states.h"
#include "support/printers.h"
#include "wheel_world.h"

namespace forms_test {
namespace {

using veyran::testing::PrintTo;

struct PanelArt {
    engine::GameObject* box = nullptr;
    engine::Image *form = nullptr, *left = nullptr, *right = nullptr, *up = nullptr, *down = nullptr;
    // The nesting matters: `mask` and `strip` lie in `group`, and `bar` lies in `mask`, so moving
    // the mask carries the bar along unless the panel corrects it.
    engine::RectTransform *group = nullptr, *mask = nullptr, *bar = nullptr, *strip = nullptr;
    engine::ParticleSystem *edge = nullptr, *bubbles = nullptr;
    engine::Image *ability1 = nullptr, *ability2 = nullptr, *button1 = nullptr, *button2 = nullptr;
};

// The panel of a player's HUD with every part of its art, and icons for two of the forms.
class PanelTest : public WheelWorld {
public:
    // Makes new objects on each call, so two panels never share an image and each can be checked
    // alone. The returned pointers own nothing.
    PanelArt Dress(HUD_Alien& panel) {
        PanelArt a;
        engine::GameObject* shown = &panel.transform().GetChild(0)->gameObject();
        a.box = Child(*shown, "Box");
        auto image = [&](const char* name) { return Child(*a.box, name)->AddComponent<engine::Image>(); };
        auto rect = [&](engine::GameObject& parent, const char* name) {
            return Child(parent, name)->AddComponent<engine::RectTransform>();
        };
        a.form = image("Form");
        a.left = image("Left");
        a.right = image("Right");
        a.up = image("Up");
        a.down = image("Down");
        a.group = rect(*a.box, "Health");
        // Moved away from the origin on purpose for the health test: a bar wrongly held at the
        // world's origin would not match the group's position.
        a.group->transform().SetPosition({5, 6, 0});
        a.mask = rect(a.group->gameObject(), "Mask");
        a.bar = rect(a.mask->gameObject(), "Bar");
        a.strip = rect(a.group->gameObject(), "Strip");
        a.edge = Child(*a.box, "Edge")->AddComponent<engine::ParticleSystem>();
        a.bubbles = Child(a.strip->gameObject(), "Bubbles")->AddComponent<engine::ParticleSystem>();
        a.ability1 = image("Ability 1");
        a.ability2 = image("Ability 2");
        a.button1 = image("Button 1");
        a.button2 = image("Button 2");
        HUD_Alien::Parts parts;
        parts.alienBox = a.box;
        parts.alienImage = a.form;
        parts.favoriteLeftImage = a.left;
        parts.favoriteRightImage = a.right;
        parts.favoriteUpImage = a.up;
        parts.favoriteDownImage = a.down;
        parts.hpBarMask = a.mask;
        parts.hpBar = a.bar;
        parts.edgeBubblesParticles = a.edge;
        parts.barBubbleParticles = a.bubbles;
        parts.barBubblesTransform = a.strip;
        parts.ablityLeftImage = a.ability1;
        parts.abilityRightImage = a.ability2;
        parts.leftAbilityTriggerImage = a.button1;
        parts.rightAbilityTriggerImage = a.button2;
        panel.SetParts(parts);
        // The group is the fixed point of the health display, over which the bar must stay while
        // the mask slides.
        panel.SetHpBarParent(a.group);
        // Two different sprites, so a test can tell an empty slot from one whose form is disabled.
        panel.SetSlotSprites(SpriteNamed("NoFavorite"), SpriteNamed("DisabledFavorite"));
        return a;
    }

    void SetUp() override {
        // Every form gets a separate icon for each hero, so a panel that picks the wrong hero's
        // icon is caught by a plain comparison.
        for (AlienData* form : forms) {
            form->icon = engine::Assets::Create<engine::Sprite>(form->name() + " icon");
            form->iconDax = engine::Assets::Create<engine::Sprite>(form->name() + " icon Dax");
        }
        // Only this form gets an ability icon, and only for its first ability. The second ability
        // and the human form thus cover the case of a missing icon.
        cinderjaw->ability1IconJory = engine::Assets::Create<engine::Sprite>("Stream");
        cinderjaw->ability1IconDax = engine::Assets::Create<engine::Sprite>("Stream Dax");
        // This id links the form to the device: the panel finds the button's picture by looking up
        // the same text in the device's icons, so it must match the entry added below.
        cinderjaw->ability1IconID = "Character.AlienAbility1";
        fireButton = engine::Assets::Create<engine::Sprite>("R key");
        globals->keyboardDevice->AddDeviceButtonIcon({"Character.AlienAbility1", fireButton, "R"});
        // Made after the icons are in place, so the panel's first frames already find them.
        lead = MakeWheelPlayer();
        art = Dress(*lead.panel);
        StepFrames(2);
    }

    WheelPlayer lead;
    PanelArt art;
    engine::Sprite* fireButton = nullptr;
};

struct HealthCase {
    const char* name;
    float health;  // of 100
    // Both positions run in a straight line with the health, as the table further down shows.
    float maskX, stripX;
    bool edgeBubbles;
};

class PanelHealthTest : public PanelTest, public ::testing::WithParamInterface<HealthCase> {};

TEST_P(PanelHealthTest, TheMaskSlidesWithTheHealthWhileTheBarStandsStill) {
    const HealthCase& c = GetParam();
    lead.health->SetMaxHealth(100);
    // ChangeHealth takes a difference, so the wanted value is turned into one: from 100 to 50 it
    // passes -50.
    lead.health->ChangeHealth(c.health - lead.health->currentHealth());
    StepFrames(1);
    EXPECT_NEAR(art.mask->anchoredPosition().x, c.maskX, 1e-3f);
    EXPECT_NEAR(art.mask->anchoredPosition().y, 0, 1e-3f);
    const engine::Vector3 strip = art.strip->anchoredPosition3D();
    EXPECT_NEAR(strip.x, c.stripX, 1e-3f);
    EXPECT_NEAR(strip.y, -6.2f, 1e-4f);
    EXPECT_NEAR(strip.z, -43, 1e-4f);
    // The mask has moved but the bar inside it must not have, so the panel has to shift the bar
    // back by as much as it shifts the mask.
    EXPECT_NEAR(glm::length(art.bar->transform().position() - art.group->transform().position()), 0, 1e-4f);
    EXPECT_EQ(art.edge->emissionEnabled(), c.edgeBubbles);
    // The radius follows the share of health and the rate is 50 times that share: at 50 of 100
    // they are 0.5 and 25.
    EXPECT_NEAR(art.bubbles->shapeRadius(), c.health / 100, 1e-4f);
    EXPECT_NEAR(art.bubbles->rateOverTimeMultiplier(), c.health / 2, 1e-3f);
}

// The mask goes from -185.5 when empty to -38 when full, a span of 147.5, so half health gives
// -185.5 + 73.75 = -111.75. The strip goes from -73.6 to -3.5, a span of 70.1, so 94 gives -73.6 +
// 65.894 = -7.706.
INSTANTIATE_TEST_SUITE_P(Levels, PanelHealthTest,
                         ::testing::Values(HealthCase{"Full", 100, -38, -3.5f, false},
                                           HealthCase{"JustBelowTheEdgeLevel", 94, -46.85f, -7.706f, true},
                                           HealthCase{"Half", 50, -111.75f, -38.55f, true},
                                           HealthCase{"Empty", 0, -185.5f, -73.6f, true}),
                         veyran::testing::CaseName());

// A share of health out of 0 would be a division by zero. The mask must stand where the "Empty"
// row has it, and the radius must be a finite number.
TEST_F(PanelTest, AHealthWithoutMaximumReadsAsEmpty) {
    lead.health->SetMaxHealth(0);
    StepFrames(1);
    EXPECT_NEAR(art.mask->anchoredPosition().x, -185.5f, 1e-3f);
    EXPECT_TRUE(std::isfinite(art.bubbles->shapeRadius()));
}

TEST_F(PanelTest, TheIconsFollowTheFormAndTheDevice) {
    EXPECT_EQ(art.form->sprite().Get(), jory->icon.Get());
    EXPECT_FALSE(art.ability1->enabled()) << "the human form has no ability icons";
    EXPECT_FALSE(art.button1->enabled()) << "nor buttons";

    // Switches directly, without the wheel, so only the panel's reaction is under test.
    lead.transformation->TransformActor(lead.transformation->TemplateFor(cinderjaw), false);
    StepFrames(1);
    EXPECT_EQ(art.form->sprite().Get(), cinderjaw->icon.Get());
    EXPECT_TRUE(art.ability1->enabled());
    EXPECT_EQ(art.ability1->sprite().Get(), cinderjaw->ability1IconJory.Get());
    // The form has no second ability icon, so both the image and its button are switched off
    // rather than left showing an old or blank picture.
    EXPECT_FALSE(art.ability2->enabled());
    EXPECT_TRUE(art.button1->enabled());
    EXPECT_EQ(art.button1->sprite().Get(), fireButton);
    EXPECT_FALSE(art.button2->enabled());

    // Forcing the second hero's templates does not change the lead player's icons.
    config->forceDax = true;
    StepFrames(1);
    EXPECT_EQ(art.form->sprite().Get(), cinderjaw->icon.Get());
}

TEST_F(PanelTest, TheSecondPlayerSeesTheSecondHerosIcons) {
    // Placed 3 units to the side so that the two heroes do not stand inside each other.
    WheelPlayer second = MakeWheelPlayer("Dax", {3, 0, 0});
    PanelArt secondArt = Dress(*second.panel);
    StepFrames(2);
    second.transformation->TransformActor(second.transformation->TemplateFor(cinderjaw), false);
    StepFrames(1);
    EXPECT_EQ(secondArt.form->sprite().Get(), cinderjaw->iconDax.Get());
    EXPECT_EQ(secondArt.ability1->sprite().Get(), cinderjaw->ability1IconDax.Get());
    // The slots have to choose the icon by hero as well, not only the large form picture.
    second.transformation->AssignFavorite(brawnox, Actor_Transformation::FavoriteDirection::Left);
    StepFrames(1);
    EXPECT_EQ(secondArt.left->sprite().Get(), brawnox->iconDax.Get());
}

TEST_F(PanelTest, EachSlotShowsItsFormEmptyOrDisabled) {
    Actor_Transformation& t = *lead.transformation;
    t.AssignFavorite(cinderjaw, Actor_Transformation::FavoriteDirection::Left);
    t.AssignFavorite(brawnox, Actor_Transformation::FavoriteDirection::Right);
    // A null form empties the slot, which the panel shows with its own sprite.
    t.AssignFavorite(nullptr, Actor_Transformation::FavoriteDirection::Up);
    Send(events.disableEvent.Get(), brawnox);
    StepFrames(1);
    EXPECT_EQ(art.left->sprite().Get(), cinderjaw->icon.Get());
    EXPECT_EQ(art.right->sprite().Get(), SpriteNamed("DisabledFavorite"));
    EXPECT_EQ(art.up->sprite().Get(), SpriteNamed("NoFavorite"));
    // The down slot is not touched by this test, so it still shows the form it held from the
    // start.
    EXPECT_EQ(art.down->sprite().Get(), jory->icon.Get());

    Send(events.enableEvent.Get(), brawnox);  // and back
    StepFrames(1);
    // The slot was not filled again, so disabling a form only changes how the slot looks and
    // leaves the form in it.
    EXPECT_EQ(art.right->sprite().Get(), brawnox->icon.Get());
}

TEST_F(PanelTest, TheBoxHidesInAStoppingConversationAndTheBubblesWhileTheWheelIsOpen) {
    EXPECT_TRUE(art.box->activeSelf());
    veyran::testing::StartConversation(*lead.conversation);
    StepFrames(1);
    EXPECT_FALSE(art.box->activeSelf());
    veyran::testing::StopConversation(*lead.conversation);
    StepFrames(1);
    EXPECT_TRUE(art.box->activeSelf());

    veyran::testing::SetSelectionWheelOpen(*lead.transformation, true);
    StepFrames(1);
    // The particle objects themselves are switched off here. That is separate from the emission
    // setting, which follows the health, so reopening the view must not depend on it.
    EXPECT_FALSE(art.edge->gameObject().activeSelf());
    EXPECT_FALSE(art.bubbles->gameObject().activeSelf());
    veyran::testing::SetSelectionWheelOpen(*lead.transformation, false);
    StepFrames(1);
    EXPECT_TRUE(art.edge->gameObject().activeSelf());
    EXPECT_TRUE(art.bubbles->gameObject().activeSelf());
}

}  // namespace
}  // namespace forms_test
