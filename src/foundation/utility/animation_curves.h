#pragma once

#include "engine/core/curve.h"
#include "foundation/utility/scriptable_object_singleton.h"

namespace Corvo::Common::Utility {

// The shared easing curves, one asset for the whole game, each over time 0..1 and holding its end
// values outside. A new asset starts with curves that fit their names; authored data may replace them.
//   ease     0 -> 1, slow at both ends (interface fades)
//   easeIn   0 -> 1, slow start, fast end
//   easeOut  0 -> 1, fast start, slow end (fade-and-scale effects)
//   pingPong 0 -> 1 at 0.5 -> 0 (colour flashes)
//   bounce   0 -> 1 with two shrinking rebounds before it settles at 1
class AnimationCurves : public ScriptableObjectSingleton<AnimationCurves> {
public:
    explicit AnimationCurves(std::string name = "AnimationCurves");

    engine::AnimationCurve ease;
    engine::AnimationCurve easeIn;
    engine::AnimationCurve easeOut;
    engine::AnimationCurve pingPong;
    engine::AnimationCurve bounce;
};

}  // namespace Corvo::Common::Utility
