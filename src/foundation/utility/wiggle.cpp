/*
 * Shakes an object by adding smooth noise to the pose it had at the start. Start records that
 * pose; Update advances one timer and has Shake read the noise for each axis. Every pose is
 * rebuilt from the recorded one, so the changes do not pile up.
 */
#include "foundation/utility/wiggle.h"

#include <cmath>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/runtime/time.h"

namespace Corvo::Common::Utility {

GradientNoise1D::GradientNoise1D() {
    for (int i = 0; i < 256; ++i) {
        _permutation[i] = static_cast<uint8_t>(i);
        _gradients[i] = engine::Random::Range(-1.0f, 1.0f);
    }
    // Shuffles from the top down, with i + 1 as the excluded bound, so an entry may also stay in
    // place.
    for (int i = 255; i > 0; --i) std::swap(_permutation[i], _permutation[engine::Random::Range(0, i + 1)]);
}

float GradientNoise1D::Noise(float x) const {
    float cell = std::floor(x);
    // The mask wraps negative cells as well: x = -0.25 has cell -1, lattice 255 and from = 0.75,
    // and its right neighbour is lattice 0.
    int lattice = static_cast<int>(static_cast<int64_t>(cell) & 255);
    float from = x - cell;  // in [0, 1)
    float to = from - 1;
    float blend = from * from * (3 - 2 * from);
    float u = from * _gradients[_permutation[lattice]];
    float v = to * _gradients[_permutation[(lattice + 1) & 255]];
    return u + blend * (v - u);
}

namespace {

// Separate stretches of the one noise for each axis, so the axes move independently.
constexpr engine::Vector3 kPositionOffsets{0, 122.234f, 352.763f};
constexpr engine::Vector3 kRotationOffsets{561.562f, 712.254f, 940.967f};

// At frequency 2 and time 3, an offset of 122.234 reads the noise at 128.234. An axis with
// amplitude 0 stays at 0.
engine::Vector3 Shake(const GradientNoise1D& noise, float time, const engine::Vector3& frequency,
                      const engine::Vector3& amplitude, const engine::Vector3& offsets) {
    engine::Vector3 change{0, 0, 0};
    for (int axis = 0; axis < 3; ++axis)
        if (amplitude[axis] != 0)
            change[axis] = noise.Noise(frequency[axis] * time + offsets[axis]) * amplitude[axis];
    return change;
}

}  // namespace

void Wiggle::Start() {
    engine::GameObject* wiggler = _wiggler.Get();
    if (!wiggler) {
        engine::Log::Error("Wiggle on \"{}\": it has no object to wiggle; it does nothing.",
                           gameObject().name());
        return;
    }
    _startLocalPosition = wiggler->transform().localPosition();
    _startLocalRotation = wiggler->transform().localRotation();
    _started = true;
}

void Wiggle::Update() {
    engine::GameObject* wiggler = _wiggler.Get();
    // Without a recorded pose the object would be shaken about the default one.
    if (!_started || !wiggler) return;
    _timer += engine::Time::deltaTime();
    // Bounds the timer so that small frame times still register: near 10000, neighbouring floats
    // are about 0.001 apart.
    if (_timer > kTimerWrap) _timer = -kTimerWrap;
    _positionChange = Shake(_perlin, _timer, _positionFrequency, _positionAmplitude, kPositionOffsets);
    _rotationChange = Shake(_perlin, _timer, _rotationFrequency, _rotationAmplitude, kRotationOffsets);
    engine::Transform& transform = wiggler->transform();
    transform.SetLocalPosition(_startLocalPosition + _positionChange);
    transform.SetLocalRotation(_startLocalRotation * engine::math::Euler(_rotationChange));
}

}  // namespace Corvo::Common::Utility
