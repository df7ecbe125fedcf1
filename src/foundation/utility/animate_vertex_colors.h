#pragma once

#include <vector>

#include "engine/core/curve.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/mesh_filter.h"
#include "engine/scene/component.h"

// Runs a colour gradient over every vertex colour of a mesh, once: the colours pass through the
// gradient over the animation's length and end on its last colour. It works on the holder's own
// copy of the mesh. The timer is never reset.
class AnimateVertexColors : public engine::Component {
public:
    void BeginAnimation();

    bool animating() const { return _animating; }
    const std::vector<engine::Color>& vertexColors() const { return _vertexColors; }

    void SetAnimateOnStart(bool animate) { _animateOnStart = animate; }
    void SetAnimationLength(float seconds) { _animationLength = seconds; }
    void SetGradient(engine::Gradient gradient) { _gradient = std::move(gradient); }
    void SetMesh(engine::MeshFilter* holder) { _mesh = holder; }

private:
    void Start() override;
    void Update() override;

    bool _animateOnStart = false;
    float _animationLength = 1;  // seconds
    engine::Gradient _gradient;
    engine::Ref<engine::MeshFilter> _mesh;
    bool _animating = false;
    float _timer = 0;  // normalised; runs on to 1.1 so the last write is past the gradient's end
    std::vector<engine::Color> _vertexColors;
    engine::LogOnce _badLength;
};
