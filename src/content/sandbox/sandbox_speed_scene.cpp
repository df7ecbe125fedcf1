// The speed sandbox: the hero takes the speed form, charges super speed, breaks through a fence,
// charges again and is launched by a speed ramp. Each step is a line of the log.

#include <string>
#include <vector>

#include <fmt/format.h>

#include "content/heroes/hero_builder.h"
#include "content/sandbox/sandbox_gate.h"
#include "content/sandbox/sandbox_report.h"
#include "content/sandbox/sandbox_speed.h"
#include "engine/core/curve.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/render/particle_system.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scenes/scene_manager.h"
#include "forms/abilities/actor_super_speed.h"
#include "forms/ability_objects/speed_boost.h"
#include "forms/ability_objects/super_speed_collidable.h"
#include "forms/transformation/actor_transformation.h"
#include "foundation/utility/global_references.h"
#include "player/actor/actor.h"
#include "player/movement/actor_movement.h"

namespace veyran::content {
namespace {

// One readable line for each moment of a run: the charge ready, the run's end, the fence breaking,
// the ramp's launch and the landing after it.
class SpeedReport : public engine::Component {
public:
    void Watch(Actor& hero, engine::GameObject& fence) {
        hero_ = &hero;
        fence_ = &fence;
    }

private:
    // The scene's objects wake together after it is built; only then has he a form to switch from.
    // Without the shipped forms he stays as he is.
    void Start() override {
        Actor* hero = hero_.Get();
        Actor_Transformation* forms = hero ? hero->GetBehaviour<Actor_Transformation>() : nullptr;
        const GlobalReferences* references = GlobalReferences::instance();
        if (forms && references && references->zipwingAlien)
            forms->TransformActor(forms->TemplateFor(references->zipwingAlien.Get()), false);
    }

    // Super speed comes with the speed form, so it is looked for until it is there.
    void Update() override {
        Actor* hero = hero_.Get();
        if (!hero) return;
        Actor_SuperSpeed* superSpeed = hero->GetBehaviour<Actor_SuperSpeed>();
        if (superSpeed && superSpeed != superSpeed_.Get()) {
            superSpeed_ = superSpeed;
            superSpeed->chargeReadyEvent().AddListener(this, &SpeedReport::Ready);
            superSpeed->failSuperSpeedEvent().AddListener(this, &SpeedReport::Failed);
            superSpeed->beginSpeedBoostEvent().AddListener(this, &SpeedReport::Launched);
            Say("takes the speed form");
        }
        if (fenceStanding_ && !fence_) {
            fenceStanding_ = false;
            Say(fmt::format("breaks through {}", kSpeedFenceName));
        }
        const Actor_Movement* mover = hero->GetBehaviour<Actor_Movement>();
        if (superSpeed && flying_ && !superSpeed->beingSpeedBoosted()) {
            flying_ = false;
            landing_ = true;
        }
        if (landing_ && mover && mover->IsGrounded()) {
            landing_ = false;
            Say(fmt::format("lands at {}", WhereToATenth(Feet())));
        }
    }

    void Ready() { Say(fmt::format("runs at super speed from {}", WhereToATenth(Feet()))); }
    void Failed() { Say(fmt::format("drops out of super speed at {}", WhereToATenth(Feet()))); }
    void Launched() {
        flying_ = true;
        Say(fmt::format("is launched by {} at {}", kSpeedRampName, WhereToATenth(Feet())));
    }

    engine::Vector3 Feet() const {
        const Actor* hero = hero_.Get();
        return hero ? hero->transform().position() : engine::Vector3(0, 0, 0);
    }
    void Say(const std::string& what) const { SayOfHero(hero_.Get(), what); }

    engine::Ref<Actor> hero_;
    engine::Ref<engine::GameObject> fence_;
    engine::Ref<Actor_SuperSpeed> superSpeed_;
    bool fenceStanding_ = true;
    bool flying_ = false;
    bool landing_ = false;
};

// A box on "Ground".
engine::GameObject* Block(const char* name, const engine::Vector3& centre, const engine::Vector3& size) {
    engine::GameObject* object = engine::GameObject::Create(name);
    object->SetLayer(engine::LayerMask::NameToLayer("Ground"));
    object->transform().SetPosition(centre);
    object->AddComponent<engine::BoxCollider>()->SetSize(size);
    return object;
}

// The fence breaks when the form runs into it at super speed; its splinters fly on without it.
engine::GameObject* BuildFence() {
    engine::GameObject* fence = Block(kSpeedFenceName, {0, 1.25f, kSpeedFenceZ}, {8, 2.5f, 0.4f});
    engine::GameObject* splinters = engine::GameObject::Create("Fence Splinters");
    splinters->transform().SetParent(&fence->transform(), false);
    auto* collidable = fence->AddComponent<SuperSpeedCollidable>();
    collidable->SetDestroyParticles(splinters->AddComponent<engine::ParticleSystem>());
    collidable->SetDestroyObject(fence);
    return fence;
}

// The ramp's volume on the floor, facing +z; its arc rises 3 m and comes down on the floor 14 m on.
void BuildRamp() {
    engine::GameObject* ramp = engine::GameObject::Create(kSpeedRampName);
    ramp->SetLayer(engine::LayerMask::NameToLayer("Trigger"));
    ramp->transform().SetPosition({0, 0, kSpeedRampZ});
    auto* box = ramp->AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize({8, 3, 1});
    ramp->AddComponent<SpeedBoost>()->SetLaunch(
        engine::AnimationCurve({{0, 0, 0, 4}, {0.5f, 1, 0, 0}, {1, 0, -4, 0}}), kSpeedRampSpeed,
        kSpeedRampHeight, kSpeedRampReach);
}

void BuildSandboxSpeed(engine::Scene&) {
    Block("Floor", {0, -0.5f, 30}, {20, 1, 90});
    engine::GameObject* fence = BuildFence();
    BuildRamp();
    HeroOptions jory;
    jory.name = kSpeedHeroName;
    jory.position = {0, 0.05f, 0};
    jory.extra = [](engine::GameObject& hero, std::vector<ActorBehaviour*>& behaviours) {
        behaviours.push_back(AddTriggerDetector(hero));  // the ramp is a trigger volume
    };
    const Hero hero = BuildHero(jory);
    engine::GameObject::Create("Speed Report")->AddComponent<SpeedReport>()->Watch(*hero.actor, *fence);
}

const engine::SceneRegistrar kSandboxSpeed(kSpeedSceneName, &BuildSandboxSpeed);

}  // namespace
}  // namespace veyran::content
