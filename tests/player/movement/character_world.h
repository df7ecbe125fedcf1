#pragma once

// Small physics worlds for the character controller and the mover: boxes on "Ground" for floors,
// steps, walls, slopes, ceilings and platforms, and the shipped hero's capsule body, actor and mover
// without the lead player's parts (built in one batch, waking together as a template's instance).

#include <functional>
#include <string>
#include <vector>

#include "content/heroes/hero_builder.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "player/actor/actor.h"
#include "player/movement/actor_movement.h"
#include "player/movement/custom_character_controller.h"
#include "support/runtime_fixture.h"

namespace movement_test {

using engine::Vector3;

using Character = veyran::content::Hero;

class CharacterWorld : public veyran::testing::RuntimeTest {
protected:
    static constexpr float kRadius = veyran::content::kHeroRadius;
    static constexpr float kHeight = veyran::content::kHeroHeight;
    static constexpr float kGroundedStep = veyran::content::kHeroGroundedStepHeight;
    static constexpr float kInAirStep = veyran::content::kHeroInAirStepHeight;
    static constexpr float kGravity = veyran::content::kHeroGravity;

    static int Layer(const char* name) { return engine::LayerMask::NameToLayer(name); }

    // A box on "Ground"; `rotation` in Euler degrees.
    engine::BoxCollider* Box(const std::string& name, const Vector3& centre, const Vector3& size,
                             const Vector3& rotation = {0, 0, 0}) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->SetLayer(Layer("Ground"));
        object->transform().SetPosition(centre);
        object->transform().SetEulerAngles(rotation);
        auto* box = object->AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        return box;
    }

    // A 40 m square slab whose top is at `top`.
    engine::BoxCollider* Floor(float top = 0) { return Box("Floor", {0, top - 0.5f, 0}, {40, 1, 40}); }

    // A character standing at `feet`. `extra` adds sibling behaviours to the actor's list after the
    // mover. Without `withMover` only the controller (and its body) is built.
    Character MakeCharacter(
        const Vector3& feet,
        const std::function<void(engine::GameObject&, std::vector<ActorBehaviour*>&)>& extra = {},
        bool withMover = true) {
        veyran::content::HeroOptions options;
        options.name = "Hero";
        options.position = feet;
        options.mover = withMover;
        options.player = false;
        options.camera = false;
        options.extra = extra;
        return veyran::content::BuildHero(options);
    }

    // Steps fixed frames until `done` holds, at most `limit`; the number of frames stepped.
    int StepUntil(const std::function<bool()>& done, int limit = 500) {
        for (int frame = 1; frame <= limit; ++frame) {
            StepFrames(1);
            if (done()) return frame;
        }
        return -1;
    }
};

}  // namespace movement_test
