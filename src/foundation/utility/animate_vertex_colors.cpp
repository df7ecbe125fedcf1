/*
 * Fills one colour buffer from the gradient each frame and writes it to the mesh. BeginAnimation
 * must find the mesh first: it sizes the buffer by the vertex count and lets Update run.
 */
#include "foundation/utility/animate_vertex_colors.h"

#include <cmath>

#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"

void AnimateVertexColors::Start() {
    if (_animateOnStart) BeginAnimation();
}

void AnimateVertexColors::BeginAnimation() {
    engine::MeshFilter* holder = _mesh.Get();
    engine::Mesh* mesh = holder ? holder->mesh() : nullptr;
    if (!mesh) {
        engine::Log::Error("AnimateVertexColors on \"{}\": it has no mesh to colour; it does nothing.",
                           gameObject().name());
        return;
    }
    _animating = true;
    _vertexColors.assign(static_cast<size_t>(mesh->vertexCount()), _gradient.Evaluate(_timer));
}

void AnimateVertexColors::Update() {
    if (!_animating || _timer > 1) return;
    engine::MeshFilter* holder = _mesh.Get();
    engine::Mesh* mesh = holder ? holder->mesh() : nullptr;
    if (!mesh) return;
    bool validLength = _animationLength > 0;
    if (!validLength)
        _badLength.Error("AnimateVertexColors on \"{}\": the length {} is not positive; it ends at once.",
                         gameObject().name(), _animationLength);
    float step = validLength ? engine::Time::deltaTime() / _animationLength : INFINITY;
    // With a length of 2 and frames of 0.5 seconds the step is 0.25: the timer reaches 1 after
    // four updates, the fifth stops at 1.1 and writes the end colour, and later updates return
    // early. An infinite step gets there in one update.
    _timer = engine::math::MoveTowards(_timer, 1.1f, step);
    engine::Color color = _gradient.Evaluate(_timer);
    for (engine::Color& entry : _vertexColors) entry = color;
    mesh->SetColors(_vertexColors);
}
