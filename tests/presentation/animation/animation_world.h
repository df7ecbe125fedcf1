#pragma once

// A small world for the animation drivers: a floor, and the shipped hero's body and mover with a
// driver, its animated model (on a mesh holder, as combat forms carry it) and the siblings the
// driver listens to. The model's controller has the "Falling" and "Attack" layers and the clip
// slots the drivers write, behind an override controller template that several actors may share.

#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "combat/attacks/actor_attack.h"
#include "combat/attacks/actor_dodge.h"
#include "combat/damage/actor_health_and_death.h"
#include "content/heroes/hero_builder.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/animation/animator_override_controller.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "foundation/utility/global_references.h"
#include "player/actor/actor.h"
#include "player/actor/actor_teleport.h"
#include "player/actor/actor_water.h"
#include "player/movement/actor_movement.h"
#include "player/movement/custom_character_controller.h"
#include "player/traversal/actor_ledge_grab.h"
#include "presentation/animation/actor_animation.h"
#include "presentation/animation/actor_animation_fighter.h"
#include "story/conversations/actor_conversation.h"
#include "story/conversations/character_data.h"
#include "story/interaction/actor_interaction.h"
#include "support/runtime_fixture.h"

namespace animation_test {

inline constexpr float kHeadHeight = 1.6f;  // the head bone above the feet, metres

// Read as a sentence: RigOptions().Named("Elder").At({0, 0, 2}).Playing(elder).
struct RigOptions {
    std::string name = "Hero";
    engine::Vector3 position{0, 0, 0};  // feet
    bool animator = true;
    bool withLayers = true;  // the controller has "Falling" and "Attack"
    float modelScale = 1;    // the model's local scale, all three axes
    bool player = false;     // an Actor_Player and the lead player's input on him
    CharacterData* character = nullptr;
    std::function<void(engine::GameObject&, std::vector<ActorBehaviour*>&)> extra;  // after the siblings

    RigOptions& Named(std::string value) { return name = std::move(value), *this; }
    RigOptions& At(const engine::Vector3& feet) { return position = feet, *this; }
    RigOptions& WithoutAnimator() { return animator = false, *this; }
    RigOptions& WithoutLayers() { return withLayers = false, *this; }
    RigOptions& Scaled(float scale) { return modelScale = scale, *this; }
    RigOptions& AsPlayer() { return player = true, *this; }
    RigOptions& Playing(CharacterData* value) { return character = value, *this; }
    RigOptions& With(std::function<void(engine::GameObject&, std::vector<ActorBehaviour*>&)> value) {
        return extra = std::move(value), *this;
    }
};

struct Rig {
    veyran::content::Hero hero;
    Actor_Animation* driver = nullptr;
    engine::Animator* animator = nullptr;
    engine::GameObject* meshHolder = nullptr;
    engine::GameObject* model = nullptr;
    engine::GameObject* head = nullptr;
    Actor_HealthAndDeath* health = nullptr;
    Actor_Interaction* interaction = nullptr;
    Actor_Conversation* conversation = nullptr;
    Actor_Attack* attack = nullptr;
    Actor_Dodge* dodge = nullptr;
    Actor_LedgeGrab* ledge = nullptr;
    Actor_Teleport* teleport = nullptr;
    Actor_Water* water = nullptr;

    CustomCharacterController* controller() const { return hero.controller; }
    Actor_Movement* mover() const { return hero.mover; }
};

class AnimationWorld : public veyran::testing::RuntimeTest {
protected:
    // Behaviours around the driver look the shared references up; an empty set is enough here.
    AnimationWorld() { engine::Assets::Create<GlobalReferences>("GlobalReferences"); }

    void Floor() {
        engine::GameObject* floor = engine::GameObject::Create("Floor");
        floor->SetLayer(engine::LayerMask::NameToLayer("Ground"));
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->SetSize({40, 1, 40});
    }

    // The template every rig shares (made once per test), over a controller with or without layers.
    engine::AnimatorOverrideController* Template(bool withLayers) {
        engine::AnimatorOverrideController*& made = withLayers ? _withLayers : _withoutLayers;
        if (made) return made;
        auto* controller = engine::Assets::Create<engine::AnimatorController>(withLayers ? "Hero" : "Plain");
        if (withLayers) {
            controller->AddLayer("Falling");
            controller->AddLayer("Attack");
        }
        for (const char* slot : {"Attack_Base0", "Attack_Base1", "Attack_Base2", "Conversation_Base0",
                                 "Conversation_Base1", "Conversation_Loop0", "Conversation_Loop1"})
            controller->SetClip(slot, nullptr);
        made = engine::Assets::Create<engine::AnimatorOverrideController>(
            withLayers ? "Hero Overrides" : "Plain Overrides", controller);
        return made;
    }

    template <class Driver>
    Rig MakeRig(const RigOptions& options = {}) {
        Rig rig;
        veyran::content::HeroOptions hero;
        hero.name = options.name;
        hero.position = options.position;
        hero.player = options.player;
        hero.camera = false;
        hero.forms = false;
        engine::AnimatorOverrideController* aoc = Template(options.withLayers);
        hero.extra = [&](engine::GameObject& object, std::vector<ActorBehaviour*>& behaviours) {
            rig.meshHolder = Child(object, options.name + " Mesh", {0, 0, 0});
            rig.model = Child(*rig.meshHolder, options.name + " Model", {0, 0, 0});
            rig.model->transform().SetLocalScale(engine::Vector3(options.modelScale));
            rig.head = Child(*rig.model, "Head", {0, kHeadHeight / options.modelScale, 0});
            auto* driver = object.AddComponent<Driver>();
            rig.driver = driver;
            if (options.animator) {
                rig.animator = rig.model->AddComponent<engine::Animator>();
                driver->SetAnimator(rig.animator);
                rig.animator->SetBonePose(rig.head->transform(), engine::math::Identity());
            }
            driver->SetOverrideController(aoc);
            driver->SetHeadBone(rig.head);
            if constexpr (std::is_base_of_v<Actor_Animation_Fighter, Driver>)
                driver->SetMeshHolder(rig.meshHolder);
            rig.health = object.AddComponent<Actor_HealthAndDeath>();
            rig.interaction = object.AddComponent<Actor_Interaction>();
            rig.interaction->SetInteractionPoint(&object.transform());
            rig.conversation = object.AddComponent<Actor_Conversation>();
            rig.conversation->SetCharacterData(options.character);
            rig.attack = object.AddComponent<Actor_Attack>();
            rig.dodge = object.AddComponent<Actor_Dodge>();
            rig.ledge = object.AddComponent<Actor_LedgeGrab>();
            rig.teleport = object.AddComponent<Actor_Teleport>();
            rig.water = object.AddComponent<Actor_Water>();
            behaviours.insert(behaviours.end(), {rig.health, rig.interaction, rig.conversation, rig.attack,
                                                 rig.dodge, rig.ledge, rig.teleport, rig.water});
            if (options.extra) options.extra(object, behaviours);
            behaviours.push_back(driver);
        };
        rig.hero = veyran::content::BuildHero(hero);
        return rig;
    }

    static engine::GameObject* Child(engine::GameObject& parent, const std::string& name,
                                     const engine::Vector3& local) {
        engine::GameObject* child = engine::GameObject::Create(name);
        child->transform().SetParent(&parent.transform(), false);
        child->transform().SetLocalPosition(local);
        return child;
    }

    // Steps frames until `done` holds, at most `limit`; the frames stepped, or -1.
    int StepUntil(const std::function<bool()>& done, int limit = 500) {
        for (int frame = 1; frame <= limit; ++frame) {
            StepFrames(1);
            if (done()) return frame;
        }
        return -1;
    }

private:
    engine::AnimatorOverrideController* _withLayers = nullptr;
    engine::AnimatorOverrideController* _withoutLayers = nullptr;
};

// Reads a trigger and clears it, so the next frame's write shows.
inline bool Fired(engine::Animator& animator, const char* trigger) {
    const bool set = animator.GetTrigger(trigger);
    animator.ResetTrigger(trigger);
    return set;
}

}  // namespace animation_test
