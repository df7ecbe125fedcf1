/*
 * Sends triggers for the overload and the grapple, and shows a weapon while a combo runs. The
 * weapon hangs on one flag: PlayAttack raises it, CancelAttack and InitializeBehaviour lower it,
 * and UpdateWeaponScale eases the model towards full size or nothing on each update to match.
 * Overload and grapple events don't touch that flag; they only pass through Trigger.
 */
#include "presentation/animation/actor_animation_voltgrit.h"

#include "combat/attacks/actor_player_attack_control.h"
#include "engine/runtime/time.h"
#include "forms/abilities/actor_overload.h"
#include "player/actor/actor.h"
#include "player/traversal/actor_grapple.h"
#include "presentation/animation/animation_random.h"

void Actor_Animation_Voltgrit::InitializeBehaviour(Actor* newActor) {
    Actor_Animation_Fighter::InitializeBehaviour(newActor);
    _weaponActive = false;
    // Set to zero outright, since easing from the authored size would show the weapon shrinking as
    // the form starts.
    if (engine::GameObject* weapon = _weapon.Get()) weapon->transform().SetLocalScale({0, 0, 0});
}

void Actor_Animation_Voltgrit::AssignActorReferences(Actor* newActor) {
    Actor_Animation_Fighter::AssignActorReferences(newActor);
    if (!animator()) return;
    _overload = GetBehaviour<Actor_Overload>();
    _grapple = GetBehaviour<Actor_Grapple>();
    _attackControl = GetBehaviour<Actor_PlayerAttackControl>();
    if (Actor_Grapple* grapple = _grapple.Get()) {
        grapple->shootGrappleEvent().AddListener(this, &Actor_Animation_Voltgrit::ShootGrappleReceived);
        grapple->grappleCompleteEvent().AddListener(this, &Actor_Animation_Voltgrit::GrappleCompleteReceived);
    }
    if (Actor_Overload* overload = _overload.Get()) {
        overload->overloadBeginEvent().AddListener(this, &Actor_Animation_Voltgrit::BeginOverloadReceived);
        overload->overloadOverloadEvent().AddListener(this,
                                                      &Actor_Animation_Voltgrit::OverloadOverloadReceived);
        overload->overloadCancelEvent().AddListener(this, &Actor_Animation_Voltgrit::CancelOverloadReceived);
    }
}

void Actor_Animation_Voltgrit::UpdateBehaviour() {
    Actor_Animation_Fighter::UpdateBehaviour();
    if (!animator()) return;
    UpdateWeaponScale();
}

void Actor_Animation_Voltgrit::TerminateBehaviour() {
    Actor_Animation_Fighter::TerminateBehaviour();
    // Needs no animator check of its own, because Trigger makes one.
    Trigger("Voltgrit/Reset");
}

void Actor_Animation_Voltgrit::UpdateWeaponScale() {
    engine::GameObject* weapon = _weapon.Get();
    if (!weapon) return;
    const engine::Vector3 target = _weaponActive ? engine::Vector3(1) : engine::Vector3(0);
    const engine::Vector3 scale = weapon->transform().localScale();
    // The share of the remaining distance covered in this frame. At 60 frames a second it is 12/60
    // = 0.2, so a weapon growing from 0 reaches 0.2, then 0.36, fast at first and then slower. A
    // frame longer than 1/12 s would give more than 1 and overshoot the target; the clamp makes it
    // land there instead.
    const float t = engine::math::Clamp01(engine::Time::deltaTime() * kWeaponScaleRate);
    weapon->transform().SetLocalScale(scale + (target - scale) * t);
}

void Actor_Animation_Voltgrit::PlayAttack(Attack* attack) {
    Actor_Animation_Fighter::PlayAttack(attack);
    // Later attacks of a combo leave here because the flag is already up, and it stays up until
    // CancelAttack. Without an animator the weapon is not brought out, which matches
    // UpdateBehaviour, where the scaling is skipped too.
    if (!animator() || _weaponActive) return;
    // One shape for the whole combo: only the attack that brings the weapon out draws one.
    if (_weaponMeshes.empty()) {
        _noWeaponMeshes.Error(
            "Actor_Animation_Voltgrit on \"{}\": the weapon has no meshes to choose from; it keeps the shape "
            "it has. Give the driver at least one weapon mesh.",
            gameObject().name());
    } else if (engine::MeshFilter* filter = _weaponMeshFilter.Get()) {
        // The empty list was dealt with above, so there is at least one mesh to draw. The upper
        // bound is left out of the draw: three meshes give an index of 0, 1 or 2.
        const int index = AnimationRandom::stream().Range(0, static_cast<int>(_weaponMeshes.size()));
        filter->SetSharedMesh(_weaponMeshes[static_cast<size_t>(index)]);
    }
    // Raised even if no shape could be chosen, so the weapon still grows in with the mesh it has.
    _weaponActive = true;
}

void Actor_Animation_Voltgrit::CancelAttack() {
    Actor_Animation_Fighter::CancelAttack();
    // Only the flag changes here; the following updates shrink the weapon away, and the next
    // attack is free to draw a new shape.
    _weaponActive = false;
}

// The name is not tested for null, so callers must pass a real one; the handlers here all pass
// literals.
void Actor_Animation_Voltgrit::Trigger(const char* name) {
    if (engine::Animator* animator = this->animator()) animator->SetTrigger(name);
}

void Actor_Animation_Voltgrit::BeginOverloadReceived() {
    Trigger("Voltgrit/OverloadStart");
}

void Actor_Animation_Voltgrit::OverloadOverloadReceived() {
    Trigger("Voltgrit/OverloadOverload");
}

// Shares its trigger with a completed grapple and with the form being taken off, so a change to
// what the animator does on it affects all three.
void Actor_Animation_Voltgrit::CancelOverloadReceived() {
    Trigger("Voltgrit/Reset");
}

void Actor_Animation_Voltgrit::ShootGrappleReceived(GrapplingPoint*) {
    Trigger("Voltgrit/Grapple");
}

void Actor_Animation_Voltgrit::GrappleCompleteReceived() {
    Trigger("Voltgrit/Reset");
}
