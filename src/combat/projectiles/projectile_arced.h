#pragma once

#include "combat/projectiles/projectile.h"
#include "engine/core/curve.h"
#include "engine/runtime/routine.h"

// Flies an arc from a start to an end point at a ground speed, its height following the arc curve
// between the launch and the landing height. Removed by its first hit.
class Projectile_Arced : public Projectile {
public:
    engine::Vector3 GetNextPosition() override;
    void Hit(const engine::RaycastHit& hit) override;
    // Starts the flight from `start` to `end`; `heights` holds the launch and the landing height
    // (metres). A start on the end finishes at once; a speed that is not positive is reported and
    // the projectile stays where it is.
    void StartArcRoutine(const engine::Vector3& start, const engine::Vector3& end,
                         const engine::Vector2& heights);

    bool arcRunning() const { return _arcRunning; }  // a flight is under way
    float speed() const { return _speed; }

    // ---- Authoring --------------------------------------------------------------------------------
    void SetSpeed(float metresPerSecond) { _speed = metresPerSecond; }
    // Over 0..1 of the flight: 1 stands at the launch height, 0 at the landing height.
    void SetArc(engine::AnimationCurve arc) { _arc = std::move(arc); }

private:
    engine::Routine ArcRoutine(engine::Vector3 start, engine::Vector3 end, engine::Vector2 heights);
    void PlaceOnArc(const engine::Vector3& start, const engine::Vector3& end, const engine::Vector2& heights,
                    float t);

    float _speed = 10;  // metres per second along the straight line from start to end
    engine::AnimationCurve _arc = engine::AnimationCurve::Constant(0, 1, 0);
    engine::RoutineHandle _arcRoutine;
    bool _arcRunning = false;
};
