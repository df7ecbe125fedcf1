/*
 * Hides the layout pictures on waking, then matches the current input device against each page's
 * list on every update, so a change of device shows without any event.
 */
#include "ui/options/subpage_controller.h"

#include <algorithm>

#include "progression/application_config_data.h"

void Subpage_Controller::Awake() {
    for (const ControllerPage& page : _controllerPages)
        if (engine::GameObject* object = page.parentObject.Get()) object->SetActive(false);
}

void Subpage_Controller::Update() {
    const ApplicationConfigData* config = ApplicationConfigData::instance();
    const Corvo::Common::Input::InputDeviceData* device =
        config ? config->GetCurrentInputDevice(true) : nullptr;
    for (const ControllerPage& page : _controllerPages) {
        engine::GameObject* object = page.parentObject.Get();
        if (!object) continue;
        // Devices match by identity, not by content; with no config or no device every picture is
        // hidden.
        const bool shown =
            device && std::any_of(page.inputDevices.begin(), page.inputDevices.end(),
                                  [device](const auto& listed) { return listed.Get() == device; });
        // Touches the object only when its state differs.
        if (object->activeSelf() != shown) object->SetActive(shown);
    }
}
