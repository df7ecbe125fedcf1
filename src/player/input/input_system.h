#pragma once

#include "engine/scene/component.h"
#include "player/input/input_device_index_pair.h"

namespace Corvo::Common::Input {

// An action set: the buttons and axes one player reads for one purpose (play, menus), written by
// the pollers of the device kind the set names. While `disabled` the set reads as idle: buttons
// released without edges, axes zero once written.
//
// A change of device kind (another kind, or none) puts every button and axis at rest at once, before
// the new kind's pollers write: a poller writes only the actions its device has, so a value the old
// device left would otherwise stay for ever (a camera stick the keyboard never writes keeps turning
// the camera). A hold ended this way is cancelled, not released: no up edge fires, so nothing that
// acts on a release (a charged attack, a wheel choice) is triggered by a control the player never
// let go of.
class InputSystem : public engine::Component {
public:
    // Rebuilds every button and axis to its constructed state; runs when the set starts. Empty here.
    virtual void ClearInput() {}
    // Every button released without edges, every axis and turn zero; runs on a change of device kind.
    virtual void ResetToRest() { ClearInput(); }

    // ---- Queries ----------------------------------------------------------------------------------
    const InputDeviceIndexPair& deviceIndexPair() const { return deviceIndexPair_; }
    bool disabled() const { return disabled_; }

    // ---- Commands ---------------------------------------------------------------------------------
    void SetDeviceIndexPair(const InputDeviceIndexPair& pair);     // the set rests if the device kind changes
    void SetInputDeviceData(engine::Ref<InputDeviceData> device);  // the set rests if the kind changes
    void SetPlayerIndex(int index) { deviceIndexPair_.index = index; }
    void SetDisabled(bool disabled) { disabled_ = disabled; }  // the player's input gate owns this

private:
    void Start() override { ClearInput(); }

    InputDeviceIndexPair deviceIndexPair_;  // the device kind that feeds the set, and the player index
    bool disabled_ = false;
};

}  // namespace Corvo::Common::Input
