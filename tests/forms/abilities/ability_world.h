#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "combat/attacks/actor_attack.h"
#include "combat/attacks/actor_dodge.h"
#include "combat/damage/actor_health_and_death.h"
#include "combat/enemies/actor_enemy.h"
#include "content/forms/form_assets.h"
#include "content/heroes/hero_builder.h"
#include "content/sandbox/sandbox_gate.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/asset_registry.h"
#include "engine/scene/game_object.h"
#include "forms/transformation/actor_transformation.h"
#include "forms/transformation/alien_data.h"
#include "foundation/utility/global_references.h"
#include "player/actor/actor.h"
#include "player/actor/actor_death_reset.h"
#include "player/actor/actor_player.h"
#include "player/actor/actor_teleport.h"
#include "player/camera/actor_camera2.h"
#include "player/camera/camera_source.h"
#include "player/input/actor_input.h"
#include "player/input/input_system_character.h"
#include "player/movement/actor_movement.h"
#include "player/movement/gravity_freeze.h"
#include "player/movement/movement_source.h"
#include "player/movement/rotation_source.h"
#include "presentation/effects/actor_rim_color.h"
#include "progression/application_config_data.h"
#include "story/conversations/actor_conversation.h"
#include "story/interaction/actor_button_prompt.h"
#include "story/interaction/actor_interaction.h"
#include "story/interaction/button_prompt.h"
#include "support/gameplay_states.h"
#include "support/runtime_fixture.h"

namespace ability_test {

// The shipped forms on a hero standing at the origin on a wide floor, facing +z: the lead player
// with his form switch, his camera rig and the siblings the abilities' gates read (health,
// conversation, teleport, death reset, interaction, attack runner, prompts, rim colour, a trigger
// detector). His character input is his own, written by the test. He starts in the human form;
// Become switches him as the wheel does.
class AbilityWorld : public veyran::testing::RuntimeTest {
public:  // case tables reach the clock and the hero from outside
    using veyran::testing::RuntimeTest::StepFrames;
    using veyran::testing::RuntimeTest::StepSeconds;

    AbilityWorld() : AbilityWorld(nullptr) {}
    // With siblings of the caller's own on the hero, listed after the world's.
    using Extra = std::function<void(engine::GameObject& hero, std::vector<ActorBehaviour*>& behaviours)>;
    explicit AbilityWorld(const Extra& more) {
        engine::Assets::Create<ApplicationConfigData>("ApplicationConfig");
        globals = engine::Assets::Create<GlobalReferences>("GlobalReferences");
        veyran::content::LoadFormAssets(*globals);
        floor = engine::GameObject::Create("Floor");
        floor->SetLayer(engine::LayerMask::NameToLayer("Ground"));
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->SetSize({60, 1, 60});

        veyran::content::HeroOptions options;
        options.player = false;
        options.extra = [this, &more](engine::GameObject& object, std::vector<ActorBehaviour*>& behaviours) {
            behaviours.insert(behaviours.begin(), player = object.AddComponent<Actor_Player>());
            const veyran::content::HeroInput input = veyran::content::AddHeroInput(object, false);
            character = input.character;
            behaviours.push_back(input.input);
            behaviours.push_back(transformation = object.AddComponent<Actor_Transformation>());
            veyran::content::ConfigureTransformation(*transformation);
            behaviours.push_back(prompts = object.AddComponent<Actor_ButtonPrompt>());
            behaviours.push_back(health = object.AddComponent<Actor_HealthAndDeath>());
            behaviours.push_back(conversation = object.AddComponent<Actor_Conversation>());
            behaviours.push_back(teleport = object.AddComponent<Actor_Teleport>());
            behaviours.push_back(deathReset = object.AddComponent<Actor_DeathReset>());
            behaviours.push_back(interaction = object.AddComponent<Actor_Interaction>());
            behaviours.push_back(runner = object.AddComponent<Actor_Attack>());
            behaviours.push_back(veyran::content::AddTriggerDetector(object));
            if (more) more(object, behaviours);
        };
        hero = veyran::content::BuildHero(options);
        StepFrames(5);  // on the floor
    }

    // ---- Forms ------------------------------------------------------------------------------------
    AlienData* Form(const std::string& id) const {
        for (const auto& form : transformation->aliens())
            if (form && form->alienID() == id) return form.Get();
        return transformation->joryAlien();
    }
    // Switches to the form at once, as the wheel does (no burst); what the old form destroys goes
    // at the end of the frame.
    void SwitchTo(const std::string& id) {
        transformation->TransformActor(transformation->TemplateFor(Form(id)), false);
    }
    // The switch, then a frame.
    void Become(const std::string& id) {
        SwitchTo(id);
        StepFrames(1);
    }
    template <class T>
    T* Ability() const {
        return hero.actor->GetBehaviour<T>();
    }

    // ---- Input ------------------------------------------------------------------------------------
    using ButtonRef = Corvo::Common::Input::InputButton InputSystem_Character::*;
    void Press(ButtonRef button) {
        (character->*button).UpdateButton(true);
        StepFrames(1);
        (character->*button).UpdateButton(false);
    }
    void Jump() { Press(&InputSystem_Character::jump); }
    void Ability1() { Press(&InputSystem_Character::alienAbility1); }
    void Ability2() { Press(&InputSystem_Character::alienAbility2); }
    void Stick(const engine::Vector2& axis) { character->moveAxis.SetAxisRaw(axis); }

    // ---- Requests ---------------------------------------------------------------------------------
    // The tags of every request the hero's groups hold now: movement, yaw, gravity freezes, camera,
    // the form's rim colour and prompts.
    std::vector<std::string> HeldTags() const {
        std::vector<std::string> tags;
        for (const MovementSource* s : hero.mover->movementGroup().movementSources())
            tags.push_back(s->tag());
        for (const RotationSource* s : hero.mover->yawRotationGroup().rotationSources())
            tags.push_back(s->tag());
        for (const GravityFreeze* s : hero.mover->gravityFreezeGroup().gravityFreezes())
            tags.push_back(s->tag());
        if (hero.cameraRig)
            for (const CameraSource* s : hero.cameraRig->cameraSources()) tags.push_back(s->tag);
        for (const ButtonPrompt* s : prompts->buttonPromptGroup().buttonPrompts()) tags.push_back(s->tag());
        if (const Actor_RimColor* rim = hero.actor->GetBehaviour<Actor_RimColor>())
            for (const RimColorChange* s : rim->rimColorChangeGroup().rimColorChanges())
                tags.push_back(s->tag());
        return tags;
    }
    size_t Holding(const std::string& tag) const {
        const std::vector<std::string> tags = HeldTags();
        return static_cast<size_t>(std::count(tags.begin(), tags.end(), tag));
    }

    // ---- Gates ------------------------------------------------------------------------------------
    // A dead player stays down while an enemy is about; with none he gets up by himself.
    void SetDead(bool on) {
        if (on && !enemy) {
            engine::CreationBatch batch(world());
            enemy = engine::GameObject::Create("Enemy");
            enemy->AddComponent<Actor>()->SetActorBehaviours({enemy->AddComponent<Actor_Enemy>()});
        }
        veyran::testing::SetDead(*health, on);
    }

    GlobalReferences* globals = nullptr;
    engine::GameObject* floor = nullptr;
    engine::GameObject* enemy = nullptr;
    veyran::content::Hero hero;
    Actor_Player* player = nullptr;
    InputSystem_Character* character = nullptr;
    Actor_Transformation* transformation = nullptr;
    Actor_ButtonPrompt* prompts = nullptr;
    Actor_HealthAndDeath* health = nullptr;
    Actor_Conversation* conversation = nullptr;
    Actor_Teleport* teleport = nullptr;
    Actor_DeathReset* deathReset = nullptr;
    Actor_Interaction* interaction = nullptr;
    Actor_Attack* runner = nullptr;
};

}  // namespace ability_test
