/*
 * Drives a light from a phase counted in frame time. Start picks a colour and subscribes to the
 * room's beat; the first beat sets the phase going, and Update then advances it, changing colour
 * and heading at each wrap. The intensity follows the curve even before that beat, at phase 0.
 */
#include "story/activities/thrum_funky_lights.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "story/activities/thrum_puzzle.h"

namespace {
constexpr float kPitch = 60;  // degrees the light looks down
constexpr int kHeadings = 360;
}  // namespace

void Thrum_FunkyLights::Start() {
    ThrumPuzzle* room = ThrumPuzzle::current();
    if (!room || _colors.empty()) {
        _unusable.Error("Thrum_FunkyLights \"{}\": {}; the light stays as it is.", gameObject().name(),
                        room ? "it has no colours" : "no puzzle room was current when it started");
        return;
    }
    _previousColor = engine::Random::Range(0, static_cast<int>(_colors.size()));
    if (engine::Light* light = _light.Get()) light->SetColor(_colors[static_cast<size_t>(_previousColor)]);
    room->beatEvent().AddListener(this, &Thrum_FunkyLights::BeatInitialized);
}

void Thrum_FunkyLights::BeatInitialized(int32_t /*beat*/) {
    // Later beats are ignored, since resetting the phase on each would cut the two-beat pulse in
    // half.
    if (_beatInitialized) return;
    _beatInitialized = true;
    _timer = 0;
}

int Thrum_FunkyLights::DrawColor() const {
    const int count = static_cast<int>(_colors.size());
    int index = engine::Random::Range(0, count);
    // The first draw counts as try 1. The limit ends the search when there is a single colour,
    // which is then returned again.
    for (int tries = 1; index == _previousColor && tries < kColorDraws; ++tries)
        index = engine::Random::Range(0, count);
    return index;
}

void Thrum_FunkyLights::Update() {
    engine::Light* light = _light.Get();
    const ThrumPuzzle* room = ThrumPuzzle::current();
    if (_beatInitialized && room && !_colors.empty()) {
        _timer += engine::Time::deltaTime() / (2 * room->beatLength());
        if (_timer > 1) {
            _previousColor = DrawColor();
            if (light) light->SetColor(_colors[static_cast<size_t>(_previousColor)]);
            // Subtracting instead of zeroing keeps the overshoot, so the light does not drift
            // behind the beat: 1.02 goes on from 0.02.
            _timer -= 1;
            const float heading = static_cast<float>(engine::Random::Range(0, kHeadings));
            if (light)
                light->transform().SetRotation(engine::math::YawRotation(heading) *
                                               engine::math::Euler(kPitch, 0, 0));
        }
    }
    if (light) light->SetIntensity(_maxIntensity * std::clamp(_pulseCurve.Evaluate(_timer), 0.0f, 1.0f));
}
