#pragma once

#include "engine/scene/component.h"

// Destroys its own scene object a fixed time of game time after it starts (0: at the end of the
// frame in which it starts). The wait stands still while game time is stopped.
class Destroy : public engine::Component {
public:
    void SetTime(float seconds) { _time = seconds; }

private:
    void Start() override;

    float _time = 0;  // game seconds
};
