#pragma once

#include <array>
#include <cstdint>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace Corvo::Common::Utility {

// Classic one-dimensional gradient noise: 256 lattice points in a shuffled order, each with a slope
// in [-1, 1], blended between neighbours by the smoothstep curve. Values lie in [-0.5, 0.5] and are 0
// on every whole number. The slopes and the order are drawn from the global random generator when
// the noise is made, so each generator differs from the last (and a run's seed fixes them all).
class GradientNoise1D {
public:
    GradientNoise1D();
    float Noise(float x) const;

private:
    std::array<uint8_t, 256> _permutation;
    std::array<float, 256> _gradients;
};

// Shakes a transform about its start pose: each axis of its local position and local rotation
// follows its own stretch of gradient noise, at its own frequency and amplitude (units and degrees).
class Wiggle : public engine::Component {
public:
    static constexpr float kTimerWrap = 10000;  // seconds; the timer restarts at minus this

    const engine::Vector3& positionChange() const { return _positionChange; }
    const engine::Vector3& rotationChange() const { return _rotationChange; }  // Euler degrees

    // ---- Authoring --------------------------------------------------------------------------------
    void SetWiggler(engine::GameObject* wiggler) { _wiggler = wiggler; }
    void SetPositionWiggle(const engine::Vector3& frequency, const engine::Vector3& amplitude) {
        _positionFrequency = frequency;
        _positionAmplitude = amplitude;
    }
    void SetRotationWiggle(const engine::Vector3& frequency, const engine::Vector3& amplitude) {
        _rotationFrequency = frequency;
        _rotationAmplitude = amplitude;
    }

private:
    void Start() override;
    void Update() override;

    engine::Ref<engine::GameObject> _wiggler;
    engine::Vector3 _positionFrequency{0, 0, 0};
    engine::Vector3 _positionAmplitude{0, 0, 0};  // units
    engine::Vector3 _rotationFrequency{0, 0, 0};
    engine::Vector3 _rotationAmplitude{0, 0, 0};  // degrees

    engine::Vector3 _startLocalPosition{0, 0, 0};
    engine::Quaternion _startLocalRotation{1, 0, 0, 0};
    float _timer = 0;  // game seconds
    engine::Vector3 _positionChange{0, 0, 0};
    engine::Vector3 _rotationChange{0, 0, 0};
    GradientNoise1D _perlin;
    bool _started = false;  // the start pose is taken
};

}  // namespace Corvo::Common::Utility
