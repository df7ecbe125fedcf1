#pragma once

#include "engine/core/curve.h"

namespace Corvo::Common::Utility {

// The fixed ease in and out, 0 -> 1 over time 0..1, slow at both ends: the curve code fades with
// (camera hand-overs) where no authored asset is asked. The AnimationCurves asset starts its `ease`
// from it, but authored data may replace that one; this one never changes.
const engine::AnimationCurve& EaseInOut();

}  // namespace Corvo::Common::Utility
