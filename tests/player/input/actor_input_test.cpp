/*
 * Checks when a player's input gate lets the character and menu action sets read keys, and which
 * device each set listens to. The fixture creates the configuration and device assets, then builds
 * players whose keyboard pollers feed the two sets. Key, pad and platform states are faked through
 * the input class, and frames are stepped by hand. A step component added after the pollers reads
 * the sets from inside a frame, which is how the countdown tests see each frame of a window. Later
 * fixtures reuse the same assets for device choice per platform and for prompt icons.
 */
#include "player/input/actor_input.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "devtools/actor_debug.h"
#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "foundation/utility/global_references.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "player/input/action_sets.h"
#include "player/input/input_controller_keyboard_character.h"
#include "player/input/input_controller_keyboard_menu.h"
#include "player/input/input_icon_assigner.h"
#include "progression/application_config_data.h"
#include "support/printers.h"
#include "support/runtime_fixture.h"
#include "ui/menus/pause_receiver.h"

namespace {

using Corvo::Common::Input::InputDeviceData;
using engine::Input;
using engine::KeyCode;
using engine::RuntimePlatform;
using veyran::testing::PrintTo;

// Runs a step inside every frame's updates, after the pollers (it is created after them).
class FrameStep : public engine::Component {
public:
    // Called once per frame while set. A step that captures locals by reference must not outlive
    // them, so it has to be cleared before they go out of scope if more frames can follow.
    std::function<void()> step;

private:
    void Update() override {
        if (step) step();
    }
};

// The configuration, the global references with the four device kinds, and players built from
// a player behaviour (optional), the input gate, both sets and the keyboard pollers.
class ActorInputTest : public veyran::testing::RuntimeTest {
protected:
    ActorInputTest() {
        engine::Assets::Create<ApplicationConfigData>("ApplicationConfig");
        auto* globals = engine::Assets::Create<GlobalReferences>("GlobalReferences");
        // The device pointers are declared further down with initialisers, and those run before
        // this constructor's body, so they are already filled in here.
        globals->keyboardDevice = keyboard;
        globals->xInputDevice = gamepad;
        globals->mobileDevice = touch;
        globals->macXCIDevice = mac;
        Input::SetPlatform(RuntimePlatform::WindowsDesktop);
    }

    Actor_Input* MakePlayer(const char* name, bool withPlayerBehaviour = true, bool withDebug = false) {
        engine::GameObject* object = engine::GameObject::Create(name);
        // The batch stays open until the function returns, so the sets, pollers and behaviours are
        // all wired together before it closes.
        engine::CreationBatch batch(world());
        auto* character = object->AddComponent<InputSystem_Character>();
        auto* menu = object->AddComponent<InputSystem_Menu>();
        auto* characterPoller = object->AddComponent<InputController_Keyboard_Character>();
        characterPoller->SetInputSystem(character);
        auto* menuPoller = object->AddComponent<InputController_Keyboard_Menu>();
        menuPoller->SetInputSystem(menu);
        // The list's element type is spelled out because the two pollers have different pointer
        // types, from which no common type would be deduced.
        for (Corvo::Common::Input::InputController* poller :
             std::initializer_list<Corvo::Common::Input::InputController*>{characterPoller, menuPoller}) {
            // Has to match the platform chosen in the constructor, and the device below has to
            // match the one given to the lead player, for held keys to reach the sets.
            poller->SetSupportedPlatforms({RuntimePlatform::WindowsDesktop});
            poller->SetSupportedDevices({keyboard});
        }
        auto* actor = object->AddComponent<Actor>();
        auto* input = object->AddComponent<Actor_Input>();
        input->SetInputSystems(character, menu);
        std::vector<ActorBehaviour*> behaviours;
        // Left out on request, to build an actor that cannot say which player it is.
        if (withPlayerBehaviour) behaviours.push_back(object->AddComponent<Actor_Player>());
        behaviours.push_back(input);
        if (withDebug) behaviours.push_back(object->AddComponent<Actor_Debug>());
        actor->SetActorBehaviours(behaviours);
        // Added last so that its update follows the pollers'. With several players this points to
        // the step of the one made most recently.
        frameStep = object->AddComponent<FrameStep>();
        return input;
    }

    // Whether the character set's jump reads held in each of `frames` frames, seen from inside the
    // frame's updates; `during` runs first in the first of them.
    std::vector<bool> JumpHeldPerFrame(Actor_Input* input, int frames, const std::function<void()>& during) {
        std::vector<bool> seen;
        bool first = true;
        frameStep->step = [&] {
            // The request runs before the first reading, so the first entry already shows its
            // effect.
            if (first && during) during();
            first = false;
            seen.push_back(input->inputSystem_Character()->jump.down());
        };
        StepFrames(frames);
        // The step refers to locals of this function and must not run after it returns.
        frameStep->step = nullptr;
        return seen;
    }

    InputDeviceData* keyboard = engine::Assets::Create<InputDeviceData>("Keyboard");
    InputDeviceData* gamepad = engine::Assets::Create<InputDeviceData>("XInput");
    InputDeviceData* touch = engine::Assets::Create<InputDeviceData>("Mobile");
    InputDeviceData* mac = engine::Assets::Create<InputDeviceData>("MacXCI");
    FrameStep* frameStep = nullptr;
};

TEST_F(ActorInputTest, ACharacterWindowOfFiveFramesIdlesThatFrameAndTheNextFour) {
    Actor_Input* input = MakePlayer("Hero");
    // The key is never released, so each idle reading below comes from the window and not from the
    // key.
    Input::SetKey(KeyCode::Space, true);
    StepFrames(1);
    ASSERT_TRUE(input->inputSystem_Character()->jump.down());

    const std::vector<bool> seen =
        JumpHeldPerFrame(input, 7, [input] { input->DisableCharacterInputForFrames(5); });
    // The frame of the request counts as the first of the five: entries 0 to 4 are idle, and entry
    // 5 reads the held key again.
    EXPECT_EQ(seen, (std::vector<bool>{false, false, false, false, false, true, true}));
    EXPECT_FALSE(input->inputSystem_Character()->jump.onDown());  // held all along: no fresh edge after
}

TEST_F(ActorInputTest, AMenuWindowLeavesTheCharacterSetAlone) {
    Actor_Input* input = MakePlayer("Hero");
    Input::SetKey(KeyCode::Space, true);  // jump and confirm
    StepFrames(1);
    std::vector<bool> confirm;
    frameStep->step = [&] {
        // The list is empty only in the first frame, so the window is requested once and then left
        // to run out.
        if (confirm.empty()) input->DisableMenuInputForFrames(5);
        confirm.push_back(input->inputSystem_Menu()->confirm.down());
        EXPECT_TRUE(input->inputSystem_Character()->jump.down());
    };
    StepFrames(6);
    EXPECT_EQ(confirm, (std::vector<bool>{false, false, false, false, false, true}));
    // The menu window has its own count; the character's stays at zero.
    EXPECT_EQ(input->characterInputDisabledFrames(), 0);
}

TEST_F(ActorInputTest, ANewRequestReplacesTheRemainingCountEvenWhenShorter) {
    Actor_Input* input = MakePlayer("Hero");
    Input::SetKey(KeyCode::Space, true);
    StepFrames(1);
    const std::vector<bool> seen = JumpHeldPerFrame(input, 4, [input] {
        input->DisableCharacterInputForFrames(5);
        input->DisableCharacterInputForFrames(2);
    });
    // The count goes to 5 and then to 2, giving two idle frames. Keeping the longer request would
    // leave all four idle, and so would adding them up.
    EXPECT_EQ(seen, (std::vector<bool>{false, false, true, true}));
}

TEST_F(ActorInputTest, AWindowOfOneEndsAtThatFramesLateCall) {
    Actor_Input* input = MakePlayer("Hero");
    Input::SetKey(KeyCode::Space, true);
    StepFrames(1);
    const std::vector<bool> seen =
        JumpHeldPerFrame(input, 2, [input] { input->DisableCharacterInputForFrames(1); });
    // The count drops late in the frame, after the updates that read the sets, so a window of one
    // still silences the frame that asked for it.
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

TEST_F(ActorInputTest, WhilePausedTheCharacterSetStaysIdleAndTheMenuSetLive) {
    Actor_Input* input = MakePlayer("Hero");
    Input::SetKey(KeyCode::Space, true);
    StepFrames(1);
    PauseReceiver::Pause();
    StepFrames(3);
    EXPECT_TRUE(input->inputSystem_Character()->disabled());
    EXPECT_FALSE(input->inputSystem_Character()->jump.down());
    EXPECT_TRUE(input->inputSystem_Menu()->confirm.down());
    // Pausing idles the set without using the frame count, so no leftover window remains to delay
    // input after the pause.
    EXPECT_EQ(input->characterInputDisabledFrames(), 0);

    PauseReceiver::Unpause();
    // One stepped frame is enough for the set to be enabled and the key, still held, to be read
    // again.
    StepFrames(1);
    EXPECT_FALSE(input->inputSystem_Character()->disabled());
    EXPECT_TRUE(input->inputSystem_Character()->jump.down());
}

TEST_F(ActorInputTest, APlayerCreatedWhilePausedStartsWithItsCharacterSetIdle) {
    PauseReceiver::Pause();
    Actor_Input* input = MakePlayer("Hero");
    // No frame has been stepped yet: the set is already idle when creation is finished, so there
    // is no first frame in which a paused player could act.
    EXPECT_TRUE(input->inputSystem_Character()->disabled());
    EXPECT_FALSE(input->inputSystem_Menu()->disabled());
}

TEST_F(ActorInputTest, TheLeadPlayerUsesTheKeyboardAndTheSecondAGamepad) {
    // Creation order matters: the first player made becomes the lead and the next one the second.
    Actor_Input* lead = MakePlayer("Lead");
    Actor_Input* second = MakePlayer("Second");
    StepFrames(1);
    EXPECT_EQ(lead->inputSystem_Character()->deviceIndexPair().inputDeviceData.Get(), keyboard);
    EXPECT_EQ(lead->inputSystem_Menu()->deviceIndexPair().inputDeviceData.Get(), keyboard);
    EXPECT_EQ(second->inputSystem_Character()->deviceIndexPair().inputDeviceData.Get(), gamepad);
    EXPECT_EQ(second->inputSystem_Menu()->deviceIndexPair().inputDeviceData.Get(), gamepad);
}

// One row of the table: the platform, whether pad 0 is connected, and the names of the device
// assets expected for the lead player and for the second.
struct DeviceCase {
    const char* name;
    RuntimePlatform platform;
    bool padZeroConnected;
    const char* lead;
    const char* second;
};

class DeviceChoice : public ActorInputTest, public ::testing::WithParamInterface<DeviceCase> {};

TEST_P(DeviceChoice, FollowsTheTargetAndTheLeadPlayersPad) {
    // Replaces the Windows platform set by the fixture's constructor. No player is built, as the
    // configuration is asked directly.
    Input::SetPlatform(GetParam().platform);
    Input::SetGamepadConnected(0, GetParam().padZeroConnected);
    const auto* config = ApplicationConfigData::instance();
    ASSERT_NE(config->GetCurrentInputDevice(true), nullptr);
    // The argument says whether the lead player is meant: true for the lead, false for the second.
    EXPECT_EQ(config->GetCurrentInputDevice(true)->name(), GetParam().lead);
    EXPECT_EQ(config->GetCurrentInputDevice(false)->name(), GetParam().second);
}

// On desktops the lead player gets the keyboard until pad 0 is connected, then the same pad kind
// as the second player, who has it in either case. The phone row keeps touch even with a pad
// connected, and the console row gives a pad with none connected.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceChoice,
    ::testing::Values(DeviceCase{"Windows", RuntimePlatform::WindowsDesktop, false, "Keyboard", "XInput"},
                      DeviceCase{"WindowsPad", RuntimePlatform::WindowsDesktop, true, "XInput", "XInput"},
                      DeviceCase{"Linux", RuntimePlatform::LinuxDesktop, false, "Keyboard", "XInput"},
                      DeviceCase{"Mac", RuntimePlatform::MacDesktop, false, "Keyboard", "MacXCI"},
                      DeviceCase{"MacPad", RuntimePlatform::MacDesktop, true, "MacXCI", "MacXCI"},
                      DeviceCase{"Phone", RuntimePlatform::AndroidPhone, true, "Mobile", "Mobile"},
                      DeviceCase{"IPhone", RuntimePlatform::IPhone, false, "Mobile", "Mobile"},
                      DeviceCase{"Console", RuntimePlatform::Switch, false, "XInput", "XInput"}));

TEST_F(ActorInputTest, WithoutAPlayerBehaviourTheActorCountsAsTheLeadPlayer) {
    Actor_Input* lead = MakePlayer("Lead");
    // Made second, yet it gets the keyboard; with a player behaviour it would get the gamepad, as
    // in the two-player test above.
    Actor_Input* other = MakePlayer("Other", false);
    StepFrames(1);
    EXPECT_EQ(lead->inputSystem_Character()->deviceIndexPair().inputDeviceData.Get(), keyboard);
    EXPECT_EQ(other->inputSystem_Character()->deviceIndexPair().inputDeviceData.Get(), keyboard);
}

TEST_F(ActorInputTest, AMissingDeviceAssetIsLoggedAndLeavesTheSetsIdle) {
    // Cleared before the player is made, so the lead player's device lookup finds nothing. The key
    // is still pressed below, to show that the sets stay idle for want of a device.
    GlobalReferences::instance()->keyboardDevice = nullptr;
    Actor_Input* input = MakePlayer("Hero");
    Input::SetKey(KeyCode::Space, true);
    StepFrames(1);
    EXPECT_FALSE(input->inputSystem_Character()->jump.down());
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error,
                     "Actor_Input on \"Hero\": the configuration gives no input device for the lead player"));
}

TEST_F(ActorInputTest, SetPlayerIndexReachesBothSetsAndAPadlessIndexIsLogged) {
    Actor_Input* input = MakePlayer("Hero");
    StepFrames(1);
    // Both sets have the new index as soon as the call returns, with no frame in between.
    input->SetPlayerIndex(1);
    EXPECT_EQ(input->inputSystem_Character()->deviceIndexPair().index, 1);
    EXPECT_EQ(input->inputSystem_Menu()->deviceIndexPair().index, 1);
    input->SetPlayerIndex(4);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "player index 4 names no gamepad"));
}

TEST_F(ActorInputTest, AMissingActionSetIsLoggedAndNothingElseBreaks) {
    engine::GameObject* object = engine::GameObject::Create("Broken");
    {
        // The inner scope closes the batch before any frame is stepped. The input systems are
        // deliberately never set on this actor.
        engine::CreationBatch batch(world());
        auto* actor = object->AddComponent<Actor>();
        auto* input = object->AddComponent<Actor_Input>();
        actor->SetActorBehaviours({input});
    }
    StepFrames(2);
    Actor_Input* input = object->GetComponent<Actor_Input>();
    // These calls and the frames after them have to get by without either set; reaching the log
    // check at all is part of the test.
    input->DisableCharacterInputForFrames(3);
    input->SetPlayerIndex(1);
    StepFrames(2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "Actor_Input on \"Broken\": the character action set is not assigned"));
}

TEST_F(ActorInputTest, WithoutAnInputBehaviourThereAreNoActionSets) {
    // Both helpers accept a null input behaviour and pass the null on, so callers have one result
    // to test instead of two.
    EXPECT_EQ(CharacterActions(nullptr), nullptr);
    EXPECT_EQ(MenuActions(nullptr), nullptr);
    const Actor_Input* input = MakePlayer("Jory");
    EXPECT_EQ(CharacterActions(input), input->inputSystem_Character());
    EXPECT_EQ(MenuActions(input), input->inputSystem_Menu());
}

TEST_F(ActorInputTest, TheDebugTextNamesTheCharacterSetsDevice) {
    MakePlayer("Hero", true, true);
    // The text needs both the debug behaviour, requested above, and the actor's debug switch.
    engine::GameObject::Find("Hero")->GetComponent<Actor>()->SetDebug(true);
    StepFrames(2);
    const std::string& text = engine::GameObject::Find("Hero")->GetComponent<Actor_Debug>()->lastDebugInfo();
    // The newline is part of the search, so the device name must end its line and a longer name
    // would not match.
    EXPECT_NE(text.find("Input Device: Keyboard\n"), std::string::npos) << text;
}

// Sets up a prompt with an image and an assigner but no player, so the icon depends on the
// configured devices alone. Jump has an icon on both devices and Interact only on the gamepad,
// which lets a test tell from the sprite which device was consulted.
class InputIconAssignerTest : public ActorInputTest {
protected:
    void SetUp() override {
        keyboard->AddDeviceButtonIcon({"Character.Jump", spaceIcon, "Key_Space"});
        gamepad->AddDeviceButtonIcon({"Character.Jump", aIcon, "Pad_A"});
        gamepad->AddDeviceButtonIcon({"Character.Interact", xIcon, "Pad_X"});
        engine::GameObject* object = engine::GameObject::Create("Prompt");
        image = object->AddComponent<engine::Image>();
        assigner = object->AddComponent<InputIconAssigner>();
        assigner->SetIconID("Character.Jump");
        // The test never hands over the image; after this call the assigner refers to the one on
        // its own object, so the image has to be added first.
        assigner->Reset();
    }

    engine::Sprite* spaceIcon = engine::Assets::Create<engine::Sprite>("Space");
    engine::Sprite* aIcon = engine::Assets::Create<engine::Sprite>("A");
    engine::Sprite* xIcon = engine::Assets::Create<engine::Sprite>("X");
    engine::Image* image = nullptr;
    InputIconAssigner* assigner = nullptr;
};

TEST_F(InputIconAssignerTest, ShowsTheLeadPlayersIconWhenItStarts) {
    EXPECT_EQ(assigner->image(), image);
    // The icon is assigned on the first frame, not at creation.
    EXPECT_FALSE(image->sprite());
    StepFrames(1);
    EXPECT_EQ(image->sprite().Get(), spaceIcon);
}

TEST_F(InputIconAssignerTest, TheSecondPlayersDeviceFromTheNextAssignment) {
    StepFrames(1);
    assigner->SetAsSecondPlayer();
    // Choosing the second player only changes which device is asked next; the sprite stays until
    // something triggers an assignment.
    EXPECT_EQ(image->sprite().Get(), spaceIcon);
    assigner->InputChangeReceived();
    EXPECT_EQ(image->sprite().Get(), aIcon);
    // Overriding the ID assigns at once. Only the gamepad has this icon, so the result also shows
    // that the second player's choice is kept.
    assigner->OverrideIconId("Character.Interact");
    EXPECT_EQ(image->sprite().Get(), xIcon);
}

TEST_F(InputIconAssignerTest, AnActionTheDeviceLacksShowsNoSprite) {
    StepFrames(1);
    // The sprite held the space icon after the first frame, so this shows that a failed lookup
    // clears it and does not leave the old icon standing.
    assigner->OverrideIconId("Character.AlienAbility1");
    EXPECT_FALSE(image->sprite());
}

}  // namespace
