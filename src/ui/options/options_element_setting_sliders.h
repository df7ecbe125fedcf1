#pragma once

#include "ui/options/options_element_slider.h"

// The slider rows of the live settings: each takes its setting at start and writes it back on every
// change. The volume rows also set their mixer buses to value / 9, so their maximum is 9.

class OptionsElement_Brightness : public OptionsElement_Slider {
public:
    void InitializeValue() override;
    void ValueUpdated() override;
};

class OptionsElement_CameraSensitivity : public OptionsElement_Slider {
public:
    void InitializeValue() override;
    void ValueUpdated() override;
};

// The music bus.
class OptionsElement_Music : public OptionsElement_Slider {
public:
    void InitializeValue() override;
    void ValueUpdated() override;
};

// The effects and the dialogue buses together.
class OptionsElement_SoundFX : public OptionsElement_Slider {
public:
    void InitializeValue() override;
    void ValueUpdated() override;
};
