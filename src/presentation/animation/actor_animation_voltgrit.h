#pragma once

#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/render/mesh_filter.h"
#include "engine/scene/game_object.h"
#include "presentation/animation/actor_animation_fighter.h"

class Actor_Grapple;
class Actor_Overload;
class Actor_PlayerAttackControl;
class GrapplingPoint;

// The electric form's driver: the fighter's work, plus triggers for the overload and the grapple,
// and a hand-held weapon that grows in when a combo starts (taking one of its shapes at random for
// the whole combo) and shrinks away once the combo is over.
//
// Animator names it adds (all triggers): "Voltgrit/OverloadStart", "Voltgrit/OverloadOverload",
// "Voltgrit/Grapple" and "Voltgrit/Reset" (an overload or grapple over, and the form taken off).
class Actor_Animation_Voltgrit : public Actor_Animation_Fighter {
public:
    static constexpr float kWeaponScaleRate = 12;  // per second: the weapon's growing and shrinking

    // ---- Authoring --------------------------------------------------------------------------------
    // The weapon in the hand, its mesh component and the shapes a combo may take.
    void SetWeapon(engine::GameObject* weapon, engine::MeshFilter* meshFilter) {
        _weapon = weapon;
        _weaponMeshFilter = meshFilter;
    }
    void SetWeaponMeshes(std::vector<std::shared_ptr<const engine::Mesh>> meshes) {
        _weaponMeshes = std::move(meshes);
    }

    // ---- Queries ----------------------------------------------------------------------------------
    bool weaponActive() const { return _weaponActive; }  // a combo holds the weapon out
    engine::GameObject* weapon() const { return _weapon.Get(); }
    const std::vector<std::shared_ptr<const engine::Mesh>>& weaponMeshes() const { return _weaponMeshes; }

    // ---- Behaviour calls --------------------------------------------------------------------------
    void InitializeBehaviour(Actor* newActor) override;    // the fighter's, then the weapon put away
    void AssignActorReferences(Actor* newActor) override;  // overload, grapple, attack buttons
    void UpdateBehaviour() override;                       // the fighter's, then the weapon's scale
    void TerminateBehaviour() override;                    // the fighter's, then the reset trigger

protected:
    void PlayAttack(Attack* attack) override;  // the fighter's, and the weapon out for the combo
    void CancelAttack() override;              // the fighter's, and the weapon put away
    // Further steps and handlers, in their slot order.
    virtual void UpdateWeaponScale();
    virtual void BeginOverloadReceived();
    virtual void OverloadOverloadReceived();
    virtual void CancelOverloadReceived();

private:
    void ShootGrappleReceived(GrapplingPoint* point);
    void GrappleCompleteReceived();
    void Trigger(const char* name);

    engine::Ref<engine::GameObject> _weapon;            // authored; none: no weapon shown
    engine::Ref<engine::MeshFilter> _weaponMeshFilter;  // authored; none: the shape never changes
    std::vector<std::shared_ptr<const engine::Mesh>> _weaponMeshes;  // authored; one is drawn per combo
    engine::Ref<Actor_Overload> _overload;                           // siblings; each may be none
    engine::Ref<Actor_Grapple> _grapple;
    engine::Ref<Actor_PlayerAttackControl> _attackControl;  // cached beside the others, read by nothing
    bool _weaponActive = false;
    engine::LogOnce _noWeaponMeshes;
};
