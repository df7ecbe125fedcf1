/*
 * Tests the row of extra control hints, each an icon with a text. AddControl() makes an instance
 * of the control template under the row and fills it, through a HUD_ExtraControlElement if the
 * template has one and otherwise through the image and label found on it; ClearControls() removes
 * the whole set at once. The fixture supplies a plain template without that element, and single
 * tests replace it or set it to null. Results are read from the list that controls() returns, in
 * the order added.
 */
#include "ui/hud/hud_extra_controls.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "engine/ui/image.h"
#include "engine/ui/rich_text_label.h"
#include "support/runtime_fixture.h"
#include "ui/hud/hud_extra_control_element.h"

namespace {

using engine::LogLevel;

class ExtraControlsTest : public veyran::testing::RuntimeTest {
protected:
    void SetUp() override {
        engine::GameObject* object = engine::GameObject::Create("Extra Controls");
        row = engine::GameObject::Create("Row");
        row->transform().SetParent(&object->transform(), false);
        controls = object->AddComponent<HUD_ExtraControls>();
        controls->SetRow(row);
        // The image is on the root and the label on a child, which is where Shown() looks for
        // them.
        controls->SetControlTemplate(
            engine::Assets::Create<engine::Prefab>("Control", [](engine::GameObject& root) {
                root.AddComponent<engine::Image>();
                engine::GameObject* text = engine::GameObject::Create("Text");
                text->transform().SetParent(&root.transform(), false);
                text->AddComponent<engine::RichTextLabel>();
            }));
    }
    // The icon's name and the text of the control at `index`.
    std::string Shown(size_t index) const {
        engine::GameObject* control = controls->controls().at(index).Get();
        const engine::Sprite* icon = control->GetComponent<engine::Image>()->sprite().Get();
        // A control without a sprite reads as "-", so a null icon with the text "Cancel" gives "-
        // Cancel".
        return (icon ? icon->name() : "-") + " " +
               control->GetComponentInChildren<engine::RichTextLabel>()->text();
    }

    engine::GameObject* row = nullptr;
    HUD_ExtraControls* controls = nullptr;
    // These initialisers run before SetUp() but after the base fixture is constructed, so creating
    // assets has to work from then on.
    engine::Sprite* jump = engine::Assets::Create<engine::Sprite>("Icon.Jump");
    engine::Sprite* throwIcon = engine::Assets::Create<engine::Sprite>("Icon.Throw");
};

TEST_F(ExtraControlsTest, ControlsAreAddedToTheRowInOrderAndClearedAllAtOnce) {
    controls->AddControl(jump, "Drop");
    controls->AddControl(throwIcon, "Throw");
    ASSERT_EQ(controls->controls().size(), 2u);
    EXPECT_EQ(Shown(0), "Icon.Jump Drop");
    EXPECT_EQ(Shown(1), "Icon.Throw Throw");
    // Being in the list is not enough: the control must also hang under the row.
    EXPECT_EQ(&controls->controls()[1]->transform().parent()->gameObject(), row);

    // Copied rather than bound by reference, because ClearControls() empties the list it comes
    // from.
    const engine::Ref<engine::GameObject> first = controls->controls()[0];
    controls->ClearControls();
    EXPECT_FALSE(first);  // gone at once, so a new set can follow in the same frame
    EXPECT_TRUE(controls->controls().empty());
    EXPECT_TRUE(row->transform().children().empty());

    // A null icon does not stop the control from being added; its text still shows.
    controls->AddControl(nullptr, "Cancel");
    ASSERT_EQ(controls->controls().size(), 1u);
    EXPECT_EQ(Shown(0), "- Cancel");
    controls->ClearControls();
    // Clearing an empty row must do nothing, so callers need not check first.
    controls->ClearControls();  // nothing left
    EXPECT_TRUE(controls->controls().empty());
}

TEST_F(ExtraControlsTest, AControlWithoutATemplateIsReportedAndNotShown) {
    // Replaces the template from SetUp(), while the row stays set. The request must then leave the
    // list unchanged and log an error that names the control's text.
    controls->SetControlTemplate(nullptr);
    controls->AddControl(jump, "Drop");
    EXPECT_TRUE(controls->controls().empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "the control \"Drop\" needs a row and a control template"));
}

TEST_F(ExtraControlsTest, ATemplateWithAControlElementIsFilledThroughIt) {
    // A backdrop image comes first in the template; the element names the icon and text to fill.
    controls->SetControlTemplate(
        engine::Assets::Create<engine::Prefab>("Framed Control", [](engine::GameObject& root) {
            // An image on the root is what a search from the root would find first, so this
            // backdrop would receive the icon if the element were ignored.
            root.AddComponent<engine::Image>();
            engine::GameObject* iconObject = engine::GameObject::Create("Icon");
            iconObject->transform().SetParent(&root.transform(), false);
            engine::GameObject* textObject = engine::GameObject::Create("Text");
            textObject->transform().SetParent(&root.transform(), false);
            auto* element = root.AddComponent<HUD_ExtraControlElement>();
            element->SetIcon(iconObject->AddComponent<engine::Image>());
            element->SetText(textObject->AddComponent<engine::RichTextLabel>());
        }));
    controls->AddControl(jump, "Answer");
    ASSERT_EQ(controls->controls().size(), 1u);
    engine::GameObject* control = controls->controls()[0].Get();
    // The backdrop stays without a sprite, which shows that the icon went through the element to
    // the child image and was not also written to the root.
    EXPECT_FALSE(control->GetComponent<engine::Image>()->sprite());
    EXPECT_EQ(control->transform().GetChild(0)->gameObject().GetComponent<engine::Image>()->sprite().Get(),
              jump);
    EXPECT_EQ(control->GetComponentInChildren<engine::RichTextLabel>()->text(), "Answer");
}

}  // namespace
