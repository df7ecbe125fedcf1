#include "engine/physics/collider_2d.h"

#include "engine/physics/detail/physics_world_2d.h"
#include "engine/scene/game_object.h"

namespace engine {

// The world let go of the shape in OnDisable, which destruction always runs first.
Collider2D::~Collider2D() = default;

void Collider2D::OnEnable() {
    Runtime::Current().Get<PhysicsWorld2D>().Add(*this);
}

void Collider2D::OnDisable() {
    if (world_) world_->Remove(*this);
}

void Collider2D::ShapeChanged() {
    if (world_) world_->Refile(*this);
}

int Collider2D::layer() const {
    return gameObject().layer();
}

Vector2 Collider2D::groundPosition() const {
    const Vector3 position = transform().position();
    return {position.x, position.y};
}

bool Collider2D::OverlapsCircle(const Vector2& center, float radius) const {
    return LocalOverlapsCircle(center - groundPosition(), radius);
}

}  // namespace engine
