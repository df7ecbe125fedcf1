#pragma once

#include "combat/damage/damage_info.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"

class HitboxRoot;

// One collider that can be struck (on the layer "Hitbox"). It scales each hit by its own
// multiplier (a weak spot has one above 1) and hands it to its root.
class HitboxCollider : public engine::Component {
public:
    // Multiplies the amount and passes the hit on; without a root the hit is dropped with an error.
    void Hit(DamageInfo damageInfo);
    HitboxRoot* root() const;  // the receiver it belongs to; read by producers for the victim's side

    // ---- Authoring --------------------------------------------------------------------------------
    void SetRoot(HitboxRoot* root);
    void SetDamageMultiplier(float multiplier) { _damageMultiplier = multiplier; }
    float damageMultiplier() const { return _damageMultiplier; }

private:
    engine::Ref<HitboxRoot> _root;
    float _damageMultiplier = 1;
    engine::LogOnce _noRoot;
};
