/*
 * Limits the fill amount; NaN fails the first comparison and becomes 0.
 */
#include "engine/ui/image.h"

namespace engine {

void Image::SetFillAmount(float amount) {
    fillAmount_ = amount >= 0 ? (amount <= 1 ? amount : 1.0f) : 0.0f;
}

}  // namespace engine
