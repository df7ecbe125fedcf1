#pragma once

#include "engine/core/curve.h"
#include "engine/core/object.h"
#include "engine/scene/game_object.h"
#include "foundation/gameevents/trigger_object.h"

// A trampoline: an actor that enters it is thrown up (a jump of `_bounceHeight`), a ledge grab is
// let go, the fire form may boost in mid-air once more, and the visual squashes along its curve.
// The last bouncer is not thrown again for half a second after its bounce.
class TriggerObject_BouncyObject : public TriggerObject {
public:
    static constexpr float kRebounceCooldown = 0.5f;  // game seconds for the same actor
    static constexpr float kTimeSinceBounceCap = 10;  // game seconds

    // ---- Trigger actions --------------------------------------------------------------------------
    void TriggerAction(Actor* actor) override;  // the base action, then the bounce when allowed
    bool CanBeBounced(const Actor* actor) const;

    // ---- Queries ----------------------------------------------------------------------------------
    float timeSinceBounce() const { return _timeSinceBounce; }
    Actor* mostRecentBouncer() const;

    // ---- Authoring --------------------------------------------------------------------------------
    void SetBounceHeight(float jumpPower) { _bounceHeight = jumpPower; }
    void SetBounceMesh(engine::GameObject* mesh) { _bounceMesh = mesh; }
    // Squash factor over the second after a bounce (parameter 0..1): above 1 wider and flatter.
    void SetBounceAnimation(engine::AnimationCurve curve) { _bounceAnimation = std::move(curve); }

private:
    void Start() override;
    void Update() override;
    void Bounce(Actor& actor);

    float _bounceHeight = 10;                     // jump power given
    engine::Ref<engine::GameObject> _bounceMesh;  // may be none
    engine::AnimationCurve _bounceAnimation;
    float _bounceTimer = 0;  // squash time left, seconds
    float _startScale = 1;   // the mesh's rest scale
    float _timeSinceBounce = kTimeSinceBounceCap;
    engine::Ref<Actor> _mostRecentBouncer;
};
