/*
 * Builds the scene that lifting and throwing tests act in. The fixture's constructor creates the
 * global assets; a test then calls the Make methods for what it needs and gets back plain pointers
 * into the world, which it does not own. One set of size constants feeds both the built objects
 * and the expected positions, so HoldPoint and RestAfterDrop stay true when a constant changes.
 * MakeLifter joins the lift behaviour to its hands, check point, spawn point, drop path and chunk
 * prefab, and Press then drives it through the character's input set.
 */
#pragma once

// A floor, the strong form's lifter built on the playable hero (hands, a lift check sphere, a spawn
// point for torn-out chunks, a drop path and a trigger detector), liftable rocks with dynamic bodies
// and simple enemies with a hitbox, for the lifting and throwing tests.

#include <string>
#include <vector>

#include "combat/attacks/actor_dodge.h"
#include "combat/damage/actor_health_and_death.h"
#include "combat/damage/hitbox_collider.h"
#include "combat/damage/hitbox_root.h"
#include "combat/enemies/actor_enemy.h"
#include "content/heroes/hero_builder.h"
#include "engine/core/bezier_path.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/asset_registry.h"
#include "engine/scene/game_object.h"
#include "engine/scene/path_component.h"
#include "engine/scene/prefab.h"
#include "engine/scene/world.h"
#include "forms/abilities/actor_heavy_pick_up.h"
#include "forms/abilities/actor_smashing.h"
#include "forms/ability_objects/heavy_pick_up.h"
#include "foundation/gameevents/actor_trigger_objects.h"
#include "foundation/utility/global_references.h"
#include "player/actor/actor_player.h"
#include "player/actor/actor_teleport.h"
#include "player/input/actor_input.h"
#include "player/input/input_device_data.h"
#include "player/input/input_system_character.h"
#include "player/movement/actor_movement.h"
#include "player/traversal/actor_push_pull.h"
#include "progression/application_config_data.h"
#include "story/conversations/actor_conversation.h"
#include "story/interaction/actor_button_prompt.h"
#include "support/runtime_fixture.h"

namespace lift_test {

using engine::Vector3;

// The pointers are filled by the callback that MakeLifter hands to BuildHero. They own nothing and
// are good only while the hero's objects live.
struct Lifter {
    veyran::content::Hero hero;
    Actor_HeavyPickUp* lift = nullptr;
    Actor_ButtonPrompt* prompts = nullptr;
    InputSystem_Character* character = nullptr;
    Actor_HealthAndDeath* health = nullptr;
    Actor_Conversation* conversation = nullptr;
    Actor_Dodge* dodge = nullptr;
    Actor_Teleport* teleport = nullptr;
    Actor_PushPull* pushPull = nullptr;
    Actor_Smashing* smashing = nullptr;
    Actor_TriggerObjects* volumes = nullptr;
    engine::PathComponent* dropPath = nullptr;

    Actor* actor() const { return hero.actor; }
    Vector3 position() const { return hero.position(); }
};

class LiftWorld : public veyran::testing::RuntimeTest {
public:
    static constexpr float kThrowForce = 10;     // metres
    static constexpr float kHandsHeight = 1.2f;  // metres above the feet
    static constexpr float kHandsAhead = 0.6f;
    // A rock held at the hands has its origin 1.2 - 0.2 = 1.0 m above the feet.
    static constexpr float kPivot = 0.2f;     // a rock's origin below the hands
    static constexpr float kRockSize = 0.5f;  // a cube
    // Reaches the lift behaviour as the x scale of its check point, not as a collider's radius.
    static constexpr float kCheckRadius = 1;  // metres, around (0, 1, 1) in front of the feet
    // Where a dropped rock comes to rest, from the feet: the drop path ends a pivot above it.
    static Vector3 RestAfterDrop() { return {0, kRockSize / 2, 1.5f}; }

    // The assets must be in place before a test builds a hero, and the platform is set explicitly
    // so that it does not depend on the machine running the tests.
    LiftWorld() {
        engine::Assets::Create<ApplicationConfigData>("ApplicationConfig");
        auto* globals = engine::Assets::Create<GlobalReferences>("GlobalReferences");
        globals->keyboardDevice = engine::Assets::Create<Corvo::Common::Input::InputDeviceData>("Keyboard");
        globals->xInputDevice = engine::Assets::Create<Corvo::Common::Input::InputDeviceData>("Gamepad");
        engine::Input::SetPlatform(engine::RuntimePlatform::WindowsDesktop);
    }

    static int Layer(const char* name) { return engine::LayerMask::NameToLayer(name); }

    // The offset is taken in the parent's frame, so a child moves and turns with it: a hand at
    // (-0.3, 1.2, 0.6) under feet at (0, 40, 0), facing +z, is at (-0.3, 41.2, 0.6) in the world.
    static engine::GameObject* Child(engine::GameObject& parent, const std::string& name,
                                     const Vector3& local) {
        engine::GameObject* child = engine::GameObject::Create(name);
        child->transform().SetParent(&parent.transform(), false);
        child->transform().SetLocalPosition(local);
        return child;
    }

    void MakeFloor() {
        engine::GameObject* floor = engine::GameObject::Create("Floor");
        floor->SetLayer(Layer("Ground"));
        // One metre thick and centred half a metre down, so its top face is at y = 0, the height
        // at which feet and resting rocks are placed.
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->SetSize({60, 1, 60});
    }

    // The lifter's feet at `feet`, facing +z; his input sets are written by the test.
    Lifter MakeLifter(const std::string& name = "Jory", const Vector3& feet = {0, 0, 0}) {
        Lifter l;
        veyran::content::HeroOptions options;
        options.name = name;
        options.position = feet;
        options.player = false;
        options.camera = false;
        // Captures the locals `l` and `name` by reference, so it may run only while MakeLifter is
        // running, as it does inside BuildHero below. Actor_Player goes to the front of the
        // behaviour list; the others are appended in the order shown, the lift behaviour after the
        // rest.
        options.extra = [&](engine::GameObject& o, std::vector<ActorBehaviour*>& list) {
            list.insert(list.begin(), o.AddComponent<Actor_Player>());
            const veyran::content::HeroInput input = veyran::content::AddHeroInput(o, false);
            l.character = input.character;
            list.push_back(input.input);
            list.push_back(l.prompts = o.AddComponent<Actor_ButtonPrompt>());
            list.push_back(l.health = o.AddComponent<Actor_HealthAndDeath>());
            list.push_back(l.conversation = o.AddComponent<Actor_Conversation>());
            list.push_back(l.dodge = o.AddComponent<Actor_Dodge>());
            list.push_back(l.teleport = o.AddComponent<Actor_Teleport>());
            list.push_back(l.pushPull = o.AddComponent<Actor_PushPull>());
            list.push_back(l.smashing = o.AddComponent<Actor_Smashing>());
            engine::GameObject* detector = Child(o, name + " Detector", {0, 0.9f, 0});
            auto* box = detector->AddComponent<engine::BoxCollider>();
            box->SetIsTrigger(true);
            box->SetSize({0.6f, 1.8f, 0.6f});
            list.push_back(l.volumes = o.AddComponent<Actor_TriggerObjects>());
            l.volumes->SetBoxCollider(box);

            engine::GameObject* left = Child(o, "LeftHand", {-0.3f, kHandsHeight, kHandsAhead});
            engine::GameObject* right = Child(o, "RightHand", {0.3f, kHandsHeight, kHandsAhead});
            engine::GameObject* check = Child(o, "CheckPoint", {0, 1, 1});
            check->transform().SetLocalScale({kCheckRadius, 1, 1});
            // Half a rock above the feet, so a chunk created here has its lower face level with
            // the ground.
            engine::GameObject* spawn = Child(o, "SpawnPoint", {0, kRockSize / 2, 1});
            l.dropPath = Child(o, "DropPath", {0, 0, 0})->AddComponent<engine::PathComponent>();
            // The path runs from the hands, through (0, 0.8, 1.2), to (0, 0.45, 1.5). The rock
            // hangs a pivot below the path's point, so at the end its centre is at 0.45 - 0.2 =
            // 0.25 m, half its size, and it lies on the floor.
            l.dropPath->SetPath(engine::BezierPath::Through(
                {{0, kHandsHeight, kHandsAhead}, {0, 0.8f, 1.2f}, RestAfterDrop() + Vector3(0, kPivot, 0)}));
            list.push_back(l.lift = o.AddComponent<Actor_HeavyPickUp>());
            l.lift->SetThrowForce(kThrowForce);
            l.lift->SetHands(&left->transform(), &right->transform());
            l.lift->SetPickUpCheckPoint(&check->transform());
            l.lift->SetPickUpSpawnPoint(&spawn->transform());
            l.lift->SetDropPath(l.dropPath);
            l.lift->SetGroundPickupPrefab(ChunkTemplate());
        };
        l.hero = veyran::content::BuildHero(options);
        return l;
    }

    // A liftable cube on the ground layer, resting on the floor at (x, z) unless placed higher.
    static HeavyPickUp* MakeRock(const std::string& name, const Vector3& centre,
                                 HeavyPickUpType type = HeavyPickUpType::Rock) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->SetLayer(Layer("Ground"));
        object->transform().SetPosition(centre);
        HeavyPickUp* rock = nullptr;
        {
            // The batch ends with this block. Pivot and type are set inside it along with the
            // components, so further setup belongs inside the braces too.
            engine::CreationBatch batch(object->world());
            object->AddComponent<engine::BoxCollider>()->SetSize({kRockSize, kRockSize, kRockSize});
            object->AddComponent<engine::Rigidbody>()->SetMass(20);
            rock = object->AddComponent<HeavyPickUp>();
            rock->SetPivotOffset(kPivot);
            rock->SetType(type);
        }
        return rock;
    }

    // The chunk torn from the ground: a rock, built where the template is instantiated.
    const engine::Prefab* ChunkTemplate() {
        // Built on the first call and shared by later lifters of the same test. The builder lambda
        // captures nothing, so it can still run after this method has returned, whenever a chunk
        // is instantiated.
        if (!chunkTemplate)
            chunkTemplate = engine::Assets::Create<engine::Prefab>("Chunk", [](engine::GameObject& root) {
                root.SetLayer(Layer("Ground"));
                root.AddComponent<engine::BoxCollider>()->SetSize({kRockSize, kRockSize, kRockSize});
                root.AddComponent<engine::Rigidbody>()->SetMass(20);
                root.AddComponent<HeavyPickUp>()->SetPivotOffset(kPivot);
            });
        return chunkTemplate;
    }

    struct Enemy {
        Actor* actor = nullptr;
        Actor_HealthAndDeath* health = nullptr;
        engine::CharacterController* controller = nullptr;
    };

    // An enemy of `type` standing at `feet`: a controller capsule on "Actor", a hitbox sphere on
    // "Hitbox" a metre up.
    static Enemy MakeEnemy(const std::string& name, const Vector3& feet,
                           EnemyType type = EnemyType::Simple1) {
        Enemy e;
        engine::GameObject* object = engine::GameObject::Create(name);
        object->SetLayer(Layer("Actor"));
        object->transform().SetPosition(feet);
        // Open until the method returns, so the hitbox child and its link to the root are made
        // inside the same batch as the body.
        engine::CreationBatch batch(object->world());
        e.controller = object->AddComponent<engine::CharacterController>();
        e.controller->SetRadius(0.4f);
        e.controller->SetHeight(1.8f);
        e.controller->SetCenter({0, 0.9f, 0});
        e.actor = object->AddComponent<Actor>();
        auto* enemy = object->AddComponent<Actor_Enemy>();
        enemy->SetEnemyType(type);
        e.health = object->AddComponent<Actor_HealthAndDeath>();
        e.actor->SetActorBehaviours({enemy, e.health});
        auto* root = object->AddComponent<HitboxRoot>();
        root->SetParentActor(e.actor);
        root->AssignDamageTeam(DamageTeam::Enemy);
        engine::GameObject* hitbox = Child(*object, name + " Hitbox", {0, 1, 0});
        hitbox->SetLayer(Layer("Hitbox"));
        auto* sphere = hitbox->AddComponent<engine::SphereCollider>();
        sphere->SetIsTrigger(true);
        // Covers 0.5 to 1.5 m above the feet and stands 0.1 m out from the 0.4 m controller, so
        // something level with its centre meets the hitbox before the body.
        sphere->SetRadius(0.5f);
        hitbox->AddComponent<HitboxCollider>()->SetRoot(root);
        return e;
    }

    // Ability 1 goes down for one frame's update, then up.
    void Press(Lifter& l) {
        // The release is written after the step, so no frame has run with the button up when this
        // returns; the test's next step is the first that can see it.
        l.character->alienAbility1.UpdateButton(true);
        StepFrames(1);
        l.character->alienAbility1.UpdateButton(false);
    }

    // The hold point of a rock in the lifter's hands, as he stands now.
    static Vector3 HoldPoint(const Lifter& l) {
        // The hands' point follows the hero's position and turn, while the pivot is taken off
        // straight down in world space. With feet at the origin and facing +z this gives (0, 1.0,
        // 0.6).
        return l.hero.object->transform().TransformPoint({0, kHandsHeight, kHandsAhead}) -
               Vector3(0, kPivot, 0);
    }

    void Settle(float seconds) { StepSeconds(seconds); }

    const engine::Prefab* chunkTemplate = nullptr;
};

}  // namespace lift_test
