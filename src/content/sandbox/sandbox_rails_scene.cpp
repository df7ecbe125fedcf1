// The rail sandbox: the hero takes the speed form, walks under a grind rail's start, jumps onto it,
// grinds along it and jumps off before its open end. Each step is a line of the log.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "content/forms/form_assets.h"
#include "content/heroes/hero_builder.h"
#include "content/sandbox/sandbox_rails.h"
#include "content/sandbox/sandbox_report.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/path_component.h"
#include "engine/scenes/scene_manager.h"
#include "forms/transformation/actor_transformation.h"
#include "foundation/utility/global_references.h"
#include "player/actor/actor.h"
#include "player/movement/actor_movement.h"
#include "player/movement/custom_character_controller.h"
#include "player/traversal/actor_rail_grind.h"
#include "player/traversal/grind_rail.h"
#include "story/interaction/actor_button_prompt.h"

namespace veyran::content {
namespace {

// Puts the hero in the speed form once he is awake, and gives one readable line for each moment of
// a grind: the prompt below the rail, the landing on it, the jump off it and the landing after.
class RailReport : public engine::Component {
public:
    void Watch(Actor& hero) { hero_ = &hero; }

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

    // The rail grind comes with the speed form, so it is looked for until it is there.
    void Update() override {
        Actor* hero = hero_.Get();
        if (!hero) return;
        Actor_RailGrind* grind = hero->GetBehaviour<Actor_RailGrind>();
        if (grind && grind != grind_.Get()) {
            grind_ = grind;
            grind->grindStartedEvent().AddListener(this, &RailReport::Lands);
            grind->grindEndedEvent().AddListener(this, &RailReport::Leaves);
            if (const Actor_Movement* mover = hero->GetBehaviour<Actor_Movement>())
                if (CustomCharacterController* controller = mover->customCharacterController())
                    controller->jumpEvent().AddListener(this, &RailReport::Jumps);
            Say("takes the speed form");
        }
        if (!grind) return;
        const bool prompted = grind->railButtonPrompt() != nullptr;
        if (prompted && !prompted_ && grind->hoverRail())
            Say(fmt::format("stands below {}: the Grind Rail prompt shows",
                            grind->hoverRail()->gameObject().name()));
        prompted_ = prompted;
        const Actor_Movement* mover = hero->GetBehaviour<Actor_Movement>();
        if (leftRail_ && mover && mover->IsGrounded()) {
            leftRail_ = false;
            Say(fmt::format("lands on the ground at {}", WhereToATenth(Feet())));
        }
    }

    void Lands(GrindRail* const& rail) {
        const Actor_RailGrind* grind = grind_.Get();
        Say(fmt::format("lands on {} at {} and grinds at {:.1f} m/s",
                        rail ? rail->gameObject().name() : "a rail", WhereToATenth(Feet()),
                        grind ? std::abs(grind->currentGrindSpeed()) : 0.0f));
    }
    void Leaves(GrindRail* const& rail) {
        const Actor_RailGrind* grind = grind_.Get();
        leftRail_ = true;
        leftFrame_ = engine::Time::frameCount();
        Say(fmt::format("leaves {} at {} at {:.1f} m/s", rail ? rail->gameObject().name() : "a rail",
                        WhereToATenth(Feet()), grind ? std::abs(grind->currentGrindSpeed()) : 0.0f));
    }
    // The jump that follows leaving the rail in the same frame says how he left it.
    void Jumps() {
        if (engine::Time::frameCount() != leftFrame_) return;
        const Actor* hero = hero_.Get();
        const Actor_Movement* mover = hero ? hero->GetBehaviour<Actor_Movement>() : nullptr;
        const CustomCharacterController* controller = mover ? mover->customCharacterController() : nullptr;
        Say(fmt::format("jumps off the rail at {:.1f} m/s upward",
                        controller ? controller->fallSpeed() : 0.0f));
    }

    engine::Vector3 Feet() const {
        const Actor* hero = hero_.Get();
        return hero ? hero->transform().position() : engine::Vector3(0, 0, 0);
    }
    void Say(const std::string& what) const { SayOfHero(hero_.Get(), what); }

    engine::Ref<Actor> hero_;
    engine::Ref<Actor_RailGrind> grind_;
    bool prompted_ = false;
    bool leftRail_ = false;
    int64_t leftFrame_ = -1;
};

void BuildCourse() {
    engine::GameObject* floor = engine::GameObject::Create("Floor");
    floor->SetLayer(engine::LayerMask::NameToLayer("Ground"));
    floor->transform().SetPosition({0, -0.5f, 15});
    floor->AddComponent<engine::BoxCollider>()->SetSize({20, 1, 60});

    // A straight rail, a vertex a metre, open at both ends.
    engine::GameObject* rail = engine::GameObject::Create(kRailName);
    std::vector<engine::Vector3> vertices;
    for (float z = kRailStartZ; z <= kRailEndZ + 0.01f; z += 1) vertices.emplace_back(0, kRailHeight, z);
    rail->AddComponent<engine::PathComponent>()->SetPath(
        engine::BezierPath::FromVertices(std::move(vertices)));
    rail->AddComponent<GrindRail>();
}

void BuildSandboxRails(engine::Scene&) {
    BuildCourse();
    HeroOptions jory;
    jory.name = kRailsHeroName;
    jory.position = {0, 0.05f, 0};
    jory.extra = [](engine::GameObject& hero, std::vector<ActorBehaviour*>& behaviours) {
        behaviours.push_back(hero.AddComponent<Actor_ButtonPrompt>());
    };
    const Hero hero = BuildHero(jory);
    // The speed form from the start; without the shipped forms he stays as he is.
    const GlobalReferences* references = GlobalReferences::instance();
    if (hero.transformation && references && references->zipwingAlien)
        hero.transformation->TransformActor(hero.transformation->TemplateFor(references->zipwingAlien.Get()),
                                            false);
    engine::GameObject::Create("Rail Report")->AddComponent<RailReport>()->Watch(*hero.actor);
}

const engine::SceneRegistrar kSandboxRails(kRailsSceneName, &BuildSandboxRails);

}  // namespace
}  // namespace veyran::content
