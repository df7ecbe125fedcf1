/*
 * Builds the critter's body once, at start. The parent, the database and the drawn template are
 * checked before anything is created, so those failures leave the critter without a body; a
 * missing animator is found only afterwards and leaves the body in place, unanimated.
 */
#include "world/critters/frog_npc_generator.h"

#include "engine/animation/animator.h"
#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "world/critters/actor_frog_animation.h"
#include "world/critters/actor_frog_movement_control.h"
#include "world/crowds/ambient_npc.h"
#include "world/crowds/npc_database.h"

void Frog_NPCGenerator::Start() {
    engine::GameObject* parentObject = _npcParent.Get();
    engine::Transform* parent = parentObject ? &parentObject->transform() : nullptr;
    if (!parent) {
        engine::Log::Error("Critter body generator on \"{}\" has no parent for the body; it makes none.",
                           gameObject().name());
        return;
    }
    const NPCDatabase* database = NPCDatabase::instance();
    if (!database || database->npcs.empty()) {
        engine::Log::Error("Critter body generator on \"{}\" finds no pedestrian template; it makes none.",
                           gameObject().name());
        return;
    }
    // The index runs from 0 to size - 1, which is why an empty list is turned away above. An empty
    // entry is not drawn again.
    const int index = CritterRandom::stream().Range(0, static_cast<int>(database->npcs.size()));
    const engine::Prefab* body = database->npcs[index].Get();
    if (!body) {
        engine::Log::Error("Critter body generator on \"{}\" drew an empty pedestrian template entry {}.",
                           gameObject().name(), index);
        return;
    }
    engine::GameObject* npc = engine::Instantiate(*body);
    // Switched off so that the pedestrian component does not go on updating on a body the critter
    // carries; a template without one is accepted.
    if (AmbientNPC* walker = npc->GetComponentInChildren<AmbientNPC>(true)) walker->SetEnabled(false);
    // The body does not keep its world pose; the two lines below then set it exactly on the
    // parent.
    npc->transform().SetParent(parent, false);
    npc->transform().SetLocalPosition({0, 0, 0});
    npc->transform().SetLocalRotation(engine::math::Identity());
    engine::Animator* animator = npc->GetComponentInChildren<engine::Animator>(true);
    if (!animator) {
        engine::Log::Error("Pedestrian body \"{}\" on critter \"{}\" has no animator; it stands still.",
                           npc->name(), gameObject().name());
        return;
    }
    animator->SetRuntimeAnimatorController(_frogController.Get());
    // Actor_FrogAnimation does nothing until it has an animator. Handing it over after the
    // controller is set means its "Jump" and "Land" triggers go to the critter's controller.
    if (Actor_FrogAnimation* animation = _frogAnimation.Get()) animation->SetAnimator(animator);
}
