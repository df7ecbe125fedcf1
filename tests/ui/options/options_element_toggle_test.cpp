/*
 * Checks a toggle row with an "on" and an "off" label: how it takes its starting value, flips on
 * input and survives a save and a load. The fixture leaves the row unstarted, so a test can set
 * the live value before the first frame reads it.
 */
#include "ui/options/options_element_toggle.h"

#include <gtest/gtest.h>

#include "engine/scene/game_object.h"
#include "engine/ui/label.h"
#include "support/runtime_fixture.h"

namespace {

// The overrides link the row to a setting: one copies `live` into the row's flag, the other copies
// the flag back and counts the call.
class RecordingToggle : public OptionsElement_Toggle {
public:
    void InitializeValue() override { _toggleIsActive = live; }
    void ValueUpdated() override {
        live = _toggleIsActive;
        ++applied;
    }
    bool live = false;
    int applied = 0;
};

class ToggleRowTest : public veyran::testing::RuntimeTest {
protected:
    ToggleRowTest() {
        engine::GameObject* object = engine::GameObject::Create("Rumble");
        on = object->AddComponent<engine::Label>();
        off = object->AddComponent<engine::Label>();
        row = object->AddComponent<RecordingToggle>();
        row->SetLabels(on, off);
        row->SetColors(kSelected, kDeselected);
        row->SetSavableValuesId("rumble");
    }

    static constexpr engine::Color kSelected{1, 1, 0, 1};
    static constexpr engine::Color kDeselected{0.2f, 0.2f, 0.2f, 1};
    engine::Label* on = nullptr;
    engine::Label* off = nullptr;
    RecordingToggle* row = nullptr;
};

TEST_F(ToggleRowTest, StartTakesTheLiveValueShowsItAndAppliesItOnce) {
    row->live = true;
    StepFrames(1);
    EXPECT_TRUE(row->toggleIsActive());
    EXPECT_EQ(row->applied, 1);
    EXPECT_EQ(on->color(), kSelected);
    EXPECT_EQ(off->color(), kDeselected);
}

TEST_F(ToggleRowTest, SelectLeftAndRightEachFlipTheRow) {
    StepFrames(1);
    row->ReceiveSelect();
    EXPECT_TRUE(row->live);
    // Left and right have no fixed meaning: both flip, so the flag runs true, false, true.
    row->ReceiveLeft();
    EXPECT_FALSE(row->live);
    row->ReceiveRight();
    EXPECT_TRUE(row->live);
    EXPECT_EQ(on->color(), kSelected);
}

TEST_F(ToggleRowTest, SavedFlagComesBackAndAMissingOneChangesNothing) {
    StepFrames(1);
    row->Toggle();
    SaveChunk::SavableValues values;
    row->Save(values);
    EXPECT_TRUE(values.GetBool("rumble"));

    // Flipped back to false first, so the true seen after loading must come from the saved values.
    row->Toggle();
    row->Load(values);
    EXPECT_TRUE(row->toggleIsActive());
    EXPECT_TRUE(row->live);

    // A missing key must not even re-apply the present value, which the flag alone would not show.
    const int applied = row->applied;
    row->Load(SaveChunk::SavableValues{});
    EXPECT_TRUE(row->toggleIsActive());
    EXPECT_EQ(row->applied, applied);
}

}  // namespace
