#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "player/actor/actor_behaviour.h"

namespace engine {
class Camera;
class Collider;
}  // namespace engine
class Actor_Camera2;
class Actor_Player;
class Actor_Transformation;
class AlienData;

// The ability hint: each frame the player's surroundings are scanned for something one of the forms
// can act on, and that form is suggested (none when nothing is found or it is the current form).
// Before each render of this player's camera, the grapple points' particles show only while the form
// that camera looks at (the other player's in two-player mode) is the electric form.
class Actor_AlienAbilityDetection : public ActorBehaviour {
public:
    static constexpr float kScanHeight = 1;            // metres above the feet: the scan sphere's centre
    static constexpr float kIconHeight = 2.5f;         // metres above the feet
    static constexpr float kRailDistanceSquared = 14;  // square metres to a rail vertex (about 3.74 m)

    // The form records the scan names, one per form.
    struct Aliens {
        engine::Ref<AlienData> jory, cinderjaw, brawnox, grolt, glasshorn, zipwing, voltgrit;
    };

    // ---- Queries ----------------------------------------------------------------------------------
    AlienData* displayedAlien() const { return _displayedAlien.Get(); }
    const engine::Vector3& worldIconPosition() const { return _worldIconPosition; }
    // The form the surroundings suggest, in the order of the scan's steps; the first match ends it.
    AlienData* DetectAlien();

    // ---- Behaviour calls --------------------------------------------------------------------------
    void InitializeBehaviour(Actor* newActor) override;
    void AssignActorReferences(Actor* newActor) override;  // also subscribes to the camera's pre-render
    void UpdateBehaviour() override;                       // the scan
    void FixedUpdateBehaviour() override;                  // the icon's world position
    void TerminateBehaviour() override;                    // leaves the camera's pre-render
    void CameraPreRenderReceived();

    // ---- Authoring --------------------------------------------------------------------------------
    void SetRadius(float metres) { _radius = metres; }
    void SetAliens(const Aliens& aliens);

private:
    AlienData* ScanRails(const engine::Vector3& position) const;
    void LeaveCamera();

    float _radius = 5;  // metres
    // The form records, one per form.
    engine::Ref<AlienData> _joryAlien, _cinderjawAlien, _brawnoxAlien, _groltAlien, _glasshornAlien,
        _zipwingAlien, _voltgritAlien;

    engine::Ref<Actor_Transformation> _transformation;
    engine::Ref<Actor_Camera2> _camera;
    engine::Ref<Actor_Player> _player;
    engine::Ref<engine::Camera> _renderCamera;  // whose pre-render it listens to
    int _preRenderId = 0;

    engine::Ref<AlienData> _displayedAlien;
    engine::Vector3 _worldIconPosition{0, 0, 0};
    std::vector<engine::Collider*> _hits;  // scratch, reserved once
    int _masks[6] = {};                    // the scan's layers, looked up once
};
