#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/curve.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/light.h"
#include "engine/scene/component.h"

// A puzzle room's disco light: from the room's first beat on it pulses once every two beats, and at
// each pulse's end takes another of its colours and swings to a new heading. It needs a room current
// when it starts.
class Thrum_FunkyLights : public engine::Component {
public:
    static constexpr int kColorDraws = 50;  // tries at a colour other than the last

    void Start() override;   // a random colour; listens to the current room's beat
    void Update() override;  // the phase and the intensity
    void BeatInitialized(int32_t beat);

    float phase() const { return _timer; }

    void SetLight(engine::Light* light) { _light = light; }
    void SetPulse(float maxIntensity, engine::AnimationCurve pulseCurve) {
        _maxIntensity = maxIntensity;
        _pulseCurve = std::move(pulseCurve);
    }
    void SetColors(std::vector<engine::Color> colors) { _colors = std::move(colors); }

private:
    int DrawColor() const;  // an index other than the last, within kColorDraws tries

    engine::Ref<engine::Light> _light;
    float _maxIntensity = 1;
    engine::AnimationCurve _pulseCurve;  // over the phase 0..1
    std::vector<engine::Color> _colors;
    float _timer = 0;  // the phase of the pulse, 0..1
    bool _beatInitialized = false;
    int _previousColor = 0;
    engine::LogOnce _unusable;
};
