// The traversal sandbox: the hero crosses a run of free-run elements onto a platform, walks off it,
// catches the ledge of a lower block as he falls and hops up, and walks on into a deep pool, which
// sends him back to where he last stood safely. Each of those steps is a line of the log.

#include <string>
#include <vector>

#include <fmt/format.h>

#include "content/heroes/hero_builder.h"
#include "content/sandbox/sandbox_gate.h"
#include "content/sandbox/sandbox_ledge.h"
#include "content/sandbox/sandbox_traversal.h"
#include "engine/core/curve.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/sphere_collider.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scenes/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "player/actor/actor_behaviour.h"
#include "player/actor/actor_water.h"
#include "player/actor/water_zone.h"
#include "player/traversal/actor_free_running.h"
#include "player/traversal/actor_ledge_grab.h"
#include "player/traversal/free_run_balance_pole.h"
#include "player/traversal/free_run_landing_point.h"
#include "player/traversal/free_run_wall_point.h"
#include "ui/hud/hud.h"
#include "ui/hud/hud_slide_in_alert.h"

namespace veyran::content {
namespace {

std::string Where(const engine::Vector3& p) {
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", p.x, p.y, p.z);
}

std::string NameOf(const FreeRunElement* element) {
    return element ? element->gameObject().name() : std::string("nothing");
}

// One readable line for each step of the course, from the hero's free running, ledge grab and water.
class TraversalReport : public engine::Component {
public:
    void Watch(engine::GameObject& hero, Actor_FreeRunning& running, Actor_LedgeGrab& ledge,
               Actor_Water& water) {
        hero_ = &hero;
        running_ = &running;
        ledge_ = &ledge;
        water_ = &water;
    }

private:
    void Start() override {
        Actor_FreeRunning* running = running_.Get();
        Actor_LedgeGrab* ledge = ledge_.Get();
        Actor_Water* water = water_.Get();
        if (!running || !ledge || !water) return;
        running->beginMoveToElementEvent().AddListener(this, &TraversalReport::Leaves);
        running->jumpOffElementEvent().AddListener(this, &TraversalReport::JumpsOff);
        running->arriveAtElementEvent().AddListener(this, &TraversalReport::Arrives);
        running->dropEvent().AddListener(this, &TraversalReport::Drops);
        ledge->ledgeGrabEvent().AddListener(this, &TraversalReport::Catches);
        ledge->landEvent().AddListener(this, &TraversalReport::HopsUp);
        water->fallResetEvent().AddListener(this, &TraversalReport::BackOnLand);
    }

    // The first grab of a run raises no event of its own, and the start of a fall reset neither.
    void Update() override {
        const Actor_FreeRunning* running = running_.Get();
        const Actor_Water* water = water_.Get();
        if (!running || !water) return;
        if (running->freeRunning() && !wasFreeRunning_)
            Say(fmt::format("leaps onto {} and starts free running", NameOf(running->currentElement())));
        wasFreeRunning_ = running->freeRunning();
        if (water->resetting() && !wasResetting_)
            Say(fmt::format("falls into deep water at {}: the view fades out", Where(Feet())));
        wasResetting_ = water->resetting();
    }

    void Leaves(FreeRunElement* const& from) {
        const Actor_FreeRunning* running = running_.Get();
        Say(fmt::format("moves from {} to {}", NameOf(from),
                        NameOf(running ? running->currentElement() : nullptr)));
    }
    void JumpsOff(FreeRunElement* const& to) { Say(fmt::format("jumps off toward {}", NameOf(to))); }
    void Arrives(FreeRunElement* const& element) {
        Say(fmt::format("arrives on {} at {}", NameOf(element), Where(Feet())));
    }
    void Drops(FreeRunElement* const& element) {
        Say(fmt::format("drops off {} and stops free running", NameOf(element)));
    }
    void Catches() {
        const Actor_LedgeGrab* ledge = ledge_.Get();
        if (!ledge) return;
        Say(fmt::format("catches a ledge at {} in his fall and hops up toward {}", Where(ledge->grabPoint()),
                        Where(ledge->landPoint())));
    }
    void HopsUp() { Say(fmt::format("lands on the ledge's top at {}", Where(Feet()))); }
    void BackOnLand() { Say(fmt::format("is back on safe land at {}: the view fades in", Where(Feet()))); }

    engine::Vector3 Feet() const {
        const engine::GameObject* hero = hero_.Get();
        return hero ? hero->transform().position() : engine::Vector3(0, 0, 0);
    }
    void Say(const std::string& what) const {
        const engine::GameObject* hero = hero_.Get();
        engine::Log::Message("{} {}", hero ? hero->name() : std::string("The hero"), what);
    }

    engine::Ref<engine::GameObject> hero_;
    engine::Ref<Actor_FreeRunning> running_;
    engine::Ref<Actor_LedgeGrab> ledge_;
    engine::Ref<Actor_Water> water_;
    bool wasFreeRunning_ = false;
    bool wasResetting_ = false;
};

engine::GameObject* Block(const std::string& name, const engine::Vector3& centre,
                          const engine::Vector3& size) {
    engine::GameObject* block = engine::GameObject::Create(name);
    block->SetLayer(engine::LayerMask::NameToLayer("Ground"));
    block->transform().SetPosition(centre);
    block->AddComponent<engine::BoxCollider>()->SetSize(size);
    return block;
}

// An element is found by the searches through a small trigger sphere on "FreeRunning".
template <class Kind>
Kind* Element(const std::string& name, const engine::Vector3& position, float yaw = 0) {
    engine::GameObject* object = engine::GameObject::Create(name);
    object->SetLayer(engine::LayerMask::NameToLayer("FreeRunning"));
    object->transform().SetPosition(position);
    object->transform().SetEulerAngles({0, yaw, 0});
    auto* sphere = object->AddComponent<engine::SphereCollider>();
    sphere->SetRadius(0.25f);
    sphere->SetIsTrigger(true);
    return object->AddComponent<Kind>();
}

engine::GameObject* Child(engine::GameObject& parent, const std::string& name, const engine::Vector3& local,
                          const engine::Vector3& scale = {1, 1, 1}) {
    engine::GameObject* child = engine::GameObject::Create(name);
    child->transform().SetParent(&parent.transform(), false);
    child->transform().SetLocalPosition(local);
    child->transform().SetLocalScale(scale);
    return child;
}

// The course along +z; see sandbox_traversal.h.
void BuildCourse() {
    Block("Floor", {4, -0.5f, 10}, {40, 1, 40});
    Block("Climbing Wall", {0, 3, 3.5f}, {8, 6, 1});
    Block("Platform", {9, kPlatformTop / 2, kPlatformFarEdge / 2}, {4, kPlatformTop, kPlatformFarEdge});
    Block("Lower Block", {9, kLedgeTop / 2, (kLedgeFace + kPoolNearEdge) / 2},
          {4, kLedgeTop, kPoolNearEdge - kLedgeFace});

    Element<FreeRun_WallPoint>("Wall Point A", {0, 2, 2.8f});
    auto* second = Element<FreeRun_WallPoint>("Wall Point B", {2.5f, 2, 2.8f});  // the stick's step right
    // The pole's camera looks along its yaw + 15: along +z, so that after the drop the camera, and
    // with it the W key, points on up the course.
    auto* pole = Element<FreeRun_BalancePole>("Balance Pole", {5, 2.5f, 1.5f}, -15);
    auto* landing = Element<FreeRun_LandingPoint>("Landing Point", {9, kPlatformTop, 2});
    second->SetJumpPoint(pole);
    pole->SetJumpPoint(landing);

    // The deep pool beyond the lower block, filled to just below its top.
    engine::GameObject* pool = engine::GameObject::Create("Deep Pool");
    pool->SetLayer(engine::LayerMask::NameToLayer("Trigger"));
    pool->transform().SetPosition({9, 1, kPoolNearEdge + 4});
    auto* volume = pool->AddComponent<engine::BoxCollider>();
    volume->SetIsTrigger(true);
    volume->SetSize({8, 2, 8});
    pool->AddComponent<WaterZone>()->SetResetZone(true);
}

struct Traverser {
    Actor_FreeRunning* running = nullptr;
    Actor_LedgeGrab* ledge = nullptr;
    Actor_Water* water = nullptr;
};

// Free running with its search centre a metre above the feet; the ledge grab's platform capsule and
// its three casters on a pivot that turns with him; the water.
void AddTraversal(engine::GameObject& hero, std::vector<ActorBehaviour*>& behaviours, Traverser& out) {
    out.running = hero.AddComponent<Actor_FreeRunning>();
    out.running->SetCheckPoint(Child(hero, hero.name() + " Free-Run Centre", {0, 1, 0}));
    out.running->SetFirstGrabRadius(4);
    out.running->SetWallPointGrabRadius(4);
    out.running->SetBalancePoleGrabRadius(4);
    // A leap between elements rises a metre (a fifth of the curve's unit) at its middle.
    out.running->SetMoveGrabCurveVertical(
        engine::AnimationCurve({{0, 0, 0, 0}, {0.5f, 0.2f, 0, 0}, {1, 0, 0, 0}}));
    behaviours.push_back(out.running);

    auto* capsule = hero.AddComponent<engine::CharacterController>();
    capsule->SetRadius(kHeroRadius);
    capsule->SetHeight(kHeroHeight);
    capsule->SetCenter({0, kHeroHeight / 2, 0});
    engine::GameObject* pivot = Child(hero, hero.name() + " Ledge Pivot", {0, 0, 0});
    engine::GameObject* upper = Child(*pivot, "Upper Caster", {0, 2.2f, 0}, {0.4f, 0.2f, 0.1f});
    engine::GameObject* lower = Child(*pivot, "Lower Caster", {0, 1.2f, 0}, {0.4f, 0.2f, 0.1f});
    engine::GameObject* down = Child(*pivot, "Downward Caster", {0, 2.6f, 0.7f}, {0.3f, 0.1f, 0.3f});
    out.ledge = hero.AddComponent<Actor_LedgeGrab>();
    out.ledge->SetYawRotator(&pivot->transform(), &hero.transform());
    out.ledge->SetCasters({&upper->transform(), 0.6f}, {&lower->transform(), 0.6f},
                          {&down->transform(), 1.5f});
    engine::AnimationCurve bump;
    bump.AddKey({0, 0});
    bump.AddKey({0.5f, 0.4f});
    bump.AddKey({1, 0});
    out.ledge->SetHopUpCurve(bump);
    behaviours.push_back(out.ledge);

    out.water = hero.AddComponent<Actor_Water>();
    behaviours.push_back(out.water);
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

void BuildSandboxTraversal(engine::Scene&) {
    BuildCourse();
    Traverser traverser;
    HeroOptions jory;
    jory.name = kTraversalHeroName;
    jory.position = {0, 0.05f, 0};
    jory.extra = [&traverser](engine::GameObject& hero, std::vector<ActorBehaviour*>& behaviours) {
        behaviours.push_back(AddTriggerDetector(hero));
        AddHeroDeathAndReset(hero, behaviours);
        AddTraversal(hero, behaviours, traverser);
    };
    const Hero hero = BuildHero(jory);
    BuildHud(*hero.actor);
    engine::GameObject::Create("Traversal Report")
        ->AddComponent<TraversalReport>()
        ->Watch(*hero.object, *traverser.running, *traverser.ledge, *traverser.water);
}

const engine::SceneRegistrar kSandboxTraversal(kTraversalSceneName, &BuildSandboxTraversal);

}  // namespace
}  // namespace veyran::content
