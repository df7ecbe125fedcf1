#pragma once

#include "ui/options/options_element_toggle.h"

// The options row that switches two-player mode. It always shows the live mode: a stored value
// never switches the mode on by itself.
class OptionsElement_Multiplayer : public OptionsElement_Toggle {
public:
    void Toggle() override;  // flip, show, report; then begin or end two-player mode to match

protected:
    // The toggle's start steps; then, when the shown value differs from the live mode, one Toggle.
    void Start() override;
};
