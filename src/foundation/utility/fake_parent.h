#pragma once

#include <cstdint>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

// Makes its object follow another transform as if it were that transform's child, keeping the pose
// it had relative to it when the component started. With `_deparent` the object first leaves its
// real parent, and it destroys itself once the followed object is gone.
class FakeParent : public engine::Component {
public:
    // When the follow step runs.
    enum class UpdateMode : uint8_t { PerFrame = 0, PerFixedStep = 1, AfterFrame = 2 };

    const engine::Vector3& positionOffset() const { return _positionOffset; }  // in the followed local space
    const engine::Vector3& rotationOffset() const { return _rotationOffset; }  // Euler degrees

    void SetDeparent(bool deparent) { _deparent = deparent; }
    void SetCopyPosition(bool copy) { _copyPosition = copy; }
    void SetCopyRotation(bool copy) { _copyRotation = copy; }
    void SetFakeParent(engine::GameObject* followed) { _fakeParent = followed; }
    void SetUpdateMode(UpdateMode mode) { _updateMode = mode; }

private:
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

    void Follow();

    bool _deparent = false;
    bool _copyPosition = true;
    bool _copyRotation = true;
    engine::Ref<engine::GameObject> _fakeParent;
    UpdateMode _updateMode = UpdateMode::PerFrame;
    engine::Vector3 _positionOffset{0, 0, 0};
    engine::Vector3 _rotationOffset{0, 0, 0};
};
