#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "combat/damage/damage_info.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/physics/raycast_hit.h"
#include "foundation/events/secure_event.h"
#include "player/actor/actor_behaviour.h"
#include "presentation/effects/rim_color_change.h"

namespace engine {
class Collider;
}
class Actor_HealthAndDeath;
class Actor_Input;
class Actor_RailGrind;
class Actor_RimColor;

// The speed form's super speed. Holding ability 1 charges the form; past half a second of charge
// it is at super speed (Tier1) and glows, and the form's movement control runs it while the state
// lasts; this behaviour never moves the actor itself. At super speed it watches the space ahead:
// a wall (anything in front that is not a hitbox) breaks a SuperSpeedCollidable on it and ends the
// run; another actor's hitbox in front is struck every frame it stays there. Damage and water end
// the run; letting go of the button ends it at once. Speed ramps tell it while they carry the form.
// Readers treat any state but None as running at super speed.
class Actor_SuperSpeed : public ActorBehaviour {
public:
    enum class SuperSpeedState : int32_t {
        None = 0,
        Tier1 = 1,
        Tier2 = 2
    };  // only None and Tier1 are set here
    using SuperSpeedEvent = Corvo::Common::Utility::SecureEvent<>;

    static constexpr float kChargeRate = 2;    // charge per second held: past 1 after half a second
    static constexpr float kMaxCharge = 2;     // the charge rests here while held
    static constexpr float kReadyCharge = 1;   // above this the form is at super speed
    static constexpr float kFrontHeight = 1;   // metres above the feet: the centre of the front cast
    static constexpr float kFrontReach = 1;    // metres ahead the front cast looks
    static constexpr float kFacingAngle = 30;  // degrees: a surface turned further away is not in front
    static constexpr float kImpactDamage = 3;  // per frame a hitbox stays in front
    static constexpr float kImpactForce = 20;  // knock-back along the form's facing
    static constexpr const char* kRimTag = "Super Speed";
    static const engine::Vector3 kFrontHalfExtents;  // the front cast's box: (0.25, 0.25, 0.05) m

    // ---- Queries ----------------------------------------------------------------------------------
    SuperSpeedState superSpeedState() const { return _superSpeedState; }
    bool beingSpeedBoosted() const { return _beingSpeedBoosted; }             // a speed ramp carries the form
    float chargeLevel() const { return _chargeLevel; }                        // 0..kMaxCharge
    RimColorChange* rimColorChange() const { return _rimColorChange.get(); }  // the glow it holds, or none

    // ---- Operations -------------------------------------------------------------------------------
    static const Gate kSuperSpeedGate;  // the states that refuse a charge and drop a run
    bool CanSuperSpeed() const;         // false while a state of kSuperSpeedGate holds
    void StopSuperSpeed();              // the glow goes and the charge starts again from 0
    void FailSuperSpeed();              // StopSuperSpeed, then failSuperSpeedEvent
    void BeginSpeedBoost();             // a ramp launches the form: beginSpeedBoostEvent
    void EndSpeedBoost();               // the ramp has let go
    // The nearest collider ahead whose surface faces the form (its own hitboxes skipped), or none.
    engine::Collider* FrontBlockedByCollider();

    // ---- Events -----------------------------------------------------------------------------------
    SuperSpeedEvent& beginChargeEvent() { return _beginChargeEvent; }          // ability 1 went down
    SuperSpeedEvent& chargeReadyEvent() { return _chargeReadyEvent; }          // super speed begins
    SuperSpeedEvent& failSuperSpeedEvent() { return _failSuperSpeedEvent; }    // a wall or damage ended it
    SuperSpeedEvent& beginSpeedBoostEvent() { return _beginSpeedBoostEvent; }  // a ramp launched it

    // ---- Behaviour calls --------------------------------------------------------------------------
    void AssignActorReferences(Actor* newActor) override;  // siblings; listens to the health's damage
    void UpdateBehaviour() override;                       // the charge, the state, the front
    void TerminateBehaviour() override;                    // StopSuperSpeed; the state None

    // ---- Authoring --------------------------------------------------------------------------------
    void SetSuperSpeedRim(const engine::Color& color, float strength) {
        _superSpeedRimColor = color;
        _superSpeedRimStrength = strength;
    }

private:
    void DamageReceived(const DamageInfo& damageInfo);
    void CheckSmackInto(engine::Collider* front);
    void DestroyRim();
    bool IsOwnHitbox(const engine::Collider& collider) const;
    static bool IsHitbox(const engine::Collider& collider);

    // Authored.
    engine::Color _superSpeedRimColor{0.2f, 0.6f, 1, 1};
    float _superSpeedRimStrength = 1;

    // Siblings; any may be none.
    engine::Ref<Actor_Input> _input;
    engine::Ref<Actor_HealthAndDeath> _health;
    engine::Ref<Actor_RailGrind> _railGrind;
    engine::Ref<Actor_RimColor> _rimColor;

    float _chargeLevel = 0;
    std::unique_ptr<RimColorChange> _rimColorChange;  // held from the charge's readiness to the stop
    SuperSpeedState _superSpeedState = SuperSpeedState::None;
    bool _beingSpeedBoosted = false;
    int _frontMask = 0;                          // "Ground" and "Hitbox"
    std::vector<engine::RaycastHit> _frontHits;  // scratch, reserved once

    SuperSpeedEvent _beginChargeEvent;
    SuperSpeedEvent _chargeReadyEvent;
    SuperSpeedEvent _failSuperSpeedEvent;
    SuperSpeedEvent _beginSpeedBoostEvent;
};
