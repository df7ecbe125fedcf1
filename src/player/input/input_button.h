#pragma once

#include "engine/core/object.h"

namespace Corvo::Common::Input {

class InputSystem;

// One logical button of an action set: held or not, with the edges of the last update. A poller
// updates every button of its set once per frame, so an edge reads true for exactly one frame; a
// button no poller updates keeps all four flags, edges included. While the parent set is disabled
// the button reads as released and never shows an edge, whatever it holds underneath.
class InputButton {
public:
    InputButton() = default;                          // no parent: never reads as disabled
    explicit InputButton(InputSystem* parentSystem);  // released: only `up` is true

    // ---- Commands (pollers) ----------------------------------------------------------------------
    void UpdateButton(bool pressed);  // the state of this frame; edges compare with the last update
    void Toggle();                    // held: release it; otherwise press it (with its down edge)

    // ---- Queries ----------------------------------------------------------------------------------
    bool onDown() const;  // went down in the last update
    bool down() const;    // held
    bool onUp() const;    // came up in the last update
    bool up() const;      // not held; true while the parent set is disabled

private:
    bool ParentDisabled() const;

    engine::Ref<InputSystem> _parentSystem;  // the action set it belongs to
    bool _onDown = false;
    bool _down = false;
    bool _onUp = false;
    bool _up = true;
};

}  // namespace Corvo::Common::Input
