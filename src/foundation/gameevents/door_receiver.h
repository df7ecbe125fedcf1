#pragma once

#include "engine/core/curve.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/game_object.h"
#include "foundation/gameevents/game_event_receiver.h"

// What the two door receivers share: a moving part that travels between its closed pose (its
// local pose when the door was created) and an open pose offset from it, along a curve, over a
// set time in game seconds. The door runs toward whichever state it was last given, so a door
// told to close half-way open turns back from where it is. Nothing of a door is saved.
class DoorReceiver : public GameEventReceiver {
public:
    // ---- Authoring ----------------------------------------------------------------------------------
    // The moving part. Set after the door woke, the part's pose at that moment is its closed pose.
    void SetDoorMover(engine::Transform* mover);
    void SetMovementOffset(const engine::Vector3& offset) { _movementOffset = offset; }    // local metres
    void SetRotationOffset(const engine::Vector3& degrees) { _rotationOffset = degrees; }  // about x, y, z
    void SetOpenCloseLength(float seconds) { _openCloseLength = seconds; }
    void SetOpenCloseCurve(engine::AnimationCurve curve) { _openCloseCurve = std::move(curve); }
    void SetOpenAtStart(bool open);  // before the door wakes only (later: refused, logged; use Open)

    // ---- Commands, for authored bindings ----------------------------------------------------------
    void Open() { _open = true; }
    void Close() { _open = false; }
    void ToggleOpen() { _open = !_open; }

    // ---- State ------------------------------------------------------------------------------------
    bool open() const { return _open; }
    float timer() const { return _timer; }  // 0 closed .. 1 open

    void Awake() override;  // after the base: takes the closed pose, opens when set to

protected:
    // Whether the curve's weight is held to 0..1 (no overshoot past either pose).
    explicit DoorReceiver(bool clampWeight) : _clampWeight(clampWeight) {}
    void Update() override;

    bool _open = false;  // target state

private:
    void TakeClosedPose();

    engine::Ref<engine::GameObject> _doorMover;  // the moving part (its transform)
    engine::Vector3 _movementOffset{0, 0, 0};
    engine::Vector3 _rotationOffset{0, 0, 0};
    float _openCloseLength = 1;  // seconds for a full opening or closing
    engine::AnimationCurve _openCloseCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    bool _openAtStart = false;
    engine::Vector3 _startingPosition{0, 0, 0};  // closed local pose
    engine::Quaternion _startingRotation{1, 0, 0, 0};
    float _timer = 0;  // progress, 0 closed .. 1 open
    bool _clampWeight;
    engine::LogOnce _noMover;
    engine::LogOnce _badLength;
};
