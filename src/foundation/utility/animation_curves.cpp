#include "foundation/utility/animation_curves.h"

#include <utility>

#include "foundation/utility/ease_curve.h"

namespace Corvo::Common::Utility {

namespace {
using Key = engine::AnimationCurve::Key;
}

AnimationCurves::AnimationCurves(std::string name)
    : ScriptableObjectSingleton(std::move(name)),
      ease(EaseInOut()),
      // Tangents of the quadratic ease-in t^2 and ease-out 1 - (1 - t)^2 at their ends.
      easeIn({Key{0, 0, 0, 0}, Key{1, 1, 2, 0}}),
      easeOut({Key{0, 0, 0, 2}, Key{1, 1, 0, 0}}),
      pingPong({Key{0, 0, 0, 0}, Key{0.5f, 1, 0, 0}, Key{1, 0, 0, 0}}),
      // Falls onto 1 at 0.4, rebounds to 0.75 and 0.94, and lands for good at 1.
      bounce({Key{0, 0, 0, 0}, Key{0.4f, 1, 5, -2.5f}, Key{0.6f, 0.75f, 0, 0}, Key{0.75f, 1, 3.3f, -1.6f},
              Key{0.85f, 0.94f, 0, 0}, Key{1, 1, 1.2f, 0}}) {}

}  // namespace Corvo::Common::Utility
