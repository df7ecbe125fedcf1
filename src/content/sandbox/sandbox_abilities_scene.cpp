// The abilities sandbox: the hero switches between his favourite forms with the number keys and uses
// each form's abilities where they belong. Each moment is a line of the log.

#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "content/heroes/hero_builder.h"
#include "content/sandbox/sandbox_abilities.h"
#include "content/sandbox/sandbox_gate.h"
#include "content/sandbox/sandbox_report.h"
#include "engine/core/bezier_path.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/render/particle_system.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/path_component.h"
#include "engine/scenes/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "forms/abilities/actor_flame_boost.h"
#include "forms/abilities/actor_ground_slam.h"
#include "forms/abilities/actor_roar.h"
#include "forms/abilities/actor_sniff.h"
#include "forms/abilities/hud_ground_slam.h"
#include "forms/ability_objects/dig_spot.h"
#include "forms/ability_objects/ground_slammable.h"
#include "forms/ability_objects/sniff_line.h"
#include "forms/ability_objects/trigger_object_ground_slammable.h"
#include "forms/transformation/actor_transformation.h"
#include "forms/transformation/alien_data.h"
#include "forms/transformation/transformation.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "player/actor/actor.h"
#include "player/movement/actor_movement.h"
#include "player/movement/custom_character_controller.h"
#include "story/interaction/actor_button_prompt.h"
#include "ui/hud/hud.h"
#include "ui/hud/hud_slide_in_alert.h"

namespace veyran::content {
namespace {

using Corvo::Common::GameEvents::GameEventData;
using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventTrigger;

// Unlocks his forms once he is awake, so that his favourite slots fill in the forms' order (the
// fire, strong and beast forms on the left, up and right keys, the human form down), and gives a
// readable line for each moment of an ability. Each form brings its own abilities, so they are
// looked for again whenever the form changes.
class AbilitiesReport : public engine::Component {
public:
    // Must be called before Start runs, because Start reads the hero once to unlock his forms and
    // subscribe to his changes. A hero given later would still be followed by Update, but with
    // nothing unlocked here and no form lines.
    void Watch(Actor& hero) { hero_ = &hero; }
    void WatchSpot(GroundSlammable& spot) { spot_ = &spot; }

private:
    // Without a hero or a transformation behaviour it gives up quietly: no form is unlocked or
    // announced, though Update goes on watching whatever abilities it finds.
    void Start() override {
        Actor* hero = hero_.Get();
        Actor_Transformation* forms = hero ? hero->GetBehaviour<Actor_Transformation>() : nullptr;
        if (!forms) return;
        forms->UnlockAllAliens();
        // Subscribed after the unlocking, so a form change raised while the forms unlock would not
        // be logged as one of his switches.
        forms->transformationEvent().AddListener(this, &AbilitiesReport::Transformed);
    }

    // Tolerates a null form and a form without a data record; both are logged as "unknown" rather
    // than dereferenced.
    void Transformed(Transformation* const& form) {
        const AlienData* record = form ? form->alienData() : nullptr;
        Say(fmt::format("takes the {} form", record ? record->alienID() : std::string("unknown")));
    }

    // Polls the four abilities each frame. A form lacking an ability passes null, which the
    // watchers read as "not happening", so switching away in the middle of a boost, a rage or a
    // slam logs its end just as a normal finish does.
    void Update() override {
        Actor* hero = hero_.Get();
        if (!hero) return;
        WatchBoost(hero->GetBehaviour<Actor_FlameBoost>());
        WatchRoar(hero->GetBehaviour<Actor_Roar>());
        WatchSniff(hero->GetBehaviour<Actor_Sniff>());
        WatchSlam(hero->GetBehaviour<Actor_GroundSlam>());
    }

    // The boost's own start event comes before its speed is set, so its start is seen the frame after.
    void WatchBoost(const Actor_FlameBoost* boost) {
        const bool boosting = boost && boost->boosting();
        if (boosting && !boosting_) {
            // The vector's length matters here as well as its direction: y is the climb, and x and
            // z combine into the speed over the ground whatever way he faces. For instance x = 3
            // and z = 4 print as 5.0 m/s forward.
            const engine::Vector3& velocity = boost->boostDirection();
            Say(fmt::format("flame-boosts in the air at {:.1f} m/s up and {:.1f} m/s forward",
                            ToATenth(velocity.y), ToATenth(std::hypot(velocity.x, velocity.z))));
        }
        // The height is his world y, which equals the height above the floor because the floor's
        // top lies at y = 0.
        if (boosting_ && !boosting) Say(fmt::format("ends the flame boost {:.1f} m up", ToATenth(Feet().y)));
        boosting_ = boosting;
    }

    void WatchRoar(Actor_Roar* roar) {
        // Subscribes once when a new behaviour turns up. A null roar leaves roar_ untouched, so
        // going to another form and back to the same behaviour does not add a second listener,
        // which would log each roar twice.
        if (roar && roar != roar_.Get()) {
            roar_ = roar;
            roar->roarEvent().AddListener(this, &AbilitiesReport::Roars);
        }
        const bool enraged = roar && roar->enraged();
        if (enraged && !enraged_)
            Say(fmt::format("is enraged: his hits count {:.1f} times over for {:.1f} s",
                            roar->damageMultiplier(), ToATenth(roar->rageLeft())));
        if (!enraged && enraged_) Say("calms down: his rage is over");
        enraged_ = enraged;
    }
    void Roars() { Say("stops and roars"); }

    void WatchSniff(Actor_Sniff* sniff) {
        // The same guard as for the roar: both listeners are added together, and only when the
        // behaviour differs from the last one seen.
        if (sniff && sniff != sniff_.Get()) {
            sniff_ = sniff;
            sniff->sniffEvent().AddListener(this, &AbilitiesReport::Sniffs);
            sniff->digEvent().AddListener(this, &AbilitiesReport::Digs);
        }
        // Counts only at full strength, so the line comes when the scent view has faded in
        // completely, not when the fade begins.
        const bool sensing = sniff && sniff->sniffAlpha() >= 1;
        if (sensing && !sensing_) Say(fmt::format("smells the scent: {} shows in his view", kSniffLineName));
        sensing_ = sensing;
        // The prompt's existence stands for his being on the spot. The line can name the spot
        // outright because the scene has just one.
        const bool prompted = sniff && sniff->digButtonPrompt() != nullptr;
        if (prompted && !prompted_) Say(fmt::format("stands on {}: the Dig prompt shows", kDigSpotName));
        prompted_ = prompted;
    }
    void Sniffs() { Say("stops and sniffs"); }
    void Digs() { Say(fmt::format("digs at {}", kDigSpotName)); }

    void WatchSlam(Actor_GroundSlam* slam) {
        if (slam && slam != slam_.Get()) slam_ = slam;
        const bool hovering = slam && slam->hoverSlammable();
        if (hovering && !hovering_) Say(fmt::format("is over {}", kSlamSpotName));
        hovering_ = hovering;
        GroundSlammable* spot = spot_.Get();
        // Read from the spot itself, not from the ability, so the break is noticed even if he has
        // no slam behaviour this frame. It is tested before the end of the slam, so when both fall
        // in one frame the crate breaks in the log before he bounces.
        if (spot && spot->slammed() && !slammedSeen_) {
            slammedSeen_ = true;
            Say(fmt::format("breaks {}", kSlamCrateName));
        }
        const bool slamming = slam && slam->slamming();
        if (slamming && !slamming_) Say(fmt::format("slams down onto {}", kSlamSpotName));
        if (!slamming && slamming_) {
            const Actor* hero = hero_.Get();
            const Actor_Movement* mover = hero ? hero->GetBehaviour<Actor_Movement>() : nullptr;
            const CustomCharacterController* controller =
                mover ? mover->customCharacterController() : nullptr;
            // The speed is read on the first frame seen without the slam, and prints as 0.0 when
            // he has no mover or controller.
            Say(fmt::format("bounces up off {} at {:.1f} m/s", kSlamSpotName,
                            ToATenth(controller ? controller->fallSpeed() : 0.0f)));
        }
        slamming_ = slamming;
    }

    // Falls back to the origin when there is no hero, so callers need no check of their own.
    engine::Vector3 Feet() const {
        const Actor* hero = hero_.Get();
        return hero ? hero->transform().position() : engine::Vector3(0, 0, 0);
    }
    void Say(const std::string& what) const {
        const Actor* hero = hero_.Get();
        engine::Log::Message("{} {}", hero ? hero->gameObject().name() : std::string("The hero"), what);
    }

    engine::Ref<Actor> hero_;
    engine::Ref<Actor_Roar> roar_;
    engine::Ref<Actor_Sniff> sniff_;
    engine::Ref<Actor_GroundSlam> slam_;
    engine::Ref<GroundSlammable> spot_;
    // These flags hold what the previous frame saw, and a line is logged only where the new value
    // differs: false then true logs the start, true then true logs nothing. Each must be updated
    // at the end of its check, or the line would repeat every frame.
    bool boosting_ = false;
    bool enraged_ = false;
    bool sensing_ = false;
    bool prompted_ = false;
    bool hovering_ = false;
    bool slamming_ = false;
    // Unlike the others this one is never cleared, so the crate's breaking is logged once for the
    // whole run.
    bool slammedSeen_ = false;
};

// The centre is a world position and the size is the full extent, not half of it: a centre at y =
// 1 with a height of 3 spans -0.5 to 2.5.
engine::GameObject* TriggerBox(const std::string& name, const engine::Vector3& centre,
                               const engine::Vector3& size) {
    engine::GameObject* object = engine::GameObject::Create(name);
    object->SetLayer(engine::LayerMask::NameToLayer("Trigger"));
    object->transform().SetPosition(centre);
    auto* box = object->AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize(size);
    return object;
}

// The trail from just ahead of him to the dig spot, its particles laid along it, and the spot at its
// end whose treasure the log announces.
void BuildTrailAndDigSpot() {
    engine::GameObject* trail = engine::GameObject::Create(kSniffLineName);
    trail->transform().SetPosition({0, 0.05f, kSniffLineStartZ});
    auto* path = trail->AddComponent<engine::PathComponent>();
    // The points are relative to the trail's own position. The last one is 8 - 2 = 6 m along,
    // which from the start at z = 2 lands on the dig spot at z = 8. The middle point bends the
    // trail half a metre sideways.
    path->SetPath(
        engine::BezierPath::Through({{0, 0, 0}, {0.5f, 0, 3}, {0, 0, kDigSpotZ - kSniffLineStartZ}}));
    auto* particles = trail->AddComponent<engine::ParticleSystem>();
    particles->Play();
    auto* line = trail->AddComponent<SniffLine>();
    line->SetPath(path);
    line->SetParticleSystem(particles);
    // Comes last because it works from the path and the particle system set just above.
    line->Generate();

    engine::GameObject* spotObject = TriggerBox(kDigSpotName, {0, 1, kDigSpotZ}, {2, 3, 2});
    auto* spot = spotObject->AddComponent<DigSpot>();
    auto* marking = spotObject->AddComponent<engine::ParticleSystem>();
    marking->Play();
    spot->SetParticles(marking);
    // One event object shared by both sides: the spot raises it and the report below listens for
    // it. Two separate events would leave the log silent.
    GameEventData* treasure = engine::Assets::Create<GameEventData>(kDigRewardEventName);
    spot->SetGameEvents({GameEventTrigger(treasure)});
    auto* report = spotObject->AddComponent<SandboxReport>();
    report->SetGameEvent(treasure);
    report->SetLine(
        [](const GameEventInfo&) { return fmt::format("{} gives up its treasure", kDigSpotName); });
}

// A crate on the slam spot and the tall volume over it from which he can crash down onto it.
GroundSlammable* BuildSlamSpot() {
    engine::GameObject* spotObject = engine::GameObject::Create(kSlamSpotName);
    spotObject->transform().SetPosition({0, 0, kSlamSpotZ});
    auto* spot = spotObject->AddComponent<GroundSlammable>();
    engine::GameObject* crate = engine::GameObject::Create(kSlamCrateName);
    crate->SetLayer(engine::LayerMask::NameToLayer("Ground"));
    // Half the crate's 0.8 m height, so it rests on the floor with its top at 0.8 m.
    crate->transform().SetPosition({0, 0.4f, kSlamSpotZ});
    crate->AddComponent<engine::BoxCollider>()->SetSize({0.8f, 0.8f, 0.8f});
    spot->SetDestroyObject(crate);
    // Reaches from the floor to 8 m up and 3 m to each side, so z runs from 11 to 17 and stays
    // clear of the dig spot's box, which ends at z = 9.
    engine::GameObject* volume =
        TriggerBox(std::string(kSlamSpotName) + " Volume", {0, 4, kSlamSpotZ}, {6, 8, 6});
    volume->AddComponent<TriggerObject_GroundSlammable>()->SetGroundSlammable(spot);
    return spot;
}

// The RectTransform added here is what lets callers fetch one from the result without a null
// check.
engine::GameObject* Child(engine::GameObject& parent, const std::string& name) {
    engine::GameObject* child = engine::GameObject::Create(name);
    child->transform().SetParent(&parent.transform(), false);
    child->AddComponent<engine::RectTransform>();
    return child;
}

// The lead player's HUD: the ground slam's marker over the spot he hovers, and the slide-in alerts the
// mission reminder looks for on every player's HUD.
void BuildAbilitiesHud(Actor& player) {
    engine::GameObject* root = engine::GameObject::Create("HUD P1");
    // Despite its name this is the root's RectTransform, which the slam marker's HUD takes; the
    // Canvas component itself goes to the HUD below.
    auto* canvas = root->AddComponent<engine::RectTransform>();
    HUD* hud = root->AddComponent<HUD>();
    hud->SetCanvas(root->AddComponent<engine::Canvas>());
    auto* slam = Child(*root, "Ground slam")->AddComponent<HUD_GroundSlam>();
    slam->SetCanvas(canvas);
    slam->SetMarker(Child(slam->gameObject(), "Ground slam marker")->GetComponent<engine::RectTransform>());
    engine::GameObject* alerts = Child(*root, "Slide-in alerts");
    alerts->AddComponent<HUD_SlideInAlert>()->SetParentObject(Child(*alerts, "Slide-in alerts box"));
    hud->SetCurrentActor(&player);
}

void BuildSandboxAbilities(engine::Scene&) {
    engine::GameObject* floor = engine::GameObject::Create("Floor");
    floor->SetLayer(engine::LayerMask::NameToLayer("Ground"));
    // Puts the floor's top at y = 0, the level the other heights here are measured from. Along z
    // it runs from -15 to 35, under the hero, the trail and the crate.
    floor->transform().SetPosition({0, -0.5f, 10});
    floor->AddComponent<engine::BoxCollider>()->SetSize({30, 1, 50});
    BuildTrailAndDigSpot();
    GroundSlammable* spot = BuildSlamSpot();

    HeroOptions jory;
    jory.name = kAbilitiesHeroName;
    jory.position = {0, 0.05f, 0};
    // Whatever is added here must also be pushed onto the list, which is how the builder learns of
    // the hero's extra behaviours. The prompt serves the dig spot, the detector the trigger boxes.
    jory.extra = [](engine::GameObject& hero, std::vector<ActorBehaviour*>& behaviours) {
        behaviours.push_back(hero.AddComponent<Actor_ButtonPrompt>());
        behaviours.push_back(AddTriggerDetector(hero));
    };
    const Hero hero = BuildHero(jory);
    BuildAbilitiesHud(*hero.actor);
    auto* report = engine::GameObject::Create("Abilities Report")->AddComponent<AbilitiesReport>();
    // Both references are handed over within the build, ahead of the report's Start, which needs
    // the hero.
    report->Watch(*hero.actor);
    report->WatchSpot(*spot);
}

// Constructing this constant at program start registers the scene under its name, so nothing here
// calls the builder directly.
const engine::SceneRegistrar kSandboxAbilities(kAbilitiesSceneName, &BuildSandboxAbilities);

}  // namespace
}  // namespace veyran::content
