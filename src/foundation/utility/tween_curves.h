#pragma once

#include <string_view>

#include "engine/core/curve.h"
#include "engine/core/math.h"

namespace Corvo::Common::Utility {

// A curve as the tween components read it: one without keys stands for `neutral` (0 for an offset,
// 1 for a scale or an alpha), so a curve left empty by mistake leaves that axis alone.
inline float EvaluateOr(const engine::AnimationCurve& curve, float time, float neutral) {
    return curve.length() == 0 ? neutral : curve.Evaluate(time);
}

inline engine::Vector3 EvaluateAxes(const engine::AnimationCurve& x, const engine::AnimationCurve& y,
                                    const engine::AnimationCurve& z, float time, float neutral) {
    return {EvaluateOr(x, time, neutral), EvaluateOr(y, time, neutral), EvaluateOr(z, time, neutral)};
}

// Logs an error for a curve without keys, naming the component's object and the field.
void ReportKeylessCurve(const engine::AnimationCurve& curve, std::string_view component,
                        std::string_view object, std::string_view field, float neutral);

}  // namespace Corvo::Common::Utility
