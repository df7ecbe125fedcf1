#pragma once

#include "engine/scene/component.h"
#include "player/input/input_device_index_pair.h"

namespace Corvo::Common::Input {

// An action set: the buttons and axes one player reads for one purpose (play, menus), written by
// the pollers of the device kind the set names. While `disabled` the set reads as idle: buttons
// released without edges, axes zero once written.
class InputSystem : public engine::Component {
public:
    // Rebuilds every button and axis to its constructed state; runs when the set starts. Empty here.
    virtual void ClearInput() {}

    // ---- Queries ----------------------------------------------------------------------------------
    const InputDeviceIndexPair& deviceIndexPair() const { return deviceIndexPair_; }
    bool disabled() const { return disabled_; }

    // ---- Commands ---------------------------------------------------------------------------------
    void SetDeviceIndexPair(const InputDeviceIndexPair& pair) { deviceIndexPair_ = pair; }
    void SetInputDeviceData(engine::Ref<InputDeviceData> device) {
        deviceIndexPair_.inputDeviceData = device;
    }
    void SetPlayerIndex(int index) { deviceIndexPair_.index = index; }
    void SetDisabled(bool disabled) { disabled_ = disabled; }  // the player's input gate owns this

private:
    void Start() override { ClearInput(); }

    InputDeviceIndexPair deviceIndexPair_;  // the device kind that feeds the set, and the player index
    bool disabled_ = false;
};

}  // namespace Corvo::Common::Input
