#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/input.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "player/input/input_device_data.h"
#include "player/input/input_system_character.h"
#include "player/input/input_system_menu.h"
#include "support/printers.h"
#include "support/runtime_fixture.h"

namespace input_test {

using Corvo::Common::Input::InputButton;
using Corvo::Common::Input::InputDeviceData;
using veyran::testing::PrintTo;  // a BindingCase prints as its name

enum class Device { Keyboard, Touch, Gamepad };

// One row of a binding table: a control held on one device and the actions it must hold.
struct BindingCase {
    const char* name;
    Device device;
    std::function<void()> hold;
    std::vector<std::string> held;
};

// The names of the buttons of `set` that read held, in the table's order.
template <class Set>
std::vector<std::string> Held(const Set& set,
                              const std::vector<std::pair<std::string, InputButton Set::*>>& buttons) {
    std::vector<std::string> held;
    for (const auto& [name, button] : buttons)
        if ((set.*button).down()) held.push_back(name);
    return held;
}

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
    void Use(Device device) {
        UseDevice(device == Device::Keyboard ? keyboard : device == Device::Touch ? touch : gamepad);
    }

    InputDeviceData* keyboard = engine::Assets::Create<InputDeviceData>("Keyboard");
    InputDeviceData* touch = engine::Assets::Create<InputDeviceData>("Mobile");
    InputDeviceData* gamepad = engine::Assets::Create<InputDeviceData>("XInput");
    engine::GameObject* player = engine::GameObject::Create("Player");
    InputSystem_Character* character = player->AddComponent<InputSystem_Character>();
    InputSystem_Menu* menu = player->AddComponent<InputSystem_Menu>();
};

}  // namespace input_test
