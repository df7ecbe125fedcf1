#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/vector2_int.h"
#include "engine/physics/raycast_hit.h"
#include "engine/render/renderer.h"
#include "engine/scene/component.h"
#include "foundation/events/secure_event.h"

class PushPullGrid;

// One crate of a push-and-pull board. It stands on a cell of its board, checks a move against the
// board, and glides from cell to cell along the board's motion curve. It occupies the cell it moves
// to from the moment the move starts.
//
// Its collider (on the layer "Ground") sits on the crate's own object, so that a hit collider
// leads to the crate; its visible parts may sit below it. A grab point is a scene object whose
// position is where an actor stands to hold the crate and whose yaw is the way he then faces.
class PushPullBox : public engine::Component {
public:
    enum class MoveType : int32_t {
        Push = 0,  // the crate moves away from the actor
        Pull = 1,  // toward the actor, who backs into the cell behind him
    };
    class MoveEvent : public Corvo::Common::Utility::SecureEvent<MoveType> {};

    static constexpr float kRestTimer = 10;  // moveTimer's cap: long at rest

    // ---- Authoring (before start) -----------------------------------------------------------------
    void SetGrabPoints(std::vector<engine::Ref<engine::GameObject>> grabPoints) {
        _grabPoints = std::move(grabPoints);
    }
    void SetMoveLength(float seconds) { _moveLength = seconds; }
    void SetRenderers(std::vector<engine::Ref<engine::Renderer>> renderers) {
        _renderers = std::move(renderers);
    }
    void SetRandomizeRotation(bool randomize) { _randomizeRotation = randomize; }

    // ---- Board (called by the grid at its start) --------------------------------------------------
    void Initialize(PushPullGrid* grid);
    // With `snap`, both cells become `cell` and the crate is at rest; without, it glides from its
    // current cell to `cell`.
    void SetCurrentCoords(engine::Vector2Int cell, bool snap);

    // ---- Queries ----------------------------------------------------------------------------------
    const std::vector<engine::Ref<engine::GameObject>>& grabPoints() const { return _grabPoints; }
    PushPullGrid* parentGrid() const;
    bool grabbed() const { return _grabbed; }       // an actor holds it
    float moveTimer() const { return _moveTimer; }  // 0 at a move's start, 1 at its end, up to 10
    bool moving() const { return _moveTimer < 1; }  // gliding between two cells
    engine::Vector2Int previousCoords() const { return _previousCoords; }  // the cell a move comes from
    engine::Vector2Int currentCoords() const { return _currentCoords; }  // the cell it stands on or moves to

    // ---- Moves ------------------------------------------------------------------------------------
    // Whether a move by `direction` (one cell along x or y) is allowed: never while gliding when
    // `checkMoving`; never off the board or onto a crate (one still gliding there included); for a
    // pull, never while a crate stands on the cell behind, which the actor backs into (that cell may
    // lie off the board, where nothing blocks). A crate without a board never moves.
    bool CanMove(engine::Vector2Int direction, MoveType moveType, bool checkMoving) const;
    bool TryMove(engine::Vector2Int direction, MoveType moveType);  // CanMove (gliding checked), then Move
    void Move(engine::Vector2Int direction, MoveType moveType);     // starts the glide, unchecked

    // ---- Holding (written by the actor that holds it) ---------------------------------------------
    void Grab() { _grabbed = true; }
    void Release() { _grabbed = false; }

    // ---- Grab geometry ----------------------------------------------------------------------------
    // Whether an actor at `actorPosition` can hold the crate at `grabPoint`: nothing on "Ground" (a
    // wall, another crate) behind the grab point as seen from the crate, and a clear line from the
    // actor's chest to just outside the grab point. The crate's own colliders never block.
    bool CanGrabPoint(const engine::Transform& grabPoint, const engine::Vector3& actorPosition) const;
    // The cell direction a stick's world direction moves the crate held at `grabPoint`: only along
    // the axis of the held face, and only when the stick's dominant axis is that axis; else (0, 0).
    engine::Vector2Int WorldDirectionToPushDirection(const engine::Vector3& worldDirection,
                                                     const engine::Transform& grabPoint) const;
    // The board-local ground direction from the crate to `grabPoint`, each axis rounded.
    engine::Vector2Int GrabPointToGridDirection(const engine::Transform& grabPoint) const;

    // ---- Drawing ----------------------------------------------------------------------------------
    // Half transparent in the next frame update only: a caller repeats it every frame it wants it.
    void SetTransparent() { _isTransparent = true; }

private:
    void Start() override;
    void Update() override;
    bool OwnsCollider(const engine::RaycastHit& hit) const;

    std::vector<engine::Ref<engine::GameObject>> _grabPoints;  // authored
    float _moveLength = 0.5f;                                  // seconds per move; 0 or less: at once
    std::vector<engine::Ref<engine::Renderer>> _renderers;     // authored: the visible parts
    bool _randomizeRotation = false;                           // turn the visible parts by n x 90 at start
    engine::Ref<PushPullGrid> _parentGrid;                     // set by the board's start
    bool _isTransparent = false;                               // draw at alpha 0.5 in the next update
    bool _grabbed = false;
    float _moveTimer = kRestTimer;
    engine::Vector2Int _previousCoords{0, 0};
    engine::Vector2Int _currentCoords{0, 0};
    mutable std::vector<engine::RaycastHit> _hits;  // reused storage of the grab point's ray
};
