/*
 * Assembles a hero on one game object by attaching components and wiring them to one another.
 * BuildHero runs the sequence: body first, then the actor and mover, then whatever the options ask
 * for. As it goes it fills a Hero with pointers to the parts and gathers the behaviours into a
 * list, whose order is the order they are called in. That list goes to the Actor in the last step,
 * so building order and calling order can differ. The helpers create components but leave the list
 * to BuildHero.
 */
#include "content/heroes/hero_builder.h"

#include "content/forms/form_assets.h"
#include "content/input/desktop_pollers.h"
#include "content/input/input_device_follower.h"
#include "content/overworld/mountain_pass.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/post_process_profile.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "forms/transformation/actor_alien_ability_detection.h"
#include "forms/transformation/actor_transformation.h"
#include "foundation/utility/global_references.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "player/camera/actor_camera2.h"
#include "player/camera/actor_image_effects.h"
#include "player/camera/actor_player_camera.h"
#include "player/camera/camera_render_events.h"
#include "player/input/actor_input.h"
#include "player/input/input_system_character.h"
#include "player/input/input_system_menu.h"
#include "player/movement/actor_movement.h"
#include "player/movement/actor_player_movement_control_jory.h"
#include "player/movement/custom_character_controller.h"
#include "presentation/audio/actor_vo.h"
#include "world/props/actor_snow.h"
#include "world/props/actor_wind.h"
#include "world/streaming/region_agent.h"

namespace veyran::content {
namespace {

// The offset is in the parent's space, so it is set after the parent. On the hero's own object,
// whose origin is at his feet, {0, 1.5, 0} means 1.5 m above the ground he stands on.
engine::GameObject* Child(engine::GameObject& parent, const std::string& name, const engine::Vector3& local) {
    engine::GameObject* child = engine::GameObject::Create(name);
    child->transform().SetParent(&parent.transform(), false);
    child->transform().SetLocalPosition(local);
    return child;
}

// The human form's, on a hero without forms.
Actor_PlayerMovementControl_Jory* AddHeroMovementControl(engine::GameObject& hero) {
    auto* control = hero.AddComponent<Actor_PlayerMovementControl_Jory>();
    ConfigureMovementControl(*control);
    return control;
}

// His game camera on a holder that moves in world space, the obstacle cast's origin at head height
// and the heading the rig turns.
Actor_Camera2* AddHeroCameraRig(engine::GameObject& hero) {
    auto* rig = hero.AddComponent<Actor_Camera2>();
    engine::GameObject* holder = Child(hero, hero.name() + " Camera Holder", {0, 2, -5});
    rig->SetCameraHolder(holder);
    rig->SetGameCamera(holder->AddComponent<engine::Camera>());
    rig->SetCameraRenderEvents(holder->AddComponent<CameraRenderEvents>());
    // Hangs from the hero and not from the holder, so the cast keeps starting at his head wherever
    // the camera goes.
    rig->SetRaycastSource(Child(hero, hero.name() + " Camera Cast Origin", {0, 1.5f, 0}));
    rig->SetYawRotator(Child(hero, hero.name() + " Camera Heading", {0, 0, 0}));
    // Streams the world in around the camera; the rig switches it on for conversations that ask.
    engine::GameObject* agent = Child(*holder, hero.name() + " Camera Region Agent", {0, 0, 0});
    // Switched off before the agent is added, so the component starts out on an inactive object
    // and loads nothing until the rig turns it on.
    agent->SetActive(false);
    rig->SetRegionAgent(agent->AddComponent<Corvo::OpenWorld::RegionLoading::RegionAgent>());
    return rig;
}

// The players' post-processing: the normal world's profile and the void zone's, one of each shared
// by every player (the image effects write them just before each camera draws).
Actor_ImageEffects* AddHeroImageEffects(engine::GameObject& hero) {
    auto* effects = hero.AddComponent<Actor_ImageEffects>();
    // Looks the profile up by name before creating it, so a second player gets the first one's
    // profile. The settings are added only on creation; adding them on each call would stack a
    // second pair on the shared asset.
    const auto shared = [](const char* name) {
        if (auto* found = engine::Assets::Find<engine::PostProcessProfile>(name)) return found;
        auto* profile = engine::Assets::Create<engine::PostProcessProfile>(name);
        profile->AddSettings<engine::ColorGrading>();
        profile->AddSettings<engine::LensDistortion>();
        return profile;
    };
    effects->SetProfiles({shared("GameProfile")});
    effects->SetVoidProfiles({shared("VoidProfile")});
    return effects;
}

// The snowfall that surrounds him, light and heavy, by the heights of the mountain's slopes.
Actor_Snow* AddHeroSnow(engine::GameObject& hero) {
    std::vector<engine::Ref<engine::ParticleSystem>> levels;
    for (const char* name : {"Snow Light", "Snow Heavy"}) {
        engine::GameObject* level = engine::GameObject::Create(hero.name() + " " + name);
        level->transform().SetParent(&hero.transform(), false);
        levels.emplace_back(level->AddComponent<engine::ParticleSystem>());
    }
    auto* snow = hero.AddComponent<Actor_Snow>();
    // Both lists run light first, then heavy. Keep them in step when adding a level, since a level
    // and its height are matched by position.
    snow->SetSnowLevels(std::move(levels), {kSnowLightHeight, kSnowHeavyHeight});
    return snow;
}

// The ability hint's scan: kAbilityHintRadius around him, naming the shipped forms.
Actor_AlienAbilityDetection* AddAbilityHint(engine::GameObject& hero) {
    auto* hint = hero.AddComponent<Actor_AlienAbilityDetection>();
    hint->SetRadius(kAbilityHintRadius);
    if (const GlobalReferences* references = GlobalReferences::instance())
        hint->SetAliens({references->joryAlien, references->cinderjawAlien, references->brawnoxAlien,
                         references->groltAlien, references->glasshornAlien, references->zipwingAlien,
                         references->voltgritAlien});
    return hint;
}

}  // namespace

// Takes the base class, so the same three values can go on the hero's own control and on any
// form's.
void ConfigureMovementControl(Actor_PlayerMovementControl& control) {
    control.SetWalkSpeed(2.5f);
    control.SetRunSpeed(6.0f);
    control.SetJumpPower(8.0f);
}

// Reads through the object, so it needs a Hero that came from BuildHero; in a default-constructed
// one the object is null.
engine::Vector3 Hero::position() const {
    return object->transform().position();
}

HeroBody AddHeroBody(engine::GameObject& hero) {
    HeroBody parts;
    parts.body = hero.AddComponent<engine::Rigidbody>();
    parts.body->SetUseGravity(false);  // the mover owns gravity
    // Keeps contacts from tipping the upright capsule over.
    parts.body->SetFreezeRotation(true);
    parts.capsule = hero.AddComponent<engine::CapsuleCollider>();
    parts.capsule->SetRadius(kHeroRadius);
    parts.capsule->SetHeight(kHeroHeight);
    // Half the height up, 1.8 / 2 = 0.9 m, so the capsule spans 0 to 1.8 m and its bottom sits at
    // the object's origin. That is what lets the object's position stand for his feet.
    parts.capsule->SetCenter({0, kHeroHeight / 2, 0});
    parts.capsule->SetFriction(0);
    parts.controller = hero.AddComponent<CustomCharacterController>();
    // The controller works on this rigidbody and capsule, so both have to exist before it is
    // wired.
    parts.controller->SetRigidbody(parts.body);
    parts.controller->SetCapsuleCollider(parts.capsule);
    parts.controller->SetGroundedStepHeight(kHeroGroundedStepHeight);
    parts.controller->SetInAirStepHeight(kHeroInAirStepHeight);
    return parts;
}

Actor_Movement* AddHeroMover(engine::GameObject& hero, CustomCharacterController& controller) {
    auto* mover = hero.AddComponent<Actor_Movement>();
    mover->SetCustomCharacterController(&controller);
    mover->SetGravity(kHeroGravity);
    return mover;
}

HeroInput AddHeroInput(engine::GameObject& hero, bool polled) {
    HeroInput parts;
    parts.character = hero.AddComponent<InputSystem_Character>();
    parts.menu = hero.AddComponent<InputSystem_Menu>();
    // Without polling, both sets are still created and handed to Actor_Input below; they just hold
    // no input until something writes to them.
    if (polled) {
        AddDesktopPollers(hero, *parts.character);
        AddDesktopPollers(hero, *parts.menu);
        hero.AddComponent<InputDeviceFollower>()->SetInputSystems({parts.character, parts.menu});
    }
    parts.input = hero.AddComponent<Actor_Input>();
    parts.input->SetInputSystems(parts.character, parts.menu);
    return parts;
}

HeroFreeRoamCamera AddHeroFreeRoamCamera(engine::GameObject& hero) {
    HeroFreeRoamCamera parts;
    parts.camera = hero.AddComponent<Actor_PlayerCamera>();
    // Only the pivot carries an offset. The pitch object and the holder sit at zero under it, so
    // all three start 1.6 m above the feet, and turning the pivot carries the other two along.
    parts.pivot = Child(hero, hero.name() + " Orbit Pivot", {0, 1.6f, 0});
    parts.pitch = Child(*parts.pivot, hero.name() + " Orbit Pitch", {0, 0, 0});
    parts.holder = Child(*parts.pitch, hero.name() + " Orbit Camera", {0, 0, 0});
    parts.camera->SetTransformChain(parts.pivot, parts.pitch, parts.holder);
    return parts;
}

Hero BuildHero(const HeroOptions& options) {
    // Lives until the function returns, so the caller's extras and the final behaviour list are in
    // place before the batch closes.
    engine::CreationBatch batch;
    Hero hero;
    hero.object = engine::GameObject::Create(options.name);
    hero.object->SetLayer(engine::LayerMask::NameToLayer("Actor"));
    hero.object->transform().SetPosition(options.position);
    const HeroBody body = AddHeroBody(*hero.object);
    hero.body = body.body;
    hero.capsule = body.capsule;
    hero.controller = body.controller;
    // A hero without a mover ends here: the player, camera, forms and extra options are ignored,
    // and his actor pointer stays null.
    if (!options.mover) {
        // No mover will hand gravity over in this case, so the controller gets it directly.
        hero.controller->SetGravity(kHeroGravity);
        return hero;
    }
    hero.actor = hero.object->AddComponent<Actor>();
    hero.mover = AddHeroMover(*hero.object, *hero.controller);
    std::vector<ActorBehaviour*> extra;
    // Runs before the player's parts are added, so the callback finds the body, actor and mover
    // but no input or camera yet. Its behaviours wait in their own list and join the others
    // further down.
    if (options.extra) options.extra(*hero.object, extra);

    std::vector<ActorBehaviour*> behaviours;
    if (options.player) {
        hero.regionAgent = hero.object->AddComponent<Corvo::OpenWorld::RegionLoading::RegionAgent>();
        behaviours.push_back(hero.player = hero.object->AddComponent<Actor_Player>());
        const HeroInput input = AddHeroInput(*hero.object, true);
        hero.character = input.character;
        behaviours.push_back(hero.input = input.input);
    }
    // After the player and input, so the mover acts on input already read in the same pass.
    behaviours.push_back(hero.mover);
    const GlobalReferences* references = GlobalReferences::instance();
    // If the references are not loaded, or the first form is missing, this is false even when
    // forms were asked for, and the player falls back to his own movement control.
    const bool forms = options.player && options.forms && references && references->joryAlien;
    // With forms, the current form brings the movement control: the speed form steers its own way.
    if (options.player && !forms)
        behaviours.push_back(hero.movementControl = AddHeroMovementControl(*hero.object));
    if (forms) {
        hero.transformation = hero.object->AddComponent<Actor_Transformation>();
        ConfigureTransformation(*hero.transformation);
        behaviours.push_back(hero.transformation);
        behaviours.push_back(hero.object->AddComponent<Actor_Wind>());
        behaviours.push_back(AddHeroSnow(*hero.object));
        behaviours.push_back(hero.object->AddComponent<Actor_VO>());  // the townsfolk react to his form
        behaviours.push_back(AddAbilityHint(*hero.object));
    }
    behaviours.insert(behaviours.end(), extra.begin(), extra.end());
    if (options.camera) {
        hero.cameraRig = AddHeroCameraRig(*hero.object);
        hero.freeRoamCamera = AddHeroFreeRoamCamera(*hero.object).camera;
        // Built after the rig but listed before it, because the rig blends from the pose this
        // camera writes.
        behaviours.push_back(hero.freeRoamCamera);
        behaviours.push_back(hero.cameraRig);
        if (options.player) behaviours.push_back(hero.imageEffects = AddHeroImageEffects(*hero.object));
    }
    // Comes last, once the list is complete. A default hero with forms loaded lists eleven
    // behaviours: player, input, mover, form switch, wind, snow, voice, ability hint, free-roam
    // camera, rig, image effects. Without forms there are seven, the movement control standing in
    // for the five from form switch to hint.
    hero.actor->SetActorBehaviours(behaviours);
    return hero;
}

}  // namespace veyran::content
