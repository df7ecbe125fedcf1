#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {

// A line through a list of points, as data: nothing is drawn. Tests read back its points
// and whether it is enabled.
class LineRenderer final : public Component {
public:
    int positionCount() const { return static_cast<int>(positions_.size()); }
    void SetPositionCount(int count) {
        positions_.resize(count > 0 ? static_cast<size_t>(count) : 0, Vector3{0, 0, 0});
    }
    // An index outside the points is ignored (read back as the origin).
    void SetPosition(int index, const Vector3& position) {
        if (index >= 0 && index < positionCount()) positions_[static_cast<size_t>(index)] = position;
    }
    Vector3 GetPosition(int index) const {
        return index >= 0 && index < positionCount() ? positions_[static_cast<size_t>(index)]
                                                     : Vector3{0, 0, 0};
    }

    // Whether the points are world positions, or positions in the line object's own space.
    bool useWorldSpace() const { return useWorldSpace_; }
    void SetUseWorldSpace(bool worldSpace) { useWorldSpace_ = worldSpace; }

    // Widths at the first and the last point, metres.
    float startWidth() const { return startWidth_; }
    float endWidth() const { return endWidth_; }
    void SetWidths(float startWidth, float endWidth) {
        startWidth_ = startWidth;
        endWidth_ = endWidth;
    }

private:
    std::vector<Vector3> positions_;
    float startWidth_ = 1;
    float endWidth_ = 1;
    bool useWorldSpace_ = true;
};

}  // namespace engine
