/*
 * Moves a crate between board cells by changing its coordinates at once and letting the position
 * catch up. CanMove tests the target cell, SetCurrentCoords records the old and new cells and
 * restarts the timer, and Update blends the world position between them. The grab methods work
 * from the ground direction between crate and grab point, turned into the board's axes where a
 * cell direction is needed. Initialize has to supply the board first: without one, moves are
 * refused and Update leaves the position alone.
 */
#include "player/traversal/push_pull_box.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/random.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/render/renderer.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "player/traversal/push_pull_grid.h"

namespace {

constexpr float kRayLift = 0.25f;      // metres above the crate's position the grab point's ray starts
constexpr float kRayPastGrab = 0.25f;  // metres the ray reaches past the grab point
constexpr float kChestHeight = 1;      // metres above the actor's feet his line of sight starts
constexpr engine::Color kOpaque{1, 1, 1, 1};
constexpr engine::Color kTransparent{1, 1, 1, 0.5f};

// Unit length, or zero for a vector too short to have a direction.
engine::Vector3 Normalized(const engine::Vector3& v) {
    const float length = glm::length(v);
    return length > engine::math::kEpsilon ? v / length : engine::Vector3(0, 0, 0);
}

engine::Vector3 Ground(engine::Vector3 v) {
    v.y = 0;
    return v;
}

int Rounded(float value) {
    return static_cast<int>(engine::math::RoundHalfToEven(value));
}

}  // namespace

PushPullGrid* PushPullBox::parentGrid() const {
    return _parentGrid.Get();
}

void PushPullBox::Initialize(PushPullGrid* grid) {
    _parentGrid = grid;
    // Starting at the cap makes moving() false, so a new crate accepts a move straight away.
    _moveTimer = kRestTimer;
}

void PushPullBox::SetCurrentCoords(engine::Vector2Int cell, bool snap) {
    if (snap) {
        _previousCoords = cell;
        _currentCoords = cell;
        _moveTimer = kRestTimer;
        return;
    }
    // The glide starts from the cell last moved to, not from where the crate is drawn. A call in
    // the middle of a glide therefore makes the crate jump, which is what the moving check in
    // CanMove prevents.
    _previousCoords = _currentCoords;
    _currentCoords = cell;
    _moveTimer = 0;
}

bool PushPullBox::CanMove(engine::Vector2Int direction, MoveType moveType, bool checkMoving) const {
    if (checkMoving && moving()) return false;
    const PushPullGrid* grid = _parentGrid.Get();
    if (!grid) return false;
    const engine::Vector2Int target = _currentCoords + direction;
    // The bounds test comes first, so a target off the board is refused without a crate lookup. A
    // crate in mid-glide already counts at its destination.
    if (!grid->Contains(target) || grid->BoxAtCoords(target)) return false;
    // The actor backs into the cell beyond; off the board nothing stands there.
    if (moveType == MoveType::Pull && grid->BoxAtCoords(target + direction)) return false;
    return true;
}

bool PushPullBox::TryMove(engine::Vector2Int direction, MoveType moveType) {
    if (!CanMove(direction, moveType, true)) return false;
    Move(direction, moveType);
    return true;
}

void PushPullBox::Move(engine::Vector2Int direction, MoveType) {
    SetCurrentCoords(_currentCoords + direction, false);
}

bool PushPullBox::OwnsCollider(const engine::RaycastHit& hit) const {
    // Any collider on the crate's own object or below it counts as its own, by way of the
    // transform hierarchy.
    return hit.collider && hit.collider->transform().IsChildOf(transform());
}

bool PushPullBox::CanGrabPoint(const engine::Transform& grabPoint,
                               const engine::Vector3& actorPosition) const {
    const int ground = engine::LayerMask::GetMask("Ground");
    const engine::Vector3 crate = transform().position();
    const engine::Vector3 d = Ground(grabPoint.position() - crate);
    // Stays zero when the grab point is directly above or below the crate. The outward ray is then
    // skipped, and the line of sight ends at the grab point itself.
    const engine::Vector3 u = Normalized(d);
    // The ray starts inside the crate, which every ray hits at once: only what lies beyond counts.
    if (u != engine::Vector3(0, 0, 0)) {
        engine::Physics::RaycastAll(crate + engine::math::Up() * kRayLift, u, _hits,
                                    glm::length(d) + kRayPastGrab, ground);
        for (const engine::RaycastHit& hit : _hits)
            if (!OwnsCollider(hit)) return false;
    }
    // This line starts at the actor, not the crate, so it finds obstacles on his side that the
    // outward ray misses.
    return !engine::Physics::Linecast(actorPosition + engine::math::Up() * kChestHeight,
                                      grabPoint.position() + kRayPastGrab * u, ground);
}

engine::Vector2Int PushPullBox::WorldDirectionToPushDirection(const engine::Vector3& worldDirection,
                                                              const engine::Transform& grabPoint) const {
    const PushPullGrid* grid = _parentGrid.Get();
    if (!grid) return {0, 0};
    const engine::Transform& board = grid->transform();
    engine::Vector3 stick = board.InverseTransformDirection(worldDirection);
    // Keeps only the stronger board axis so that a diagonal stick gives one direction; a tie goes
    // to z.
    if (std::abs(stick.x) > std::abs(stick.z))
        stick.z = 0;
    else
        stick.x = 0;
    stick = Normalized(stick);  // the height stays in: a steep direction rounds to no move
    const engine::Vector3 face =
        board.InverseTransformDirection(Ground(grabPoint.position() - transform().position()));
    // The face picks which component survives. A stick of (0.8, 0, 0.3) has become (1, 0, 0) by
    // now: a crate held on an x face gets (1, 0), one held on a z face gets (0, 0).
    if (std::abs(face.x) > std::abs(face.z)) return {Rounded(stick.x), 0};
    return {0, Rounded(stick.z)};
}

engine::Vector2Int PushPullBox::GrabPointToGridDirection(const engine::Transform& grabPoint) const {
    const PushPullGrid* grid = _parentGrid.Get();
    const engine::Vector3 world = Ground(grabPoint.position() - transform().position());
    const engine::Vector3 face = grid ? grid->transform().InverseTransformDirection(world) : world;
    // The offset is not brought to unit length, so the distance counts: 1.2 along an axis rounds
    // to 1, while 0.4 rounds to 0. Without a board the world axes are used.
    return {Rounded(face.x), Rounded(face.z)};
}

void PushPullBox::Start() {
    if (!_randomizeRotation) return;
    for (const engine::Ref<engine::Renderer>& ref : _renderers)
        if (engine::Renderer* renderer = ref.Get()) {
            // Rounded halves go to even, so 0 and 270 come half as often as 90 and 180.
            const float quarterTurns = engine::math::RoundHalfToEven(engine::Random::Range(0.0f, 3.0f));
            renderer->transform().SetLocalRotation(engine::math::YawRotation(90 * quarterTurns));
        }
}

void PushPullBox::Update() {
    // The timer counts move lengths, not seconds: at 0.5 seconds per move, a frame of 0.02 seconds
    // adds 0.04, and the glide ends after 25 frames. It then runs on to the cap.
    if (const PushPullGrid* grid = _parentGrid.Get()) {
        // A move of no length is over at once.
        _moveTimer = _moveLength > 0 ? engine::math::MoveTowards(_moveTimer, kRestTimer,
                                                                 engine::Time::deltaTime() / _moveLength)
                                     : kRestTimer;
        // Clamping keeps the crate between its two cells even where the curve leaves the range 0
        // to 1.
        const float blend = engine::math::Clamp01(grid->boxMotionCurve().Evaluate(_moveTimer));
        // The position is written every frame, at rest too, so the crate follows a board that
        // moves and any position set from elsewhere is overwritten.
        transform().SetPosition(
            glm::mix(grid->IndicesToPostion(_previousCoords), grid->IndicesToPostion(_currentCoords), blend));
    }
    const engine::Color& color = _isTransparent ? kTransparent : kOpaque;
    // Cleared once the colour is chosen, so a request lasts for one update and the crate turns
    // opaque again when the requests stop.
    _isTransparent = false;
    for (const engine::Ref<engine::Renderer>& ref : _renderers) {
        engine::Renderer* renderer = ref.Get();
        if (!renderer || !renderer->enabled()) continue;
        if (engine::Material* material = renderer->material()) material->SetColor("_Color", color);
    }
}
