/*
 * Start records the object's pose relative to the followed one, and Follow reapplies it from
 * whichever of the three update callbacks matches the mode.
 */
#include "foundation/utility/fake_parent.h"

#include "engine/runtime/runtime.h"

void FakeParent::Start() {
    engine::GameObject* followed = _fakeParent.Get();
    // With nothing to follow, the offsets stay zero and the object keeps its real parent.
    if (!followed) return;
    engine::Transform& parent = followed->transform();
    _positionOffset = parent.InverseTransformPoint(transform().position());
    // A per-axis difference: own yaw 120 under a parent yaw of 90 stores 30, so a parent at 180
    // later gives 210.
    _rotationOffset = transform().eulerAngles() - parent.eulerAngles();
    if (_deparent) transform().SetParent(nullptr, true);
}

void FakeParent::Follow() {
    engine::GameObject* followed = _fakeParent.Get();
    if (!followed) return;
    engine::Transform& parent = followed->transform();
    if (_copyPosition) transform().SetPosition(parent.TransformPoint(_positionOffset));
    if (_copyRotation) transform().SetEulerAngles(parent.eulerAngles() + _rotationOffset);
}

void FakeParent::Update() {
    if (_updateMode == UpdateMode::PerFrame) Follow();
    // Checked every frame whatever the mode, so an orphan never outlives its frame.
    if (_deparent && !_fakeParent) engine::Destroy(&gameObject());
}

void FakeParent::FixedUpdate() {
    if (_updateMode == UpdateMode::PerFixedStep) Follow();
}

void FakeParent::LateUpdate() {
    if (_updateMode == UpdateMode::AfterFrame) Follow();
}
