#pragma once

#include "ui/options/options_element.h"

// An options row that does one thing when selected, with no value of its own.
class OptionsElement_Activate : public OptionsElement {
public:
    void ReceiveSelect() override { Activate(); }
    virtual void Activate() {}
};
