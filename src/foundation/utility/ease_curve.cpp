/*
 * Builds one shared curve on the first call and returns that same object afterwards.
 */
#include "foundation/utility/ease_curve.h"

namespace Corvo::Common::Utility {

const engine::AnimationCurve& EaseInOut() {
    static const engine::AnimationCurve curve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    return curve;
}

}  // namespace Corvo::Common::Utility
