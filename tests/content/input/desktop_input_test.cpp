// A pad plugged into a desktop: it drives the menus and the hero while it is in, the keyboard again
// once it is out, and nothing along the way is reported as broken.

#include <gtest/gtest.h>

#include <string>

#include "engine/input/input.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "foundation/utility/global_references.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "player/input/actor_input.h"
#include "player/input/input_system_character.h"
#include "player/input/input_system_menu.h"
#include "progression/saving/save_system_fixture.h"
#include "support/shipped_script.h"

namespace {

using engine::GamepadSide;
using engine::Input;
using engine::KeyCode;
using engine::LogLevel;

class DesktopInputTest : public veyran::testing::SaveSystemTest {
protected:
    void PlayTo(float seconds) {
        while (engine::Time::unscaledTime() < seconds - kFrame / 2) StepFrames(1);
    }
    static Actor* Jory() { return Actor_Player::leadPlayer(); }
    static const Corvo::Common::Input::InputDeviceData* Device() {
        return Jory()
            ->GetComponent<Actor_Input>()
            ->inputSystem_Character()
            ->deviceIndexPair()
            .inputDeviceData.Get();
    }
    // How far he walks on the ground in half a second while `hold` is held, then let go.
    template <class Hold, class Release>
    float Walked(Hold hold, Release release) {
        const engine::Vector3 from = Jory()->transform().position();
        hold();
        StepSeconds(0.5f);
        release();
        StepSeconds(0.5f);  // he comes to rest before the next move
        const engine::Vector3 to = Jory()->transform().position();
        return glm::length(engine::Vector2(to.x - from.x, to.z - from.z));
    }
    // The pad walks him up the road and the keys back down, so he stays in the clearing.
    float WalkedOnPad() {
        return Walked(
            [] {
                Input::SetGamepadStick(0, GamepadSide::Left, {0, 1});
            },
            [] {
                Input::SetGamepadStick(0, GamepadSide::Left, {0, 0});
            });
    }
    float WalkedOnKeys() {
        return Walked([] { Input::SetKey(KeyCode::S, true); }, [] { Input::SetKey(KeyCode::S, false); });
    }
    // What every form switch does to him: each behaviour takes its references and its device again.
    static void ReassignAsAFormSwitchDoes() { Jory()->AssignActorReferences(); }

    std::string Errors() const {
        std::string all;
        for (const engine::LogEntry& entry : log.entries())
            if (entry.level == LogLevel::Error) all += entry.text + "\n";
        return all;
    }
};

TEST_F(DesktopInputTest, APadDrivesTheMenusAndJoryWhileItIsInAndTheKeyboardAgainOnceItIsOut) {
    Input::SetGamepadConnected(0, true);
    // The title screen, New Game and the intro's skip, all on the pad.
    veyran::testing::PlayScriptText("at 2 tap pad 0 A\nat 3 tap pad 0 A\nat 6 tap pad 0 A\n", "pad");
    runtime->Boot("MainMenu");
    PlayTo(21);
    ASSERT_NE(Jory(), nullptr) << "the pad has not taken him into the game";
    const GlobalReferences* globals = GlobalReferences::instance();
    EXPECT_EQ(Device(), globals->xInputDevice.Get());
    EXPECT_GT(WalkedOnPad(), 1.0f);
    EXPECT_LT(WalkedOnKeys(), 0.05f);  // the keyboard's pollers stand aside
    ReassignAsAFormSwitchDoes();
    EXPECT_EQ(Device(), globals->xInputDevice.Get());
    EXPECT_GT(WalkedOnPad(), 1.0f);

    Input::SetGamepadConnected(0, false);
    StepFrames(2);
    EXPECT_EQ(Device(), globals->keyboardDevice.Get());  // at once, not at his next form switch
    EXPECT_GT(WalkedOnKeys(), 1.0f);
    ReassignAsAFormSwitchDoes();
    EXPECT_EQ(Device(), globals->keyboardDevice.Get());
    EXPECT_GT(WalkedOnKeys(), 1.0f);

    // And in again, with no form switch in between.
    Input::SetGamepadConnected(0, true);
    StepFrames(2);
    EXPECT_EQ(Device(), globals->xInputDevice.Get());
    EXPECT_GT(WalkedOnPad(), 1.0f);

    EXPECT_EQ(Errors(), "");
}

TEST_F(DesktopInputTest, TheMenusFollowAPadPluggedInAndPulledOutWhileTheyAreShown) {
    // The title screen on the keys, New Game on a pad plugged in meanwhile, and the intro's skip on
    // the keys again once it is out.
    veyran::testing::PlayScriptText(
        "at 2 tap key Return\nat 2.5 connect 0\nat 3 tap pad 0 A\nat 4 disconnect 0\nat 6 tap key Return\n",
        "pad in and out");
    runtime->Boot("MainMenu");
    PlayTo(21);
    ASSERT_NE(Jory(), nullptr) << "the menus did not take the pad's press, or the keys' after it";
    EXPECT_EQ(Device(), GlobalReferences::instance()->keyboardDevice.Get());
    EXPECT_GT(WalkedOnKeys(), 1.0f);
    EXPECT_EQ(Errors(), "");
}

TEST_F(DesktopInputTest, APadKindTheReferencesLackIsReportedOnceAndTheMenuKeepsItsDevice) {
    runtime->Boot("MainMenu");
    StepSeconds(1);
    GlobalReferences* globals = GlobalReferences::instance();
    engine::Ref<Corvo::Common::Input::InputDeviceData> pad = globals->xInputDevice;
    const auto* menu = engine::GameObject::Find("MainMenuCanvas")->GetComponent<InputSystem_Menu>();
    const auto reported = [this] {
        return log.Count(
            LogLevel::Error,
            "InputDeviceFollower on \"MainMenuCanvas\": the configuration gives no input device for "
            "the lead player");
    };
    globals->xInputDevice = nullptr;
    Input::SetGamepadConnected(0, true);
    StepSeconds(0.5f);
    EXPECT_EQ(menu->deviceIndexPair().inputDeviceData.Get(), globals->keyboardDevice.Get());
    EXPECT_EQ(reported(), 1);

    // Once the kind is there again the menu takes it, and a second loss is a new report.
    globals->xInputDevice = pad;
    StepFrames(2);
    EXPECT_EQ(menu->deviceIndexPair().inputDeviceData.Get(), pad.Get());
    globals->xInputDevice = nullptr;
    StepSeconds(0.5f);
    EXPECT_EQ(menu->deviceIndexPair().inputDeviceData.Get(), pad.Get());
    EXPECT_EQ(reported(), 2);
}

}  // namespace
