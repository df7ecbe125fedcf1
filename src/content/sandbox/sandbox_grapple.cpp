// The grapple sandbox (see sandbox_grapple.h). One report component polls the hero's grapple (made
// and destroyed with his form, so it is looked up by handle every frame) and listens to its events.

#include "content/sandbox/sandbox_grapple.h"

#include <string>

#include <fmt/format.h>

#include "combat/damage/actor_health_and_death.h"
#include "combat/enemies/actor_enemy_ai_base.h"
#include "content/heroes/hero_builder.h"
#include "content/sandbox/sandbox_grunts.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scenes/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "foundation/utility/global_references.h"
#include "player/actor/actor.h"
#include "player/traversal/actor_grapple.h"
#include "player/traversal/grappling_point.h"
#include "ui/hud/hud.h"
#include "ui/hud/hud_slide_in_alert.h"

namespace veyran::content {
namespace {

std::string Place(const engine::Vector3& at) {
    return fmt::format("({:.1f}, {:.1f}, {:.1f})", at.x, at.y, at.z);
}

std::string PointName(const GrapplingPoint* point) {
    return point ? point->gameObject().name() : std::string("nothing");
}

// A line for each step of a grapple: the point aimed at, the shot, the latch, where it leaves the
// hero and the grunt, and the grunt's stun.
class GrappleReport : public engine::Component {
public:
    void Watch(Actor& hero, Actor_HealthAndDeath& grunt) {
        _hero = &hero;
        _grunt = &grunt;
    }

protected:
    void Update() override {
        const Actor* hero = _hero.Get();
        Actor_Grapple* grapple = hero ? hero->GetBehaviour<Actor_Grapple>() : nullptr;
        if (grapple != _grapple.Get()) {
            _grapple = grapple;
            if (grapple) Listen(*grapple);
        }
        // Polled rather than heard: the form's first pick happens as the form comes, before this hears it.
        GrapplingPoint* aimed = grapple ? grapple->currentGrapplingPoint() : nullptr;
        if (aimed != _aimed.Get()) {
            _aimed = aimed;
            if (aimed) engine::Log::Message("{} aims his grapple at {}", HeroName(), PointName(aimed));
        }
        const Actor_HealthAndDeath* grunt = _grunt.Get();
        const auto* brain =
            grunt && grunt->actor() ? grunt->actor()->GetBehaviour<Actor_EnemyAI_Base>() : nullptr;
        const std::string state = brain ? brain->stateName() : std::string();
        if (state != _gruntState) {
            if (state == "State_Grappled") engine::Log::Message("The grunt is stunned by the grapple");
            _gruntState = state;
        }
    }

private:
    void Listen(Actor_Grapple& grapple) {
        grapple.shootGrappleEvent().AddListener(this, &GrappleReport::ShootReceived);
        grapple.grappleLatchOnAndPullEvent().AddListener(this, &GrappleReport::LatchReceived);
        grapple.grappleCompleteEvent().AddListener(this, &GrappleReport::CompleteReceived);
    }
    std::string HeroName() const { return _hero ? _hero->gameObject().name() : std::string("nobody"); }
    void ShootReceived(GrapplingPoint* point) {
        _target = point;
        engine::Log::Message("{} shoots his grapple at {}", HeroName(), PointName(point));
    }
    void LatchReceived() { engine::Log::Message("The grapple latches on to {}", PointName(_target.Get())); }
    void CompleteReceived() {
        const std::string where = _hero ? Place(_hero->transform().position()) : std::string("(gone)");
        const GrapplingPoint* point = _target.Get();
        if (point && point->grapplePointType() == GrapplingPoint::GrapplePointType::PullToMe && _grunt)
            engine::Log::Message("The grapple lets go of the grunt at {}, in front of {} at {}",
                                 Place(_grunt->transform().position()), HeroName(), where);
        else
            engine::Log::Message("The grapple lets go of {} at {}", HeroName(), where);
    }

    engine::Ref<Actor> _hero;
    engine::Ref<Actor_HealthAndDeath> _grunt;
    engine::Ref<Actor_Grapple> _grapple;
    engine::Ref<GrapplingPoint> _target;  // shot at
    engine::Ref<GrapplingPoint> _aimed;   // the grapple's current point
    std::string _gruntState;
};

engine::GameObject* Block(const std::string& name, const engine::Vector3& centre,
                          const engine::Vector3& size) {
    engine::GameObject* block = engine::GameObject::Create(name);
    block->SetLayer(engine::LayerMask::NameToLayer("Ground"));
    block->transform().SetPosition(centre);
    block->AddComponent<engine::BoxCollider>()->SetSize(size);
    return block;
}

void BuildGrappleCourse() {
    Block("Floor", {0, -0.5f, 10}, {40, 1, 60});
    const float deckLength = kGrappleDeckFarZ - kGrappleDeckNearZ;
    Block("Deck", {0, kGrappleDeckTop / 2, kGrappleDeckNearZ + deckLength / 2},
          {8, kGrappleDeckTop, deckLength});
    // The pole stands to the right of the way up, its hook reaching in over the way.
    Block("Pole", {kGrapplePolePoint.x + 0.3f, kGrapplePolePoint.y / 2, kGrapplePolePoint.z},
          {0.2f, kGrapplePolePoint.y, 0.2f});
    engine::GameObject* hook = engine::GameObject::Create("Pole Grapple Point");
    hook->transform().SetPosition(kGrapplePolePoint);
    auto* point = hook->AddComponent<GrapplingPoint>();
    point->SetGrapplePointType(GrapplingPoint::GrapplePointType::ZipToPoint);
    point->SetPositionOffset(kGrapplePoleAim - kGrapplePolePoint);
}

engine::GameObject* UiChild(engine::GameObject& parent, const std::string& name) {
    engine::GameObject* child = engine::GameObject::Create(name);
    child->AddComponent<engine::RectTransform>();
    child->transform().SetParent(&parent.transform(), false);
    return child;
}

// The player's HUD holds only the slide-in alerts, where the mission reminder goes a few seconds in.
void BuildHud(Actor& player) {
    engine::GameObject* root = engine::GameObject::Create("HUD P1");
    root->AddComponent<engine::RectTransform>();
    HUD* hud = root->AddComponent<HUD>();
    hud->SetCanvas(root->AddComponent<engine::Canvas>());
    engine::GameObject* alerts = UiChild(*root, "Slide-in alerts");
    alerts->AddComponent<HUD_SlideInAlert>()->SetParentObject(UiChild(*alerts, "Slide-in alerts box"));
    hud->SetCurrentActor(&player);
}

void BuildSandboxGrapple(engine::Scene&) {
    BuildGrappleCourse();
    HeroOptions jory;
    jory.position = {0, 0.5f, 0};  // dropped onto the floor, facing the pole
    const Hero hero = BuildHero(jory);
    BuildHud(*hero.actor);
    // Into the electric form a moment after the start, by the designers' switch event.
    using namespace Corvo::Common::GameEvents;
    if (const GlobalReferences* globals = GlobalReferences::instance()) {
        GameEventTrigger toVoltgrit(engine::Assets::Find<GameEventData>("TransformAlien"), kGrappleFormSwitch,
                                    TimeType::Unscaled);
        toVoltgrit.objects.push_back({"Alien", globals->voltgritAlien.Get()});
        GameEventManager::Execute(GameEventTriggerList{toVoltgrit});
    }
    Actor_HealthAndDeath* grunt = BuildSentryGrunt(kGrappleGruntFeet, 180, kGrappleGruntHealth, 6, true);
    engine::GameObject::Create("Grapple Report")->AddComponent<GrappleReport>()->Watch(*hero.actor, *grunt);
}

const engine::SceneRegistrar kSandboxGrapple(kGrappleSceneName, &BuildSandboxGrapple);

}  // namespace
}  // namespace veyran::content
