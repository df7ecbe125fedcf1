// The forms sandbox: the player opens his form wheel and picks the fire form, burns a crate with its
// stream, picks the strong form on the wheel, smashes a wall, lifts the rock behind it and throws it
// at a grunt, and dodges. One report component polls what changed and says it in the log.

#include "content/sandbox/sandbox_forms.h"

#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "combat/attacks/actor_dodge.h"
#include "combat/damage/actor_health_and_death.h"
#include "combat/enemies/actor_enemy.h"
#include "content/heroes/hero_builder.h"
#include "content/sandbox/sandbox_form_animation_report.h"
#include "content/sandbox/sandbox_grunts.h"
#include "engine/core/curve.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/scenes/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "forms/abilities/actor_fire_shoot.h"
#include "forms/abilities/actor_heavy_pick_up.h"
#include "forms/abilities/actor_smashing.h"
#include "forms/ability_objects/flammable.h"
#include "forms/ability_objects/heavy_pick_up.h"
#include "forms/ability_objects/smashable.h"
#include "forms/transformation/actor_transformation.h"
#include "forms/transformation/hud_alien.h"
#include "forms/transformation/hud_alien_selection_wheel.h"
#include "forms/transformation/wheel_element.h"
#include "player/actor/actor.h"
#include "ui/hud/hud.h"
#include "ui/hud/hud_slide_in_alert.h"

namespace veyran::content {
namespace {

constexpr float kGruntAggroDistance = 10;  // metres: it notices him as he reaches the wall
constexpr float kRockSize = 0.6f;          // metres, a cube

std::string Place(const engine::Vector3& at) {
    return fmt::format("({:.1f}, {:.1f}, {:.1f})", at.x, at.y, at.z);
}

// Takes null, so callers can pass "no form" straight through and the log reads "(none)".
std::string FormName(const AlienData* form) {
    return form ? form->alienID() : std::string("(none)");
}

// The words complete a sentence that begins "The wall"; the "?" is for a value outside the enum.
const char* SmashState(Smashable::SmashableState state) {
    switch (state) {
        case Smashable::SmashableState::Idle:
            return "stands";
        case Smashable::SmashableState::Smashing:
            return "is being smashed";
        case Smashable::SmashableState::Smashed:
            return "is smashed";
    }
    return "?";
}

const char* BurnState(FlammableState state) {
    switch (state) {
        case FlammableState::Normal:
            return "is not burning";
        case FlammableState::OnFire:
            return "catches fire";
        case FlammableState::Burnt:
            return "burns up";
    }
    return "?";
}

engine::GameObject* Child(engine::GameObject& parent, const std::string& name) {
    engine::GameObject* child = engine::GameObject::Create(name);
    child->transform().SetParent(&parent.transform(), false);
    return child;
}

// Says in the log, a line per change, what the wheel, the hero's form and abilities and the scene's
// objects do. Polled once a frame: every piece it watches may come and go (a form's abilities are
// made and destroyed with the form, the crate and the rock are destroyed), so it holds handles only.
class SandboxFormsReport : public engine::Component {
public:
    // A handle reads as null once its object is destroyed. The report counts on that both to skip
    // what is gone and to notice that the crate or the rock has gone.
    struct Watched {
        engine::Ref<Actor> hero;
        engine::Ref<HUD_AlienSelectionWheel> wheel;
        engine::Ref<Flammable> crate;
        engine::Ref<Smashable> wall;
        engine::Ref<HeavyPickUp> rock;
        engine::Ref<Actor_HealthAndDeath> grunt;
    };
    // Has to be called before the first Update: with empty handles ReportObjects would at once say
    // that the crate is gone and the rock breaks.
    void Watch(Watched watched) { _w = std::move(watched); }

protected:
    // Each part compares what it sees with the value it last stored, so a state that comes and
    // goes between two frames leaves no line. Changes within one frame are logged in this order
    // and not in the order they happened.
    void Update() override {
        ReportWheel();
        ReportForm();
        ReportAbilities();
        ReportObjects();
    }

private:
    void ReportWheel() {
        const HUD_AlienSelectionWheel* live = _w.wheel.Get();
        if (!live) return;
        if (live->wheelOpen() != _wheelOpen) {
            _wheelOpen = live->wheelOpen();
            engine::Log::Message("Form wheel: {}", _wheelOpen ? "open" : "closed");
            // Forgets the last element, so that opening the wheel again on the same form logs it
            // again.
            _hover = -1;
        }
        if (_wheelOpen && live->hoverIndex() != _hover) {
            _hover = live->hoverIndex();
            const auto& elements = live->wheelElements();
            // The index can be -1 when nothing is pointed at; moving off an element therefore logs
            // "(none)" instead of reading outside the list.
            const AlienData* form = _hover >= 0 && _hover < static_cast<int>(elements.size())
                                        ? elements[static_cast<size_t>(_hover)].data()
                                        : nullptr;
            engine::Log::Message("Form wheel: pointing at {} ({:.0f} degrees)", FormName(form),
                                 live->currentAngle());
        }
    }

    void ReportForm() {
        const Actor* actor = _w.hero.Get();
        const Actor_Transformation* forms = actor ? actor->GetBehaviour<Actor_Transformation>() : nullptr;
        AlienData* form = forms ? forms->currentAlien() : nullptr;
        // Returns without touching _form when the hero is gone. A living hero without a form
        // counts as a change like any other and is logged as "(none)".
        if (!actor || form == _form.Get()) return;
        _form = form;
        engine::Log::Message("{} takes the form {}", actor->gameObject().name(), FormName(form));
    }

    void ReportAbilities() {
        const Actor* actor = _w.hero.Get();
        if (!actor) return;
        const std::string& name = actor->gameObject().name();
        const Actor_FireShoot* fire = actor->GetBehaviour<Actor_FireShoot>();
        // The warm-up does not count, so the line comes when the flames do. If the form and its
        // ability go while he is streaming, fire is null here and the stream is logged as stopped.
        const bool streaming = fire && fire->shooting() && !fire->prewarming();
        if (streaming != _streaming) {
            _streaming = streaming;
            engine::Log::Message("{} {}", name,
                                 streaming ? "breathes his fire stream" : "stops his fire stream");
        }
        const Actor_Smashing* smashing = actor->GetBehaviour<Actor_Smashing>();
        // Reads 0 outside a smash, so every smash counts from the start. Blows 1, 5, 10, 15 and so
        // on are logged, and the comparison with _smashHits keeps one count from being logged on
        // every frame it lasts.
        const int hits = smashing && smashing->smashing() ? smashing->hits() : 0;
        if (hits != _smashHits && hits > 0 && (hits == 1 || hits % 5 == 0))
            engine::Log::Message("{} pounds the wall: {} blow{}", name, hits, hits == 1 ? "" : "s");
        _smashHits = hits;
        // Kept apart from the blow count, because he is already smashing while hits is still 0.
        // Losing the ability halfway also reads as stepping back.
        const bool inSmash = smashing && smashing->smashing();
        if (inSmash != _smashing) {
            _smashing = inSmash;
            engine::Log::Message("{} {}", name, inSmash ? "steps up to the wall to smash it" : "steps back");
        }
        const Actor_HeavyPickUp* lift = actor->GetBehaviour<Actor_HeavyPickUp>();
        const bool holding = lift && lift->holding();
        if (holding != _holding) {
            _holding = holding;
            engine::Log::Message("{} {}", name, holding ? "lifts the rock" : "lets go of the rock");
        }
        // Only the start of a throw is logged; its end is stored in silence. Both positions are
        // taken at that moment, so the log shows how far the rock has to fly, and a grunt already
        // destroyed is given as "(gone)".
        const bool throwing = lift && lift->throwing();
        if (throwing && !_throwing)
            if (const HeavyPickUp* flying = _w.rock.Get())
                engine::Log::Message(
                    "{} throws the rock from {}; the grunt stands at {}", name,
                    Place(flying->transform().position()),
                    _w.grunt ? Place(_w.grunt->transform().position()) : std::string("(gone)"));
        _throwing = throwing;
        const Actor_Dodge* dodge = actor->GetBehaviour<Actor_Dodge>();
        // True only when dodge is not null, so the branch that reads the dodge direction needs no
        // check of its own. The other branch must not use dodge, as the behaviour may have gone
        // with the form.
        const bool dodging = dodge && dodge->dodging();
        if (dodging != _dodging) {
            _dodging = dodging;
            if (dodging)
                engine::Log::Message("{} dodges toward {}", name, Place(dodge->dodgeDirection()));
            else
                engine::Log::Message("{} ends his dodge at {}", name, Place(actor->transform().position()));
        }
    }

    void ReportObjects() {
        if (const Flammable* live = _w.crate.Get(); live && live->flammableState() != _crateState) {
            _crateState = live->flammableState();
            engine::Log::Message("The crate {}", BurnState(_crateState));
        }
        // A destroyed crate has no state left to read, so its end is seen from the empty handle.
        // The flag only ever goes from true to false, which keeps this to one line.
        if (_crateAlive && !_w.crate) {
            _crateAlive = false;
            engine::Log::Message("The crate is gone");
        }
        if (const Smashable* live = _w.wall.Get(); live && live->currentState() != _wallState) {
            _wallState = live->currentState();
            engine::Log::Message("The wall {}", SmashState(_wallState));
        }
        // _rockFlying is never cleared, so only the first release of the rock is logged.
        if (const HeavyPickUp* live = _w.rock.Get(); live && live->released() && !_rockFlying) {
            _rockFlying = true;
            engine::Log::Message("The rock flies toward {}", Place(live->targetPosition()));
        }
        if (_rockAlive && !_w.rock) {
            _rockAlive = false;
            engine::Log::Message("The rock breaks");
        }
        // Goes from the health component to its actor and on to the enemy behaviour, and any of
        // the three may be missing; enemy is then null and the aggro check is skipped.
        const Actor_HealthAndDeath* guard = _w.grunt.Get();
        const Actor_Enemy* enemy =
            guard && guard->actor() ? guard->actor()->GetBehaviour<Actor_Enemy>() : nullptr;
        // Losing the target is stored without a line, so noticing the hero a second time is logged
        // again.
        if (enemy && enemy->aggroed() != _gruntAggroed) {
            _gruntAggroed = enemy->aggroed();
            if (_gruntAggroed && enemy->aggroTarget())
                engine::Log::Message("The grunt at {} aggroes on {}", Place(guard->transform().position()),
                                     enemy->aggroTarget()->gameObject().name());
        }
        if (const Actor_HealthAndDeath* live = _w.grunt.Get();
            live && live->currentHealth() != _gruntHealth) {
            // The first reading only fills in the starting value, as -1 means none has been read.
            // With 3 health, the first frame stores 3 in silence and a blow of 1 then logs "2 of
            // 3".
            if (_gruntHealth >= 0)
                engine::Log::Message("The grunt is hurt: {:.0f} of {:.0f} health left", live->currentHealth(),
                                     live->maxHealth());
            _gruntHealth = live->currentHealth();
        }
    }

    Watched _w;
    bool _wheelOpen = false;
    int _hover = -1;
    engine::Ref<AlienData> _form;
    bool _streaming = false, _smashing = false, _holding = false, _throwing = false, _dodging = false;
    int _smashHits = 0;
    // The starting values match a freshly built scene (crate unburnt, wall standing, both objects
    // present), so the first frame logs nothing about them.
    FlammableState _crateState = FlammableState::Normal;
    bool _crateAlive = true;
    Smashable::SmashableState _wallState = Smashable::SmashableState::Idle;
    bool _rockFlying = false, _rockAlive = true;
    float _gruntHealth = -1;  // none read yet
    bool _gruntAggroed = false;
};

void BuildFloor() {
    engine::GameObject* floor = engine::GameObject::Create("Floor");
    floor->SetLayer(engine::LayerMask::NameToLayer("Ground"));
    // Half of the 1 m thickness lies above the centre at -0.5, which puts the top at y = 0; the
    // heights of the other objects count from there. The floor reaches 20 m each way.
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<engine::BoxCollider>()->SetSize({40, 1, 40});
}

// The form wheel, one element per form of his switch in its order, each an equal slice clockwise from
// straight up (the first one centred on it), and the form status box, on the lead player's HUD.
HUD_AlienSelectionWheel* BuildFormsHud(Actor& player) {
    engine::GameObject* root = engine::GameObject::Create("HUD P1");
    root->AddComponent<engine::RectTransform>();
    HUD* hud = root->AddComponent<HUD>();
    hud->SetCanvas(root->AddComponent<engine::Canvas>());

    engine::GameObject* widget = Child(*root, "Form wheel");
    auto* wheel = widget->AddComponent<HUD_AlienSelectionWheel>();
    engine::GameObject* shown = Child(*widget, "Form wheel box");
    // The component sits on the widget and is only given the box to show and hide. On the box
    // itself it would be switched off together with it.
    wheel->SetParentObject(shown);
    const Actor_Transformation* forms = player.GetBehaviour<Actor_Transformation>();
    // The forms are read once, here, so the hero must have his list before the HUD is built; one
    // added later gets no element. Without a transformation the wheel is simply empty.
    const std::vector<engine::Ref<AlienData>> aliens =
        forms ? forms->aliens() : std::vector<engine::Ref<AlienData>>{};
    // An empty list would divide by zero, so it gets a full circle that no element uses.
    const float slice = aliens.empty() ? 360.0f : 360.0f / static_cast<float>(aliens.size());
    std::vector<WheelElement> elements;
    for (size_t i = 0; i < aliens.size(); ++i) {
        engine::GameObject* element = Child(*shown, "Element " + FormName(aliens[i].Get()));
        WheelElement::Parts parts;
        parts.canvasGroup = element->AddComponent<engine::CanvasGroup>();
        parts.elementParent = element->AddComponent<engine::RectTransform>();
        parts.backgroundImage = Child(*element, "Background")->AddComponent<engine::Image>();
        parts.innerFrameImage = Child(*element, "Frame")->AddComponent<engine::Image>();
        engine::GameObject* picture = Child(*element, "Picture");
        parts.alienImage = picture->AddComponent<engine::Image>();
        parts.alienTransform = picture->AddComponent<engine::RectTransform>();
        const float centre = slice * static_cast<float>(i);
        // Lower bounds below zero wrap round to stay within 0 to 360. With four forms the slice is
        // 90: the first element's -45 becomes 315, giving 315 to 45 across straight up, and the
        // second runs from 45 to 135. The first slice therefore has a lower bound above its upper
        // one.
        const float lower = centre - slice / 2 < 0 ? centre - slice / 2 + 360 : centre - slice / 2;
        WheelElement entry;
        // The index given here is the element's place in the vector, which is also how the report
        // looks up the form under the pointer.
        entry.Set(static_cast<int>(i), aliens[i].Get(), {lower, centre + slice / 2}, parts, {},
                  {0.4f, 0.4f, 0.4f, 1}, engine::AnimationCurve::Linear(0, 0, 1, 1));
        elements.push_back(std::move(entry));
    }
    wheel->SetWheelElements(std::move(elements));
    HUD_AlienSelectionWheel::Rings rings;
    rings.selectionRing = Child(*shown, "Selection ring")->AddComponent<engine::Image>();
    engine::GameObject* ringsRoot = Child(*shown, "Rings");
    // One canvas group above both rings lets them fade together.
    rings.ringsGroup = ringsRoot->AddComponent<engine::CanvasGroup>();
    rings.ringsInner = Child(*ringsRoot, "Inner")->AddComponent<engine::RectTransform>();
    rings.ringsOuter = Child(*ringsRoot, "Outer")->AddComponent<engine::RectTransform>();
    wheel->SetRings(rings, {1, 1, 1, 1}, {0.4f, 0.4f, 0.4f, 1});

    engine::GameObject* panelObject = Child(*root, "Form status box");
    auto* panel = panelObject->AddComponent<HUD_Alien>();
    engine::GameObject* box = Child(*panelObject, "Form status box box");
    panel->SetParentObject(box);
    engine::GameObject* bars = Child(*box, "Health bars");
    panel->SetHpBarParent(bars->AddComponent<engine::RectTransform>());
    // The mission reminder looks for the slide-in alerts on every player's HUD.
    engine::GameObject* alerts = Child(*root, "Slide-in alerts");
    alerts->AddComponent<HUD_SlideInAlert>()->SetParentObject(Child(*alerts, "Slide-in alerts box"));
    hud->SetCurrentActor(&player);
    return wheel;
}

// A wooden crate on the ground that burns for kFormsCrateBurn seconds and then goes.
Flammable* BuildCrate() {
    engine::GameObject* crate = engine::GameObject::Create("Crate");
    crate->SetLayer(engine::LayerMask::NameToLayer("Ground"));
    // Half the crate's 1 m height, so that its base rests on the floor.
    crate->transform().SetPosition({0, 0.5f, kFormsCrateZ});
    crate->AddComponent<engine::BoxCollider>()->SetSize({1, 1, 1});
    auto* flammable = crate->AddComponent<Flammable>();
    flammable->SetBurnTime(kFormsCrateBurn);
    // The report's line that the crate is gone depends on this: a crate left standing after the
    // fire would keep its handle alive.
    flammable->SetDestroyOnBurn(true, 0.5f);
    flammable->SetFireParticles(Child(*crate, "Crate Fire")->AddComponent<engine::ParticleSystem>());
    return flammable;
}

// A low wall across the way: its bricks on "Smashable", the mark he is brought to in front of it and
// the camera's shot from the side.
Smashable* BuildWall() {
    engine::GameObject* wall = engine::GameObject::Create("Wall");
    wall->transform().SetPosition({0, 0, kFormsWallZ});
    auto* smashable = wall->AddComponent<Smashable>();
    engine::GameObject* bricks = Child(*wall, "Wall Bricks");
    // Only the bricks carry this layer and the collider. The wall's root has neither, so the mark,
    // the camera's place and the dust hang on an object that does not go with the bricks.
    bricks->SetLayer(engine::LayerMask::NameToLayer("Smashable"));
    // Centred 1 m up with a height of 2, the bricks stand on the floor, and they span 2 m to each
    // side of the middle.
    bricks->transform().SetLocalPosition({0, 1, 0});
    bricks->AddComponent<engine::BoxCollider>()->SetSize({4, 2, 0.2f});
    smashable->SetSmashableObject(bricks);
    engine::GameObject* mark = Child(*wall, "Wall Mark");
    // The constants are places in the world but the mark is a child of the wall, so the wall's own
    // z is taken off; the mark ends up at kFormsWallMarkZ.
    mark->transform().SetLocalPosition({0, 0, kFormsWallMarkZ - kFormsWallZ});
    smashable->SetPlayerPosition(mark);
    engine::GameObject* shot = Child(*wall, "Wall Camera");
    shot->transform().SetLocalPosition({0, 3, -4});  // above and behind him, looking down the way
    shot->transform().SetLocalEulerAngles({20, 0, 0});
    smashable->SetCameraPosition(shot);
    smashable->SetSmashParticles(Child(*wall, "Wall Dust")->AddComponent<engine::ParticleSystem>());
    return smashable;
}

// A rock behind the wall: a liftable cube with a dynamic body that rests on the floor.
HeavyPickUp* BuildRock() {
    engine::GameObject* object = engine::GameObject::Create("Rock");
    object->SetLayer(engine::LayerMask::NameToLayer("Ground"));
    object->transform().SetPosition({0, kRockSize / 2, kFormsRockZ});
    // Lives until the function returns, so the collider, body and lift component are all added and
    // set before any of them wakes.
    engine::CreationBatch batch(object->world());
    object->AddComponent<engine::BoxCollider>()->SetSize({kRockSize, kRockSize, kRockSize});
    object->AddComponent<engine::Rigidbody>()->SetMass(50);
    auto* rock = object->AddComponent<HeavyPickUp>();
    // The distance from the cube's centre to its underside: 0.3 m for a rock of 0.6.
    rock->SetPivotOffset(kRockSize / 2);
    return rock;
}

// The order matters in places: the hero comes before the HUD, which reads his forms, and the
// report comes last, once there is a handle for everything it watches.
void BuildSandboxForms(engine::Scene&) {
    BuildFloor();
    HeroOptions jory;
    jory.position = {0, 0.5f, 0};  // dropped onto the floor
    const Hero hero = BuildHero(jory);
    SandboxFormsReport::Watched watched;
    watched.hero = hero.actor;
    watched.wheel = BuildFormsHud(*hero.actor);
    watched.crate = BuildCrate();
    watched.wall = BuildWall();
    watched.rock = BuildRock();
    watched.grunt = BuildSentryGrunt({0, 0.1f, kFormsGruntZ}, 180, kFormsGruntHealth, kGruntAggroDistance);
    engine::GameObject::Create("Forms Report")->AddComponent<SandboxFormsReport>()->Watch(std::move(watched));
    engine::GameObject::Create("Form Animation Report")
        ->AddComponent<SandboxFormAnimationReport>()
        ->Watch(*hero.actor);
}

// Registers the builder under its scene name during static initialisation; the objects themselves
// are made only when the scene is built.
const engine::SceneRegistrar kSandboxForms("SandboxForms", &BuildSandboxForms);

}  // namespace

// Gives other files the same HUD, as BuildFormsHud is visible only inside this one. Each call
// makes a new "HUD P1" object, so call it once per player and scene.
HUD_AlienSelectionWheel* BuildSandboxFormsHud(Actor& player) {
    return BuildFormsHud(player);
}
}  // namespace veyran::content
