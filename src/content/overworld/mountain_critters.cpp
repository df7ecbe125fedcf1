/*
 * Fills a glade with small critters: frogs, puffballs and a frogman. Critter assembles the parts
 * they share, a capsule, the simple mover, ground events, animation and jump sound, and calls a
 * function partway through to add what tells the kinds apart. BuildMountainCritters then provides
 * the animator, on the body itself for frogs and puffballs and through Frog_NPCGenerator for the
 * frogman. They share one animator controller, and the puffballs one spore template.
 */
#include "content/overworld/mountain_critters.h"

#include <functional>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/layer_mask.h"
#include "engine/render/particle_system.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "engine/scene/world.h"
#include "player/actor/actor.h"
#include "player/movement/actor_movement_simple.h"
#include "player/movement/char_control_events_actor.h"
#include "world/critters/actor_frog_animation.h"
#include "world/critters/actor_frog_movement_control.h"
#include "world/critters/actor_spore_defense.h"
#include "world/critters/frog_npc_generator.h"

namespace veyran::content {
namespace {

using engine::Vector3;
using Behaviours = std::vector<ActorBehaviour*>;

constexpr float kGravity = 20;              // m/s^2: critters fall briskly, so their hops are short
constexpr float kAnimationCooldown = 0.2f;  // seconds before a critter's next take-off shows
constexpr const char* kFrogController = "Critters/Frog";
constexpr const char* kSporeTemplate = "Critters/SporeCloud";

// Shared by name, so the frogs, the puffballs and the frogman's drawn body get the same
// controller.
engine::AnimatorController* FrogController() {
    if (auto* found = engine::Assets::Find<engine::AnimatorController>(kFrogController)) return found;
    return engine::Assets::Create<engine::AnimatorController>(kFrogController);
}

// Authored off: the defence switches each copy on for its puff.
engine::Prefab* SporeCloud() {
    if (auto* found = engine::Assets::Find<engine::Prefab>(kSporeTemplate)) return found;
    return engine::Assets::Create<engine::Prefab>(kSporeTemplate, [](engine::GameObject& root) {
        root.SetName(kSporeCloudName);
        root.SetActive(false);
        root.AddComponent<engine::ParticleSystem>();
    });
}

// A critter's body: a capsule on the "Actor" layer carried by the simple mover, its ground contacts
// recorded for the slope test, its animation and its jump sound, and what `kind` adds.
engine::GameObject* Critter(const char* name, const Vector3& feet, float radius, float height,
                            const std::function<void(engine::GameObject&, Behaviours&)>& kind) {
    engine::GameObject* root = engine::GameObject::Create(name);
    root->SetLayer(engine::LayerMask::NameToLayer("Actor"));
    // The capsule's origin is its middle, so it is raised by half the height plus 5 cm of
    // clearance, which keeps it from starting inside the ground. A frog 0.3 m high is placed 0.2 m
    // above its feet point, the frogman at 0.9 m.
    root->transform().SetPosition(feet + Vector3(0, height / 2 + 0.05f, 0));
    // Stays in scope until the function returns, so it spans the components added here and those
    // that `kind` adds.
    engine::CreationBatch batch(root->world());
    auto* controller = root->AddComponent<engine::CharacterController>();
    controller->SetRadius(radius);
    controller->SetHeight(height);
    Actor* actor = root->AddComponent<Actor>();
    auto* mover = root->AddComponent<Actor_MovementSimple>();
    mover->SetCharacterController(controller);
    mover->SetGravity(kGravity);
    auto* events = root->AddComponent<CharControlEvents_Actor>();
    events->SetCharacterController(controller);
    // The mover and the event recorder have to be given the same controller, or the mover would
    // read contacts that are not its own.
    mover->SetCharacterControllerEvents(events);
    // The list is kept in a fixed order: mover, then what `kind` adds, then animation and sound. A
    // puffball ends up with mover, control, defence, animation, sound.
    Behaviours behaviours{mover};
    // Runs before the animation and the sound are added, so `kind` cannot look those up on the
    // root.
    kind(*root, behaviours);
    auto* animation = root->AddComponent<Actor_FrogAnimation>();
    animation->SetCooldown(kAnimationCooldown);
    behaviours.push_back(animation);
    auto* sound = root->AddComponent<Actor_FrogSound>();
    sound->SetJumpEvent(kCritterJumpSound);
    behaviours.push_back(sound);
    actor->SetActorBehaviours(behaviours);
    return root;
}

// Used for the glade frogs and for the frogman, so a change to these ranges alters how both move.
void Frog(engine::GameObject& root, Behaviours& behaviours) {
    auto* control = root.AddComponent<Actor_FrogMovementControl>();
    control->SetRanges({4, 6}, {2, 4}, {0.8f, 1.6f});
    behaviours.push_back(control);
}

// Call it on a finished critter: it fetches the Actor_FrogAnimation that Critter adds and uses it
// without a null check.
void AnimatedBySelf(engine::GameObject& root) {
    auto* animator = root.AddComponent<engine::Animator>();
    animator->SetRuntimeAnimatorController(FrogController());
    root.GetComponent<Actor_FrogAnimation>()->SetAnimator(animator);
}

}  // namespace

// Frogs are 0.3 m high with a radius of 0.15, which makes their capsule a sphere; puffballs, at
// 0.6 and 0.25, keep a 0.1 m straight middle.
void BuildMountainCritters(const engine::Vector3& place) {
    for (const CritterPlace& frog : kGladeFrogs)
        AnimatedBySelf(*Critter(frog.name, place + frog.local, 0.15f, 0.3f, &Frog));
    for (const CritterPlace& puffball : kGladePuffballs)
        AnimatedBySelf(*Critter(puffball.name, place + puffball.local, 0.25f, 0.6f,
                                [](engine::GameObject& root, Behaviours& behaviours) {
                                    auto* control = root.AddComponent<Actor_MushroomMovementControl>();
                                    control->SetValues(3, 1.5f, 2.5f);
                                    behaviours.push_back(control);
                                    auto* defense = root.AddComponent<Actor_SporeDefense>();
                                    defense->SetSpores(SporeCloud());
                                    defense->SetDurations(kSporeThreatDistance, 4, 1.5f);
                                    behaviours.push_back(defense);
                                }));
    // The frogman's animator comes with the pedestrian body it draws when it starts.
    engine::GameObject* frogman = Critter(kGladeFrogman.name, place + kGladeFrogman.local, 0.3f, 1.7f, &Frog);
    engine::GameObject* bodyParent = engine::GameObject::Create("Glade Frogman Body");
    bodyParent->transform().SetParent(&frogman->transform(), false);
    bodyParent->transform().SetLocalPosition({0, -0.85f, 0});  // at the feet, as a pedestrian stands
    // The frogman skips AnimatedBySelf, so the generator is handed the animation component and the
    // controller to join up with the body it draws.
    frogman->AddComponent<Frog_NPCGenerator>()->SetBody(frogman->GetComponent<Actor_FrogAnimation>(),
                                                        FrogController(), &bodyParent->transform());
}

}  // namespace veyran::content
