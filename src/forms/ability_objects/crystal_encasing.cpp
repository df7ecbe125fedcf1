#include "forms/ability_objects/crystal_encasing.h"

#include <algorithm>

#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "engine/scene/transform.h"

void CrystalEncasing::Awake() {
    if (engine::GameObject* scaler = _crystalScaler.Get()) scaler->transform().SetLocalScale({0, 0, 0});
}

void CrystalEncasing::Update() {
    // A lifetime of 0 or less (bad data) ends the crystal at once rather than dividing by it.
    _lifeTimer =
        _lifetime > 0 ? std::min(_lifeTimer + engine::Time::deltaTime() / _lifetime, kTimerCap) : kTimerCap;
    const float scale = std::clamp(_scaleCurve.Evaluate(_lifeTimer), 0.0f, 1.0f);
    if (engine::GameObject* scaler = _crystalScaler.Get())
        scaler->transform().SetLocalScale({scale, scale, scale});
    if (_lifeTimer >= 1 && !_ending) {
        _ending = true;
        engine::Destroy(&gameObject());
    }
}
