/*
 * Builds the object chain and animation assets for a hero's model, then connects them to the
 * driver that animates it. AddHeroModel and CreateFighterSlots are independent of each other;
 * DriveModel joins their results, so it comes after both.
 */
#include "content/heroes/hero_model.h"

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/animation/animator_override_controller.h"
#include "engine/core/math.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "presentation/animation/actor_animation_fighter.h"

namespace veyran::content {

HeroModel AddHeroModel(engine::GameObject& parent, const std::string& name) {
    HeroModel parts;
    parts.holder = engine::GameObject::Create(name + " Mesh");
    parts.holder->transform().SetParent(&parent.transform(), false);
    parts.model = engine::GameObject::Create(name + " Model");
    parts.model->transform().SetParent(&parts.holder->transform(), false);
    parts.head = engine::GameObject::Create(name + " Head");
    parts.head->transform().SetParent(&parts.model->transform(), false);
    // The holder and model add no offset of their own, so this puts the head 1.6 m above the
    // parent's origin.
    parts.head->transform().SetLocalPosition({0, kHeroHeadHeight, 0});
    parts.animator = parts.model->AddComponent<engine::Animator>();
    parts.animator->SetBonePose(parts.head->transform(), engine::math::Identity());
    return parts;
}

engine::AnimatorOverrideController* CreateFighterSlots(const std::string& name) {
    auto* controller = engine::Assets::Create<engine::AnimatorController>(name + " Animator");
    controller->AddLayer("Falling");
    controller->AddLayer("Attack");
    // Each slot is registered by name with no clip, so the override controller has something to
    // replace. A driver's clip names must match these.
    for (const char* slot : {"Attack_Base0", "Attack_Base1", "Attack_Base2", "Conversation_Base0",
                             "Conversation_Base1", "Conversation_Loop0", "Conversation_Loop1"})
        controller->SetClip(slot, nullptr);
    // Created anew on each call, with no lookup first, so give each set of slots its own name.
    return engine::Assets::Create<engine::AnimatorOverrideController>(name + " Overrides", controller);
}

// Only passes pointers along; the model's parts must already exist.
void DriveModel(Actor_Animation_Fighter& driver, const HeroModel& model,
                engine::AnimatorOverrideController* slots) {
    driver.SetAnimator(model.animator);
    driver.SetOverrideController(slots);
    driver.SetHeadBone(model.head);
    driver.SetMeshHolder(model.holder);
}

}  // namespace veyran::content
