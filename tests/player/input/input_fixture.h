#pragma once

#include "engine/input/input.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "player/input/input_device_data.h"
#include "player/input/input_system_character.h"
#include "player/input/input_system_menu.h"
#include "support/runtime_fixture.h"

namespace input_test {

using Corvo::Common::Input::InputButton;
using Corvo::Common::Input::InputDeviceData;

// One player object with both action sets, three device kinds, and pollers added by the test. The
// runtime pretends to be a Windows desktop; every poller is authored for that target.
class InputFixture : public veyran::testing::RuntimeTest {
protected:
    InputFixture() {
        engine::Input::SetPlatform(engine::RuntimePlatform::WindowsDesktop);
        engine::Input::SetTouchAxisSmoothing(0);  // smoothed touch axes follow at once unless a test says
    }

    template <class Poller, class Set>
    Poller* AddPoller(Set* set, InputDeviceData* supported) {
        auto* poller = player->AddComponent<Poller>();
        poller->SetInputSystem(set);
        poller->SetSupportedPlatforms({engine::RuntimePlatform::WindowsDesktop});
        poller->SetSupportedDevices({supported});
        return poller;
    }

    void UseDevice(InputDeviceData* device) {
        character->SetInputDeviceData(device);
        menu->SetInputDeviceData(device);
    }

    InputDeviceData* keyboard = engine::Assets::Create<InputDeviceData>("Keyboard");
    InputDeviceData* touch = engine::Assets::Create<InputDeviceData>("Mobile");
    InputDeviceData* gamepad = engine::Assets::Create<InputDeviceData>("XInput");
    engine::GameObject* player = engine::GameObject::Create("Player");
    InputSystem_Character* character = player->AddComponent<InputSystem_Character>();
    InputSystem_Menu* menu = player->AddComponent<InputSystem_Menu>();
};

}  // namespace input_test
