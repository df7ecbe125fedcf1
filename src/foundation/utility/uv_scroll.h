#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/renderer.h"
#include "engine/scene/component.h"

namespace Corvo::Common::Utility {

// Scrolls the main texture of a renderer's own material at a constant rate, in texture units per
// game second. Other renderers sharing the material do not scroll.
class UVScroll : public engine::Component {
public:
    void Update() override;  // public: a caller may step it itself

    void SetScrollSpeed(const engine::Vector2& unitsPerSecond) { scrollSpeed = unitsPerSecond; }
    void SetMyRenderer(engine::Renderer* renderer) { myRenderer = renderer; }

private:
    engine::Vector2 scrollSpeed{0, 0};
    engine::Ref<engine::Renderer> myRenderer;
};

}  // namespace Corvo::Common::Utility
