/*
 * Scales a hit by this collider's multiplier and forwards it to the root, which does the rest of
 * the work.
 */
#include "combat/damage/hitbox_collider.h"

#include "combat/damage/hitbox_root.h"
#include "engine/scene/game_object.h"

void HitboxCollider::Hit(DamageInfo damageInfo) {
    HitboxRoot* receiver = _root.Get();
    if (!receiver) {
        _noRoot.Error(
            "HitboxCollider on \"{}\" has no hitbox root; the hit is dropped. Give the collider "
            "the root of its actor.",
            gameObject().name());
        return;
    }
    // Clears the log-once state while a root is present, so losing it later can be reported anew.
    _noRoot.Reset();
    damageInfo.amount *= _damageMultiplier;
    receiver->Hit(damageInfo);
}

HitboxRoot* HitboxCollider::root() const {
    return _root.Get();
}

void HitboxCollider::SetRoot(HitboxRoot* root) {
    _root = root;
}
