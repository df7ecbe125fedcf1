#pragma once

#include "engine/scene/component.h"

namespace engine {

// How a canvas scales with the screen: its reference size is matched to the screen's width (0), its
// height (1), or a blend of the two. Data only; nothing is laid out here.
class CanvasScaler : public Component {
public:
    float matchWidthOrHeight() const { return matchWidthOrHeight_; }  // [0, 1]
    void SetMatchWidthOrHeight(float match) {                         // clamped into [0, 1]; NaN reads as 0
        matchWidthOrHeight_ = match >= 0 ? (match <= 1 ? match : 1.0f) : 0.0f;
    }

private:
    float matchWidthOrHeight_ = 0;
};

}  // namespace engine
