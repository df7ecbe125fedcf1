#pragma once

#include <limits>

#include "engine/core/curve.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

// The crystal around an encased object: it grows along its scale curve over its lifetime and then
// removes itself, which frees the object.
class CrystalEncasing : public engine::Component {
public:
    static constexpr float kTimerCap = 10;

    void Initialize(float lifetime) { _lifetime = lifetime; }  // seconds
    float lifeTimer() const { return _lifeTimer; }             // 0..1 of its life
    float lifetime() const { return _lifetime; }

    void SetCrystalScaler(engine::GameObject* scaler) { _crystalScaler = scaler; }
    void SetScaleCurve(engine::AnimationCurve curve) { _scaleCurve = std::move(curve); }

protected:
    void Awake() override;   // the scaler starts at nothing
    void Update() override;  // grows; at the end of its life it goes

private:
    engine::Ref<engine::GameObject> _crystalScaler;
    engine::AnimationCurve _scaleCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    float _lifetime = 10000;  // seconds
    float _lifeTimer = 0;     // 0..1, capped at kTimerCap
    bool _ending = false;
};
