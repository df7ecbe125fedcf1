/*
 * Offers two kinds of motion: a straight step along forward for the base's Update, and an arc run
 * by a routine. StartArcRoutine checks its input and starts ArcRoutine, which advances a 0 to 1
 * progress each frame and has PlaceOnArc turn it into a position. The routine sets that position
 * directly; sweeping for hits remains with the base's Move.
 */
#include "combat/projectiles/projectile_arced.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "foundation/utility/extra_math.h"

using Corvo::Common::Utility::ExtraMath;

engine::Vector3 Projectile_Arced::GetNextPosition() {
    const float speed = std::isfinite(_speed) ? _speed : 0;
    return transform().position() + transform().forward() * (speed * engine::Time::deltaTime());
}

void Projectile_Arced::Hit(const engine::RaycastHit& hit) {
    // Listeners are told before the removal is requested.
    Projectile::Hit(hit);
    engine::Destroy(&gameObject());
}

void Projectile_Arced::StartArcRoutine(const engine::Vector3& start, const engine::Vector3& end,
                                       const engine::Vector2& heights) {
    // Two routines would otherwise both write the position.
    if (_arcRunning) StopRoutine(_arcRoutine);
    // Cleared ahead of the early returns below, so arcRunning() is false when no new flight
    // starts.
    _arcRunning = false;
    if (glm::length(end - start) <= 0) {
        // No way to go: it lands at once rather than dividing by the zero distance.
        PlaceOnArc(start, end, heights, 1);
        return;
    }
    // Written as a negation so that NaN fails as well. With a speed of zero or less the routine's
    // progress would never reach 1.
    if (!(_speed > 0) || !std::isfinite(_speed)) {
        engine::Log::Error(
            "Projectile_Arced on \"{}\": the speed {} is not a positive number; the arc does not start "
            "and it stays where it is. Give it a speed in metres per second.",
            gameObject().name(), _speed);
        return;
    }
    _arcRunning = true;
    _arcRoutine = StartRoutine(ArcRoutine(start, end, heights));
}

void Projectile_Arced::PlaceOnArc(const engine::Vector3& start, const engine::Vector3& end,
                                  const engine::Vector2& heights, float t) {
    // The last step can overshoot, and the clamp then puts the ground position exactly on the end
    // point.
    const float along = std::clamp(t, 0.0f, 1.0f);
    // With heights (2, 0), a curve value of 0.25 gives a height of 0.5. The heights of start and
    // end are not used here.
    const float height = ExtraMath::Map(_arc.Evaluate(t), 0, 1, heights.y, heights.x);
    transform().SetPosition(
        {start.x + (end.x - start.x) * along, height, start.z + (end.z - start.z) * along});
}

// The vectors are taken by value because the routine outlives the call; references could dangle
// after the first wait.
engine::Routine Projectile_Arced::ArcRoutine(engine::Vector3 start, engine::Vector3 end,
                                             engine::Vector2 heights) {
    const float distance = glm::length(end - start);
    float t = 0;
    while (t < 1) {
        // Over 20 m at speed 10, a frame of 0.02 s adds 0.01, so the flight takes about 2 s.
        t += engine::Time::deltaTime() / distance * _speed;
        PlaceOnArc(start, end, heights, t);
        co_await engine::NextFrame{};
    }
    _arcRunning = false;
}
