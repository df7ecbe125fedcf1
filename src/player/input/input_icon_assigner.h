#pragma once

#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/ui/image.h"

// Shows the current device's icon for one action on an interface image: the lead player's device,
// or the second player's when `_secondPlayer` is set. An action the device has no icon for shows no
// sprite.
class InputIconAssigner : public engine::Component {
public:
    // ---- Commands ---------------------------------------------------------------------------------
    void OverrideIconId(std::string_view newId);        // shows the icon of another action at once
    void InputChangeReceived();                         // the device in use changed: shows its icon
    void SetAsFirstPlayer() { _secondPlayer = false; }  // takes effect at the next assignment
    void SetAsSecondPlayer() { _secondPlayer = true; }

    // ---- Queries ----------------------------------------------------------------------------------
    engine::Image* image() const { return _image.Get(); }
    const std::string& iconID() const { return _iconID; }
    bool secondPlayer() const { return _secondPlayer; }

    // ---- Authoring --------------------------------------------------------------------------------
    void SetIconID(std::string id) { _iconID = std::move(id); }
    void SetImage(engine::Image* image) { _image = image; }
    void Reset();  // the image becomes the one on the same object

private:
    void Start() override { AssignIcon(); }
    void AssignIcon();

    std::string _iconID;                // an action identifier such as "Character.Jump"
    bool _secondPlayer = false;         // use the second player's device
    engine::Ref<engine::Image> _image;  // none: nothing to show it on
};
