/*
 * Logs a curve without keys together with the value read in its place, so callers must pass the
 * neutral value they also evaluate with.
 */
#include "foundation/utility/tween_curves.h"

#include "engine/core/log.h"

namespace Corvo::Common::Utility {

void ReportKeylessCurve(const engine::AnimationCurve& curve, std::string_view component,
                        std::string_view object, std::string_view field, float neutral) {
    if (curve.length() != 0) return;
    engine::Log::Error("{} on \"{}\": the curve {} has no keys; it is read as {}.", component, object, field,
                       neutral);
}

}  // namespace Corvo::Common::Utility
