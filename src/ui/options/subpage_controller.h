#pragma once

#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "player/input/input_device_data.h"

// The controller-layout sub-page: shows every layout picture made for the lead player's current
// input device (several, or none, may show).
class Subpage_Controller : public engine::Component {
public:
    struct ControllerPage {
        engine::Ref<engine::GameObject> parentObject;  // one layout picture
        std::vector<engine::Ref<Corvo::Common::Input::InputDeviceData>> inputDevices;
    };

    void SetControllerPages(std::vector<ControllerPage> pages) { _controllerPages = std::move(pages); }

private:
    void Awake() override;  // every picture hidden
    void Update() override;

    std::vector<ControllerPage> _controllerPages;
};
