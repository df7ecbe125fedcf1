/*
 * Covers the lookup of a button's icon and glyph name on a device asset by action identifier.
 * Three records, two of them under one identifier, let the tests tell a first match, a miss and a
 * record without a sprite apart.
 */
#include "player/input/input_device_data.h"

#include <gtest/gtest.h>

#include "engine/runtime/runtime.h"
#include "support/runtime_fixture.h"

namespace {

using Corvo::Common::Input::InputDeviceData;

class InputDeviceDataTest : public veyran::testing::RuntimeTest {
protected:
    InputDeviceData* device = engine::Assets::Create<InputDeviceData>("Gamepad");
    engine::Sprite* first = engine::Assets::Create<engine::Sprite>("A button");
    engine::Sprite* second = engine::Assets::Create<engine::Sprite>("Cross button");

    void SetUp() override {
        device->AddDeviceButtonIcon({"Character.Jump", first, "Gamepad_A"});
        device->AddDeviceButtonIcon({"Character.Jump", second, "Gamepad_Cross"});
        device->AddDeviceButtonIcon({"Character.Interact", nullptr, "Gamepad_X"});
    }
};

TEST_F(InputDeviceDataTest, TheFirstRecordOfAnIdentifierWins) {
    EXPECT_EQ(device->GetDeviceButtonIcon("Character.Jump").Get(), first);
    // The name comes back as a pointer that is null on a miss, so it is checked before being
    // dereferenced.
    ASSERT_NE(device->GetTMPSpriteName("Character.Jump"), nullptr);
    EXPECT_EQ(*device->GetTMPSpriteName("Character.Jump"), "Gamepad_A");
}

TEST_F(InputDeviceDataTest, AnIdentifierNoRecordCarriesGivesNoIconAndNoGlyph) {
    EXPECT_FALSE(device->GetDeviceButtonIcon("Character.Dodge"));
    EXPECT_EQ(device->GetTMPSpriteName("Character.Dodge"), nullptr);
    EXPECT_FALSE(device->GetDeviceButtonIcon("character.jump"));  // identifiers compare exactly
    // A miss is an ordinary answer: none of these lookups logs anything.
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(InputDeviceDataTest, ARecordWithoutASpriteStillHasItsGlyphName) {
    // The icon lookup reads like a miss here; the glyph name shows that the record was found.
    EXPECT_FALSE(device->GetDeviceButtonIcon("Character.Interact"));
    EXPECT_EQ(*device->GetTMPSpriteName("Character.Interact"), "Gamepad_X");
}

}  // namespace
