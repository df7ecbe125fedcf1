/*
 * Checks how ApplicationConfigData picks a platform row and an input device for the platform the
 * game runs on. The fixture fills a two-row platform table and the device references on
 * GlobalReferences with the same three device assets; the tests then switch the platform through
 * engine::Input and ask again on the same configuration, so the answer must follow the switch.
 */
#include "progression/application_config_data.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/input/runtime_platform.h"
#include "engine/runtime/runtime.h"
#include "foundation/utility/global_references.h"
#include "player/input/input_device_data.h"
#include "support/runtime_fixture.h"

namespace {

using Corvo::Common::Input::InputDeviceData;
using engine::RuntimePlatform;

// A configuration whose table lists the desktops twice (the first row wins) and no console.
class ApplicationConfigDataTest : public veyran::testing::RuntimeTest {
protected:
    void SetUp() override {
        config = engine::Assets::Create<ApplicationConfigData>("ApplicationConfig");
        globals = engine::Assets::Create<GlobalReferences>("GlobalReferences");
        globals->keyboardDevice = keyboard;
        globals->xInputDevice = gamepad;
        globals->mobileDevice = touch;
        // LinuxDesktop stands in both rows with different devices, so swapping the rows would
        // change its answer. AndroidPhone is only in the second.
        config->SetPlatforms({
            {{RuntimePlatform::WindowsDesktop, RuntimePlatform::LinuxDesktop}, keyboard},
            {{RuntimePlatform::LinuxDesktop, RuntimePlatform::AndroidPhone}, touch},
        });
    }

    ApplicationConfigData* config = nullptr;
    GlobalReferences* globals = nullptr;
    // The default initialisers run after the RuntimeTest base is constructed and before SetUp,
    // which hands these devices out.
    InputDeviceData* keyboard = engine::Assets::Create<InputDeviceData>("Keyboard");
    InputDeviceData* gamepad = engine::Assets::Create<InputDeviceData>("Gamepad");
    InputDeviceData* touch = engine::Assets::Create<InputDeviceData>("Touch");
};

TEST_F(ApplicationConfigDataTest, TheRunningPlatformsRowIsTheFirstThatListsIt) {
    engine::Input::SetPlatform(RuntimePlatform::LinuxDesktop);
    ASSERT_NE(config->currentPlatformInfo(), nullptr);
    EXPECT_EQ(config->currentPlatformInfo(), &config->platforms()[0]);
    engine::Input::SetPlatform(RuntimePlatform::AndroidPhone);
    EXPECT_EQ(config->currentPlatformInfo(), &config->platforms()[1]);
    engine::Input::SetPlatform(RuntimePlatform::PS4);
    EXPECT_EQ(config->currentPlatformInfo(), nullptr);
    EXPECT_FALSE(config->platforms()[0].PlatformSupported(RuntimePlatform::PS4));
}

TEST_F(ApplicationConfigDataTest, APhoneShowsTheTouchControlsForEveryPlayer) {
    // IPhone stands in neither row, so the touch device cannot come from the table here.
    engine::Input::SetPlatform(RuntimePlatform::IPhone);
    EXPECT_EQ(config->GetCurrentInputDevice(true), touch);
    EXPECT_EQ(config->GetCurrentInputDevice(false), touch);
    engine::Input::SetPlatform(RuntimePlatform::WindowsDesktop);
    // On a desktop the flag matters: true gives the keyboard and false the gamepad, whereas the
    // phone above ignores it.
    EXPECT_EQ(config->GetCurrentInputDevice(true), keyboard);
    EXPECT_EQ(config->GetCurrentInputDevice(false), gamepad);
}

}  // namespace
