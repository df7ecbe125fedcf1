#include "content/forms/form_assets.h"

#include <functional>
#include <string>
#include <vector>

#include "combat/attacks/actor_dodge.h"
#include "content/forms/crystal_form.h"
#include "content/forms/form_models.h"
#include "content/forms/grapple_form.h"
#include "content/forms/heavy_pick_up_form.h"
#include "content/heroes/hero_builder.h"
#include "content/heroes/hero_model.h"
#include "engine/animation/animator_override_controller.h"
#include "engine/core/curve.h"
#include "engine/physics/box_collider.h"
#include "engine/render/particle_system.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "forms/abilities/actor_crystal_bridge.h"
#include "forms/abilities/actor_crystal_shield.h"
#include "forms/abilities/actor_crystal_shoot.h"
#include "forms/abilities/actor_fire_shoot.h"
#include "forms/abilities/actor_flame_boost.h"
#include "forms/abilities/actor_ground_slam.h"
#include "forms/abilities/actor_heavy_pick_up.h"
#include "forms/abilities/actor_overload.h"
#include "forms/abilities/actor_roar.h"
#include "forms/abilities/actor_smashing.h"
#include "forms/abilities/actor_sniff.h"
#include "forms/abilities/actor_super_speed.h"
#include "forms/transformation/alien_data.h"
#include "forms/transformation/transformation.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/localisation/lingva_data.h"
#include "foundation/utility/global_references.h"
#include "player/movement/actor_player_movement_control_jory.h"
#include "player/movement/actor_zipwing_movement_control.h"
#include "player/traversal/actor_grapple.h"
#include "player/traversal/actor_push_pull.h"
#include "player/traversal/actor_rail_grind.h"
#include "player/traversal/actor_scooter.h"
#include "presentation/animation/actor_animation_brawnox.h"
#include "presentation/animation/actor_animation_cinderjaw.h"
#include "presentation/animation/actor_animation_fighter.h"
#include "presentation/animation/actor_animation_glasshorn.h"
#include "presentation/animation/actor_animation_grolt.h"
#include "presentation/animation/actor_animation_jory.h"
#include "presentation/animation/actor_animation_voltgrit.h"
#include "presentation/animation/actor_animation_zipwing.h"
#include "presentation/effects/actor_rim_color.h"

namespace veyran::content {
namespace {

using Corvo::Common::GameEvents::GameEventData;
using Corvo::Common::GameEvents::ObjectIDTypePair;
using Corvo::Common::GameEvents::SupportedObjectType;
using Corvo::Lingva::LingvaData;
using Corvo::Lingva::LingvaLanguage;

// One ability of a form: a behaviour on its own child object of the form's root.
using AbilityBuilder = std::function<ActorBehaviour*(engine::GameObject& object)>;

template <class T>
AbilityBuilder Ability() {
    return [](engine::GameObject& object) -> ActorBehaviour* { return object.AddComponent<T>(); };
}

// The fire stream with its volume: 2 m wide and high, reaching from 1 m to 5 m ahead of the form.
AbilityBuilder FireShootAbility() {
    return [](engine::GameObject& object) -> ActorBehaviour* {
        engine::GameObject* stream = engine::GameObject::Create(object.name() + " Stream");
        stream->transform().SetParent(&object.transform(), false);
        stream->transform().SetLocalPosition({0, 1, 3});
        auto* box = stream->AddComponent<engine::BoxCollider>();
        box->SetSize({2, 2, 4});
        box->SetEnabled(false);  // only its shape is read
        auto* fire = object.AddComponent<Actor_FireShoot>();
        fire->SetOverlapBox(box);
        return fire;
    };
}

// The flame boost, strongest right after leaving the ground and easing off toward its end.
AbilityBuilder FlameBoostAbility() {
    return [](engine::GameObject& object) -> ActorBehaviour* {
        auto* boost = object.AddComponent<Actor_FlameBoost>();
        boost->SetBoostPower(kFlameBoostPowerMin, kFlameBoostPowerMax);
        boost->SetBoostLength(kFlameBoostLength);
        boost->SetBoostCurve(engine::AnimationCurve::Linear(0, 1, 1, kFlameBoostEndShare));
        return boost;
    };
}

// The ground slam: an even flight onto the spot, slow at both ends.
AbilityBuilder GroundSlamAbility() {
    return [](engine::GameObject& object) -> ActorBehaviour* {
        auto* slam = object.AddComponent<Actor_GroundSlam>();
        slam->SetSlamCurve(engine::AnimationCurve::EaseInOut(0, 0, 1, 1));
        return slam;
    };
}

// The roar, with its rage: an indicator over the head and particles, both idle until enraged.
AbilityBuilder RoarAbility() {
    return [](engine::GameObject& object) -> ActorBehaviour* {
        auto* roar = object.AddComponent<Actor_Roar>();
        roar->SetRageLength(kRoarRageLength);
        roar->SetDamageMultiplier(kRoarDamageMultiplier);
        roar->SetRageRimColor(kRoarRimColor, kRoarRimStrength);
        engine::GameObject* indicator = engine::GameObject::Create(object.name() + " Rage Indicator");
        indicator->transform().SetParent(&object.transform(), false);
        indicator->transform().SetLocalPosition({0, 2.2f, 0});
        indicator->SetActive(false);
        roar->SetRageIndicator(indicator);
        engine::GameObject* particles = engine::GameObject::Create(object.name() + " Rage Particles");
        particles->transform().SetParent(&object.transform(), false);
        roar->SetRageParticles(particles->AddComponent<engine::ParticleSystem>());
        return roar;
    };
}

// The human form's scooter: a kick scooter of 9 m/s on level ground, its model on a child that
// starts folded away.
AbilityBuilder ScooterAbility() {
    return [](engine::GameObject& object) -> ActorBehaviour* {
        engine::GameObject* model = engine::GameObject::Create(object.name() + " Model");
        model->transform().SetParent(&object.transform(), false);
        auto* scooter = object.AddComponent<Actor_Scooter>();
        scooter->SetScooterSpeed(kScooterTopSpeed);
        scooter->SetScooterMesh(model);
        return scooter;
    };
}

// The speed form's rail grind: onto a rail at 12 m/s (or faster if he came faster), up to 18 m/s.
AbilityBuilder RailGrindAbility() {
    return [](engine::GameObject& object) -> ActorBehaviour* {
        auto* grind = object.AddComponent<Actor_RailGrind>();
        grind->SetMinGrindSpeed(kRailGrindMinSpeed);
        grind->SetMaxGrindSpeed(kRailGrindMaxSpeed);
        return grind;
    };
}

// The speed form's super speed, glowing in its own blue.
AbilityBuilder SuperSpeedAbility() {
    return [](engine::GameObject& object) -> ActorBehaviour* {
        auto* superSpeed = object.AddComponent<Actor_SuperSpeed>();
        superSpeed->SetSuperSpeedRim(kSuperSpeedRimColor, kSuperSpeedRimStrength);
        return superSpeed;
    };
}

template <class Control>
AbilityBuilder MovementControl() {
    return [](engine::GameObject& object) -> ActorBehaviour* {
        auto* control = object.AddComponent<Control>();
        ConfigureMovementControl(*control);
        return control;
    };
}

// The strong form's push and pull: he leans up to 15 cm into a move half way through the glide.
AbilityBuilder PushPullAbility() {
    return [](engine::GameObject& object) -> ActorBehaviour* {
        auto* pushPull = object.AddComponent<Actor_PushPull>();
        pushPull->SetAlignmentCurve(
            engine::AnimationCurve({{0, 0, 0, 0}, {0.5f, 0.15f, 0, 0}, {1, 0, 0, 0}}));
        return pushPull;
    };
}

// A form's animation driver on its own child of the form's root, over the form's clip slots (one
// template per form, shared by both heroes; each driver takes its own copy).
using AnimationBuilder =
    std::function<ActorBehaviour*(engine::GameObject& object, engine::AnimatorOverrideController& slots)>;

// The driver of kind Driver with the model it drives; `configure` adds what that form's driver
// alone is given (its bones, props and curves).
template <class Driver>
AnimationBuilder FormAnimation(std::function<void(Driver&, const HeroModel&)> configure = {}) {
    return [configure](engine::GameObject& object,
                       engine::AnimatorOverrideController& slots) -> ActorBehaviour* {
        const HeroModel model = AddHeroModel(object, object.name());
        auto* driver = object.AddComponent<Driver>();
        DriveModel(*driver, model, &slots);
        if (configure) configure(*driver, model);
        return driver;
    };
}

// The human form's: his phone rides in his right hand.
AnimationBuilder JoryAnimation() {
    return FormAnimation<Actor_Animation_Jory>([](Actor_Animation_Jory& driver, const HeroModel& model) {
        engine::GameObject* hand = engine::GameObject::Create(model.model->name() + " Right Hand");
        hand->transform().SetParent(&model.model->transform(), false);
        hand->transform().SetLocalPosition({0.35f, 1, 0.1f});
        engine::GameObject* phone = engine::GameObject::Create(model.model->name() + " Phone");
        phone->transform().SetParent(&model.holder->transform(), false);
        driver.SetRightHand(hand);
        driver.SetPhone(phone);
    });
}

// The fire form's: the model leans into a boost for a moment and straightens again.
AnimationBuilder CinderjawAnimation() {
    return FormAnimation<Actor_Animation_Cinderjaw>([](Actor_Animation_Cinderjaw& driver, const HeroModel&) {
        driver.SetBoostTiltCurve(engine::AnimationCurve({{0, 0, 0, 0}, {0.25f, 1, 0, 0}, {1, 0, 0, 0}}));
    });
}

struct FormRecipe {
    const char* id;
    engine::Ref<AlienData> GlobalReferences::*field;
    engine::Color color;
    AnimationBuilder animation;
    std::vector<std::pair<const char*, AbilityBuilder>> abilities;
    // The human form walks his own way and the speed form steers at super speed; the rest walk alike.
    AbilityBuilder movementControl = MovementControl<Actor_PlayerMovementControl>();
};

const char* const kEventNames[] = {"EnableAlien",      "DisableAlien",  "EnableAllAliens",
                                   "DisableAllAliens", "UnlockAlien",   "LockAlien",
                                   "UnlockAllAliens",  "LockAllAliens", "TransformAlien"};

std::vector<FormRecipe> Recipes() {
    return {
        {"Jory",
         &GlobalReferences::joryAlien,
         {0.9f, 0.9f, 0.9f, 1},
         JoryAnimation(),
         {{"Scooter", ScooterAbility()}},
         MovementControl<Actor_PlayerMovementControl_Jory>()},
        {"Cinderjaw",
         &GlobalReferences::cinderjawAlien,
         {1, 0.4f, 0.1f, 1},
         CinderjawAnimation(),
         {{"FireShoot", FireShootAbility()}, {"FlameBoost", FlameBoostAbility()}}},
        {"Brawnox",
         &GlobalReferences::brawnoxAlien,
         {0.8f, 0.2f, 0.2f, 1},
         FormAnimation<Actor_Animation_Brawnox>(),
         {{"HeavyPickUp", BuildHeavyPickUp},
          {"Smashing", Ability<Actor_Smashing>()},
          {"PushPull", PushPullAbility()},
          {"GroundSlam", GroundSlamAbility()}}},
        {"Grolt",
         &GlobalReferences::groltAlien,
         {0.6f, 0.4f, 0.2f, 1},
         FormAnimation<Actor_Animation_Grolt>(),
         {{"RimColor", Ability<Actor_RimColor>()},
          {"Roar", RoarAbility()},
          {"Sniff", Ability<Actor_Sniff>()}}},
        {"Glasshorn",
         &GlobalReferences::glasshornAlien,
         {0.5f, 0.8f, 1, 1},
         FormAnimation<Actor_Animation_Glasshorn>(),
         {{"CrystalBridge", BuildCrystalBridge},
          {"CrystalShield", BuildCrystalShield},
          {"CrystalShoot", BuildCrystalShoot}}},
        {"Zipwing",
         &GlobalReferences::zipwingAlien,
         {0.2f, 0.6f, 1, 1},
         FormAnimation<Actor_Animation_Zipwing>(AddZipwingTilt),
         {{"RimColor", Ability<Actor_RimColor>()},
          {"SuperSpeed", SuperSpeedAbility()},
          {"RailGrind", RailGrindAbility()}},
         MovementControl<Actor_ZipwingMovementControl>()},
        {"Voltgrit",
         &GlobalReferences::voltgritAlien,
         {1, 0.9f, 0.2f, 1},
         FormAnimation<Actor_Animation_Voltgrit>(AddVoltgritWeapon),
         {{"Overload", Ability<Actor_Overload>()}, {"Grapple", BuildGrapple}}},
    };
}

// A form's template for one hero: the root names the form; its movement control and each ability
// sit on children of their own. Every alien form dodges; the human form does not.
engine::Prefab* FormTemplate(AlienData& form, const std::string& hero, const FormRecipe& recipe, bool dodges,
                             engine::AnimatorOverrideController& slots) {
    const std::string name = hero + "_" + form.alienID();
    std::vector<std::pair<const char*, AbilityBuilder>> abilities{
        {"MovementControl", recipe.movementControl}};
    abilities.insert(abilities.end(), recipe.abilities.begin(), recipe.abilities.end());
    if (dodges) abilities.emplace_back("Dodge", Ability<Actor_Dodge>());
    // Last, so that it reads what the abilities did this frame.
    abilities.emplace_back("Animation", [animation = recipe.animation, &slots](engine::GameObject& object) {
        return animation(object, slots);
    });
    return engine::Assets::Create<engine::Prefab>(name, [&form, name, abilities](engine::GameObject& root) {
        auto* transformation = root.AddComponent<Transformation>();
        transformation->SetAlienData(&form);
        std::vector<engine::Ref<ActorBehaviour>> behaviours;
        for (const auto& [abilityName, build] : abilities) {
            engine::GameObject* child = engine::GameObject::Create(name + " " + abilityName);
            child->transform().SetParent(&root.transform(), false);
            behaviours.emplace_back(build(*child));
        }
        transformation->SetBehaviours(std::move(behaviours));
    });
}

}  // namespace

void LoadFormAssets(GlobalReferences& references) {
    for (const FormRecipe& recipe : Recipes()) {
        auto* form = engine::Assets::Create<AlienData>(recipe.id);
        form->alienName = engine::Assets::Create<LingvaData>(
            std::string("Text/Alien.") + recipe.id,
            std::vector{Corvo::Lingva::LingvaLine{LingvaLanguage::English, recipe.id}});
        form->color = recipe.color;
        form->ability1IconID = "Character.AlienAbility1";
        form->ability2IconID = "Character.AlienAbility2";
        const bool dodges = recipe.field != &GlobalReferences::joryAlien;
        engine::AnimatorOverrideController* slots = CreateFighterSlots(recipe.id);
        form->transformationPrefab = FormTemplate(*form, "Jory", recipe, dodges, *slots);
        form->transformationPrefabDax = FormTemplate(*form, "Dax", recipe, dodges, *slots);
        references.*recipe.field = form;
    }
    for (const char* name : kEventNames) {
        auto* event = engine::Assets::Create<GameEventData>(name);
        if (std::string(name).find("All") == std::string::npos)
            event->eventObjects.push_back(ObjectIDTypePair{"Alien", SupportedObjectType::Alien});
    }
    // The burst is presentation only; nothing is drawn here, so the template is an empty marker.
    engine::Assets::Create<engine::Prefab>("TransformParticles", [](engine::GameObject&) {});
}

void ConfigureTransformation(Actor_Transformation& transformation) {
    GlobalReferences* references = GlobalReferences::instance();
    if (!references || !references->joryAlien) return;
    std::vector<engine::Ref<AlienData>> aliens;
    for (const FormRecipe& recipe : Recipes())
        if (AlienData* form = (references->*recipe.field).Get()) aliens.emplace_back(form);
    transformation.SetAliens(references->joryAlien.Get(), std::move(aliens));
    const auto event = [](const char* name) {
        return engine::Ref<GameEventData>(engine::Assets::Find<GameEventData>(name));
    };
    Actor_Transformation::Events events;
    events.enableEvent = event("EnableAlien");
    events.disableEvent = event("DisableAlien");
    events.enableAllEvent = event("EnableAllAliens");
    events.disableAllEvent = event("DisableAllAliens");
    events.unlockEvent = event("UnlockAlien");
    events.lockEvent = event("LockAlien");
    events.unlockAllEvent = event("UnlockAllAliens");
    events.lockAllEvent = event("LockAllAliens");
    events.transformEvent = event("TransformAlien");
    transformation.SetEvents(events);
    transformation.SetTransformParticles(engine::Assets::Find<engine::Prefab>("TransformParticles"));
}

}  // namespace veyran::content
