/*
 * Builds the surroundings that tests of form changes share and offers short ways to drive them.
 * FormWorld's constructor makes the forms, events, particle prefab and floor first, because
 * MakePlayer hands these same objects to the player's Actor_Transformation. Form templates and
 * Watchers write into one journal, so its lines show in what order an old form ended, a new one
 * started and the sibling looked again. Tests act through Tap, Send and Enemy, then read
 * Player::part() or the journal.
 */
#pragma once

// A small world of forms for the form switch: four forms (the human one first), each with a
// template per hero whose one behaviour writes its start and end into a journal, and players built
// as the shipped hero is, with a sibling that re-caches the form's behaviour and notes what it sees.

#include <memory>
#include <string>
#include <vector>

#include "combat/damage/actor_health_and_death.h"
#include "combat/enemies/actor_enemy.h"
#include "content/heroes/hero_builder.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "forms/abilities/actor_heavy_pick_up.h"
#include "forms/transformation/actor_transformation.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_info.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/localisation/lingva_data.h"
#include "foundation/utility/global_references.h"
#include "player/input/input_device_data.h"
#include "player/traversal/actor_free_running.h"
#include "player/traversal/actor_rail_grind.h"
#include "progression/application_config_data.h"
#include "story/conversations/actor_conversation.h"
#include "story/interaction/actor_interaction.h"
#include "support/runtime_fixture.h"

namespace forms_test {

using Journal = std::vector<std::string>;

// The one behaviour of a test form; `label` is "<hero>/<form>".
class FormPart : public ActorBehaviour {
public:
    std::string label;
    // Both overrides use this unchecked, so whoever adds a FormPart must set it before the
    // behaviour is first initialised; the templates in MakeForm do so as they build.
    Journal* journal = nullptr;
    void InitializeBehaviour(Actor* newActor) override {
        ActorBehaviour::InitializeBehaviour(newActor);
        journal->push_back("init " + label);
    }
    void TerminateBehaviour() override { journal->push_back("terminate " + label); }
};

// A behaviour of the actor itself: it stays through every switch.
class Watcher : public ActorBehaviour {
public:
    // Stays null until MakePlayer has finished building the hero, which keeps the build itself out
    // of the journal.
    Journal* journal = nullptr;
    int initializations = 0;
    engine::Ref<FormPart> seen;
    void InitializeBehaviour(Actor* newActor) override {
        ActorBehaviour::InitializeBehaviour(newActor);
        ++initializations;
    }
    void AssignActorReferences(Actor* newActor) override {
        ActorBehaviour::AssignActorReferences(newActor);
        // Looked up afresh on each call, so a switch that re-assigns references leaves the new
        // form's part here, or an empty reference when the actor has none.
        seen = GetBehaviour<FormPart>();
        // References may be assigned before the behaviour is initialised or before the journal is
        // attached; neither case is written down.
        if (journal && initialized())
            journal->push_back("watch " + (seen ? seen->label : std::string("none")));
    }
};

// The plain pointers refer to components on the hero's own object and own nothing. They dangle
// once that object is destroyed.
struct Player {
    veyran::content::Hero hero;
    Actor_Transformation* transformation = nullptr;
    Watcher* watcher = nullptr;
    Actor_HealthAndDeath* health = nullptr;
    Actor_Conversation* conversation = nullptr;
    Actor_Interaction* interaction = nullptr;
    Actor_HeavyPickUp* heavyPickUp = nullptr;
    Actor_FreeRunning* freeRunning = nullptr;
    Actor_RailGrind* railGrind = nullptr;
    Actor* actor() const { return hero.actor; }
    // The label of the current form's behaviour, or "none".
    std::string part() const {
        // Asks the actor itself and not Watcher::seen, so a test can compare the true current part
        // with what the sibling has cached.
        const FormPart* p = hero.actor->GetBehaviour<FormPart>();
        return p ? p->label : "none";
    }
};

// The shared objects are built in the constructor and not in SetUp, so a derived fixture's SetUp
// can make players straight away without calling up the chain.
class FormWorld : public veyran::testing::RuntimeTest {
public:  // the case tables reach the world from outside
    using Events = Actor_Transformation::Events;
    using Direction = Actor_Transformation::FavoriteDirection;

    FormWorld() {
        config = engine::Assets::Create<ApplicationConfigData>("ApplicationConfig");
        globals = engine::Assets::Create<GlobalReferences>("GlobalReferences");
        globals->keyboardDevice = engine::Assets::Create<Corvo::Common::Input::InputDeviceData>("Keyboard");
        engine::Input::SetPlatform(engine::RuntimePlatform::WindowsDesktop);
        // The order matters: the pointers below are taken by index, and MakePlayer passes the
        // forms on in the same order.
        for (const char* name : {"Jory", "Cinderjaw", "Brawnox", "Grolt"}) forms.push_back(MakeForm(name));
        jory = forms[0], cinderjaw = forms[1], brawnox = forms[2], grolt = forms[3];
        auto event = [](const char* name) {
            return engine::Ref<Corvo::Common::GameEvents::GameEventData>(
                engine::Assets::Create<Corvo::Common::GameEvents::GameEventData>(name));
        };
        // Filled by position, so the order must match the fields of Events; a swapped pair would
        // make a test that sends disableEvent raise another event.
        events = {event("Enable"),     event("Disable"), event("EnableAll"),
                  event("DisableAll"), event("Unlock"),  event("Lock"),
                  event("UnlockAll"),  event("LockAll"), event("Transform")};
        // Each run of the prefab's builder adds its root to `bursts`, so the size of that list
        // tells how many bursts were made.
        particles = engine::Assets::Create<engine::Prefab>(
            "Burst", [this](engine::GameObject& root) { bursts.emplace_back(&root); });
        engine::GameObject* floor = engine::GameObject::Create("Floor");
        floor->SetLayer(engine::LayerMask::NameToLayer("Ground"));
        // The box is 1 high, so a centre at -0.5 puts its top at -0.5 + 0.5 = 0, the height of
        // MakePlayer's default feet.
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->SetSize({40, 1, 40});
    }

    // The world goes first: its teardown still calls the journal's writers.
    ~FormWorld() override { runtime.reset(); }

    // A form whose templates each bring one FormPart; `withTemplates` false leaves both missing.
    AlienData* MakeForm(const std::string& name, bool withTemplates = true) {
        auto* form = engine::Assets::Create<AlienData>(name);
        form->alienName = engine::Assets::Create<Corvo::Lingva::LingvaData>(
            "Text/" + name,
            std::vector{Corvo::Lingva::LingvaLine{Corvo::Lingva::LingvaLanguage::English, name + " (en)"}});
        if (!withTemplates) return form;
        for (const std::string hero : {"Jory", "Dax"}) {
            const std::string label = hero + "/" + name;
            // The builder runs when the template is instantiated, long after this turn of the
            // loop, so it copies `form` and `label`. It also keeps `this`, which is why the
            // templates must not be used after the fixture is gone.
            auto* prefab =
                engine::Assets::Create<engine::Prefab>(label, [this, form, label](engine::GameObject& root) {
                    auto* transformation = root.AddComponent<Transformation>();
                    transformation->SetAlienData(form);
                    engine::GameObject* child = engine::GameObject::Create(label + " Part");
                    child->transform().SetParent(&root.transform(), false);
                    auto* part = child->AddComponent<FormPart>();
                    part->label = label;
                    part->journal = &journal;
                    transformation->SetBehaviours({engine::Ref<ActorBehaviour>(part)});
                });
            (hero == "Jory" ? form->transformationPrefab : form->transformationPrefabDax) = prefab;
        }
        return form;
    }

    // The components are added inside the `extra` callback, so the pointers in `p` are null until
    // BuildHero has run it.
    Player MakePlayer(const std::string& name, const engine::Vector3& feet = {0, 0, 0}) {
        Player p;
        veyran::content::HeroOptions options;
        options.name = name;
        options.position = feet;
        options.camera = false;
        // Capturing the locals by reference works because BuildHero calls this before it returns;
        // the watcher is already used right after that call.
        options.extra = [&](engine::GameObject& object, std::vector<ActorBehaviour*>& behaviours) {
            behaviours.push_back(p.health = object.AddComponent<Actor_HealthAndDeath>());
            behaviours.push_back(p.conversation = object.AddComponent<Actor_Conversation>());
            behaviours.push_back(p.interaction = object.AddComponent<Actor_Interaction>());
            behaviours.push_back(p.heavyPickUp = object.AddComponent<Actor_HeavyPickUp>());
            behaviours.push_back(p.freeRunning = object.AddComponent<Actor_FreeRunning>());
            behaviours.push_back(p.railGrind = object.AddComponent<Actor_RailGrind>());
            p.transformation = object.AddComponent<Actor_Transformation>();
            // The first argument is the human form, and the list repeats it as entry 0. A wheel
            // element picks its form by the same index, so element 2 means brawnox.
            p.transformation->SetAliens(jory, {jory, cinderjaw, brawnox, grolt});
            p.transformation->SetEvents(events);
            p.transformation->SetTransformParticles(particles);
            behaviours.push_back(p.transformation);
            behaviours.push_back(p.watcher = object.AddComponent<Watcher>());
        };
        p.hero = veyran::content::BuildHero(options);
        // Attached only now, so a Watcher's first line comes from a change after the build. A
        // FormPart has its journal from its template and can write earlier.
        p.watcher->journal = &journal;
        return p;
    }

    // Holds a key through the frame its poller reads it and the frame the actor sees the edge.
    void Tap(engine::KeyCode key) { Tap({key}); }
    // All keys go down before the first step, so a combination arrives within one frame. The last
    // frame lets the release be read; without it a second Tap of the same key would show no new
    // edge.
    void Tap(std::initializer_list<engine::KeyCode> keys) {
        for (engine::KeyCode key : keys) engine::Input::SetKey(key, true);
        StepFrames(2);
        for (engine::KeyCode key : keys) engine::Input::SetKey(key, false);
        StepFrames(1);
    }

    // An enemy that fights `target` from now on.
    Actor_Enemy* Enemy(Actor* target) {
        engine::GameObject* object = engine::GameObject::Create("Grunt");
        Actor_Enemy* enemy = nullptr;
        {
            // The inner braces end the batch before GainAggro, so the enemy is asked to fight only
            // after both components exist and the actor has its behaviour list.
            engine::CreationBatch batch(world());
            auto* actor = object->AddComponent<Actor>();
            enemy = object->AddComponent<Actor_Enemy>();
            actor->SetActorBehaviours({enemy});
        }
        enemy->GainAggro(target);
        return enemy;
    }

    // A null form leaves the "Alien" entry out altogether, which suits the events that concern all
    // forms. The function is static so that case tables can call it without a fixture at hand.
    static void Send(Corvo::Common::GameEvents::GameEventData* event, AlienData* form) {
        Corvo::Common::GameEvents::GameEventInfo info;
        if (form) info.PutObject("Alien", form);
        Corvo::Common::GameEvents::GameEventManager::Invoke(event, info);
    }

    ApplicationConfigData* config = nullptr;
    GlobalReferences* globals = nullptr;
    std::vector<AlienData*> forms;
    AlienData *jory = nullptr, *cinderjaw = nullptr, *brawnox = nullptr, *grolt = nullptr;
    Events events;
    engine::Prefab* particles = nullptr;
    std::vector<engine::Ref<engine::GameObject>> bursts;
    // As a member of this class it would be destroyed before the base class's members, hence the
    // early reset of the runtime in the destructor.
    Journal journal;
};

}  // namespace forms_test
