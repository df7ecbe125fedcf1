/*
 * Assembles a complete training dummy and returns pointers to its parts. The actor, hitbox root,
 * attack target and health sit on the main object, while the collider sits on a child that points
 * back to the root. Hits are reported through listeners on the health's events.
 */
#include "content/sandbox/sandbox_target.h"

#include "combat/attacks/attack_target.h"
#include "combat/damage/actor_health_and_death.h"
#include "combat/damage/hitbox_collider.h"
#include "combat/damage/hitbox_root.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "foundation/events/listener.h"
#include "player/actor/actor.h"

namespace veyran::content {

using DamageListener = Corvo::Common::Utility::Listener<DamageInfo>;

SandboxTarget BuildSandboxTarget(const engine::Vector3& position, const std::string& name,
                                 float healthPoints) {
    engine::CreationBatch batch;
    SandboxTarget target;
    target.object = engine::GameObject::Create(name);
    target.object->transform().SetPosition(position);
    target.actor = target.object->AddComponent<Actor>();
    target.root = target.object->AddComponent<HitboxRoot>();
    target.root->SetParentActor(target.actor);
    target.root->AssignDamageTeam(DamageTeam::Enemy);
    target.object->AddComponent<AttackTarget>()->SetActor(target.actor);

    engine::GameObject* body = engine::GameObject::Create(name + " Hitbox");
    body->transform().SetParent(&target.object->transform(), false);
    // The box is 1.8 high, so raising its centre by 0.9 makes it span from the feet at 0 to 1.8.
    body->transform().SetLocalPosition({0, 0.9f, 0});
    body->SetLayer(engine::LayerMask::NameToLayer("Hitbox"));
    body->AddComponent<engine::BoxCollider>()->SetSize({0.8f, 1.8f, 0.8f});
    target.collider = body->AddComponent<HitboxCollider>();
    target.collider->SetRoot(target.root);

    Actor_HealthAndDeath* health = target.health = target.object->AddComponent<Actor_HealthAndDeath>();
    health->SetMaxHealth(healthPoints);
    health->SetRecharge(3, 5);
    health->SetHitboxRoots(target.root);
    // The name is captured by copy because the listener outlives this function's parameter. The
    // health is captured as a plain pointer and is also the listener's owner.
    health->damageEvent().AddListener(DamageListener(health, [health, name](const DamageInfo& hit) {
        engine::Log::Message("{} took {:.2f} damage ({:.2f} / {:.2f} left)", name, hit.amount,
                             health->currentHealth(), health->maxHealth());
    }));
    health->dieEvent().AddListener(
        DamageListener(health, [name](const DamageInfo&) { engine::Log::Message("{} is defeated", name); }));
    // The health joins the actor only after its limits, roots and listeners are set.
    target.actor->SetActorBehaviours({health});
    return target;
}

}  // namespace veyran::content
