/*
 * Screens the circle of a query and passes a sound one to the current runtime's PhysicsWorld2D.
 * The overload that returns a vector fills it through the other one, so both keep the same rules.
 */
#include "engine/physics/physics_2d.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/detail/physics_world_2d.h"

namespace engine {

int Physics2D::OverlapCircleAll(const Vector2& center, float radius, std::vector<Collider2D*>& results,
                                int layerMask) {
    // Cleared before the checks, so a refused query does not leave old hits behind.
    results.clear();
    if (!std::isfinite(center.x) || !std::isfinite(center.y)) {
        Log::Error("Physics2D.OverlapCircleAll: the centre is not a finite point; the query finds nothing.");
        return 0;
    }
    // Written as a negation because NaN fails every comparison and is refused this way too.
    if (!(radius > 0) || !std::isfinite(radius)) {
        Log::Error(
            "Physics2D.OverlapCircleAll: the radius must be positive and finite (got {:f}); the query finds "
            "nothing.",
            radius);
        return 0;
    }
    return Runtime::Current().Get<PhysicsWorld2D>().OverlapCircleAll(center, radius, results, layerMask);
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(const Vector2& center, float radius, int layerMask) {
    std::vector<Collider2D*> results;
    OverlapCircleAll(center, radius, results, layerMask);
    return results;
}

}  // namespace engine
