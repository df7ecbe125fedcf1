// The shipped forms on the shipped hero: every record is complete, and a switch between any two
// forms leaves the rest of the player as it was, standing in a volume, in the middle of a jump or of
// an attack.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "combat/attacks/actor_attack.h"
#include "combat/attacks/actor_dodge.h"
#include "combat/attacks/attack.h"
#include "combat/attacks/attack_action.h"
#include "content/forms/form_assets.h"
#include "content/heroes/hero_builder.h"
#include "content/sandbox/sandbox_gate.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "forms/abilities/actor_fire_shoot.h"
#include "forms/ability_objects/flammable.h"
#include "forms/transformation/actor_transformation.h"
#include "foundation/gameevents/actor_trigger_objects.h"
#include "foundation/gameevents/game_event_info.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/gameevents/trigger_object.h"
#include "foundation/utility/global_references.h"
#include "player/camera/actor_camera2.h"
#include "player/input/input_device_data.h"
#include "player/movement/actor_movement.h"
#include "player/movement/custom_character_controller.h"
#include "progression/application_config_data.h"
#include "support/event_recorder.h"
#include "support/runtime_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using veyran::testing::EventRecorder;

// An attack step that notes every time it is told.
class Beat : public AttackAction {
public:
    // Where the samples go: a borrowed vector that must outlive the step. It is dereferenced with
    // no null check, so whoever adds the component sets it before the first sample arrives, as
    // Swing does while building the prefab.
    std::vector<float>* samples = nullptr;
    void SampleTime(float time) override {
        // The base class still handles the time first, so the step acts as an ordinary one and the
        // recording is an addition to it.
        AttackAction::SampleTime(time);
        samples->push_back(time);
    }
};

// The stage for the tests below: the shipped form assets, a floor to stand on, and builders for a
// trigger volume, a hero and a timed attack. The hero's detector and runner and the attack samples
// are kept in the fixture, because callbacks that run inside the builders fill them and the tests
// read them later.
class ShippedFormsTest : public veyran::testing::RuntimeTest {
protected:
    // Order matters here. LoadFormAssets works on the GlobalReferences asset, so that asset and
    // its keyboard device are made first, and the form records are read out of it after the load.
    ShippedFormsTest() {
        engine::Assets::Create<ApplicationConfigData>("ApplicationConfig");
        globals = engine::Assets::Create<GlobalReferences>("GlobalReferences");
        globals->keyboardDevice = engine::Assets::Create<Corvo::Common::Input::InputDeviceData>("Keyboard");
        engine::Input::SetPlatform(engine::RuntimePlatform::WindowsDesktop);
        veyran::content::LoadFormAssets(*globals);
        // The sequence is a contract: it must match kFormIDs index by index and the order of the
        // hero's own form list, both of which the first test checks. The human form has to stay in
        // front, since the jump and attack tests use records.front() for the form the hero starts
        // in.
        records = {globals->joryAlien.Get(),    globals->cinderjawAlien.Get(), globals->brawnoxAlien.Get(),
                   globals->groltAlien.Get(),   globals->glasshornAlien.Get(), globals->zipwingAlien.Get(),
                   globals->voltgritAlien.Get()};
        engine::GameObject* floor = engine::GameObject::Create("Floor");
        floor->SetLayer(engine::LayerMask::NameToLayer("Ground"));
        // The box is 1 high and centred at -0.5, so its top face lies at y = 0. It reaches 20
        // units from the origin along x and z.
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->SetSize({40, 1, 40});
    }

    // A trigger box around the origin, 6 wide and deep and 8 high. Centred at y = 1 it spans y
    // from -3 to 5 and x and z from -3 to 3, so a hero standing at the origin is well inside.
    TriggerObject* Volume() {
        engine::GameObject* object = engine::GameObject::Create("Volume");
        object->SetLayer(engine::LayerMask::NameToLayer("Trigger"));
        object->transform().SetPosition({0, 1, 0});
        auto* box = object->AddComponent<engine::BoxCollider>();
        box->SetIsTrigger(true);
        box->SetSize({6, 8, 6});
        return object->AddComponent<TriggerObject>();
    }

    // With `withRunner`, the hero has an attack runner of his own, beside the forms.
    veyran::content::Hero Hero(bool withRunner = false) {
        veyran::content::HeroOptions options;
        // This callback is where the fixture gets hold of components that the returned Hero is not
        // asked for. Both pointers belong to the hero built last, and runner stays null unless
        // some hero was built with withRunner.
        options.extra = [this, withRunner](engine::GameObject& object,
                                           std::vector<ActorBehaviour*>& behaviours) {
            behaviours.push_back(
                detector = static_cast<Actor_TriggerObjects*>(veyran::content::AddTriggerDetector(object)));
            if (withRunner) behaviours.push_back(runner = object.AddComponent<Actor_Attack>());
        };
        return veyran::content::BuildHero(options);
    }

    // The behaviours of the actor that no form brought.
    static std::vector<ActorBehaviour*> OwnBehaviours(const veyran::content::Hero& hero) {
        // Works by subtraction: the actor's list minus what the current form lists as its own. The
        // actor's order is kept, so comparing two results also catches a behaviour that was moved,
        // added twice or replaced by a new instance. The hero must have a current form, as it is
        // dereferenced unchecked.
        std::vector<ActorBehaviour*> own;
        const Transformation* form = hero.transformation->currentTransformation();
        for (const auto& entry : hero.actor->actorBehaviours()) {
            ActorBehaviour* behaviour = entry.Get();
            // An entry's reference can be empty, and such entries are left out so that they cannot
            // make two lists differ.
            if (!behaviour) continue;
            const auto& brought = form->behaviours();
            if (std::none_of(brought.begin(), brought.end(),
                             [behaviour](const auto& b) { return b.Get() == behaviour; }))
                own.push_back(behaviour);
        }
        return own;
    }

    // A fixed-length attack whose one step writes into `samples`.
    const engine::Prefab* Swing(const char* name, float length, float comboStartTime) {
        // The builder lambda holds the fixture pointer and copies of the two times, so it can run
        // whenever the prefab is built, as long as the fixture is alive. All swings write into the
        // same samples vector, so a test that wants one attack's times has to clear it first.
        return engine::Assets::Create<engine::Prefab>(
            name, [this, length, comboStartTime](engine::GameObject& root) {
                Attack* attack = root.AddComponent<Attack>();
                // With a fixed time mode the attack's end comes from the length given here, which
                // lets the tests reckon in seconds.
                attack->SetTimeMode(Attack::TimeMode::Fixed);
                attack->SetLength(length);
                attack->SetComboStartTime(comboStartTime);
                root.AddComponent<Beat>()->samples = &samples;
            });
    }

    GlobalReferences* globals = nullptr;
    // Borrowed pointers to the loaded form assets, human form first.
    std::vector<AlienData*> records;
    // Set by Hero() for the hero built last; null before that.
    Actor_TriggerObjects* detector = nullptr;
    Actor_Attack* runner = nullptr;
    // Shared by all attacks made with Swing; cleared by the test, not by the fixture.
    std::vector<float> samples;  // seconds, as the attacks' steps were told them
};

TEST_F(ShippedFormsTest, EveryRecordCarriesBothHeroesTemplatesNamingItsOwnForm) {
    // Fatal on purpose: the loop indexes kFormIDs by the position in records, so a difference in
    // length could read past its end.
    ASSERT_EQ(records.size(), std::size(veyran::content::kFormIDs));
    for (size_t i = 0; i < records.size(); ++i) {
        AlienData* form = records[i];
        ASSERT_NE(form, nullptr) << veyran::content::kFormIDs[i];
        EXPECT_EQ(form->alienID(), veyran::content::kFormIDs[i]);
        for (engine::Prefab* prefab :
             {form->transformationPrefab.Get(), form->transformationPrefabDax.Get()}) {
            ASSERT_NE(prefab, nullptr) << form->alienID();
            // The link back to the record is read from a live copy of the template, which is
            // destroyed again so that the fourteen copies (seven forms, two templates each) do not
            // pile up in the scene.
            engine::GameObject* instance = engine::Instantiate(*prefab);
            const Transformation* root = instance->GetComponent<Transformation>();
            ASSERT_NE(root, nullptr) << prefab->name();
            EXPECT_EQ(root->alienData(), form) << prefab->name();
            engine::Destroy(instance);
        }
    }
    veyran::content::Hero hero = Hero();
    ASSERT_NE(hero.transformation, nullptr);
    std::vector<AlienData*> wheel;
    // The references are unwrapped to plain pointers so that the list can be compared with records
    // in one go, order included.
    for (const auto& form : hero.transformation->aliens()) wheel.push_back(form.Get());
    EXPECT_EQ(wheel, records);
    EXPECT_EQ(hero.transformation->currentAlien(), globals->joryAlien.Get());
}

// Every ordered pair of forms, with the hero inside a volume the whole time and his mover and camera
// rig holding their requests: the switch touches only the form's own behaviours.
TEST_F(ShippedFormsTest, ASwitchInEveryDirectionLeavesThePlayerWhole) {
    TriggerObject* volume = Volume();
    // Both recorders listen before the hero exists, so his first entry into the volume is counted
    // too.
    EventRecorder entries(volume->triggerEvent());
    EventRecorder exits(volume->triggerExitEvent());
    veyran::content::Hero hero = Hero();
    StepFrames(3);
    ASSERT_TRUE(detector->IsInside(volume));
    // The baseline is taken once, after three frames, and holds for all the pairs. A request
    // leaked or lost by any switch therefore shows up in that pair and in the ones after it.
    const size_t cameraRequests = hero.cameraRig->cameraSources().size();
    const size_t movementRequests = hero.mover->movementGroup().movementSources().size();
    // Without at least one camera request the later equality would compare zero with zero and
    // prove nothing.
    ASSERT_GT(cameraRequests, 0u);

    // Seven records give 7 * 6 = 42 ordered pairs, since a form paired with itself is skipped.
    for (AlienData* from : records)
        for (AlienData* to : records) {
            if (from == to) continue;
            hero.transformation->TransformActor(hero.transformation->TemplateFor(from), false);
            StepFrames(1);
            // Read while the hero is in the first form, so that form's behaviours are filtered
            // out. The reading after the switch filters out the second form's instead, which
            // leaves two lists that should be identical.
            const std::vector<ActorBehaviour*> before = OwnBehaviours(hero);
            hero.transformation->TransformActor(hero.transformation->TemplateFor(to), true);
            StepFrames(1);
            const std::string pair = from->alienID() + " -> " + to->alienID();
            ASSERT_EQ(hero.transformation->currentAlien(), to) << pair;
            EXPECT_EQ(OwnBehaviours(hero), before) << pair;
            EXPECT_TRUE(detector->IsInside(volume)) << pair;
            EXPECT_EQ(hero.cameraRig->cameraSources().size(), cameraRequests) << pair;
            EXPECT_EQ(hero.mover->movementGroup().movementSources().size(), movementRequests) << pair;
        }
    // The counts run over the whole loop. A detector that was dropped and rebuilt, or that briefly
    // lost the volume, would add an entry or an exit even if it ended up inside again.
    EXPECT_EQ(entries.count(), 1u);
    EXPECT_EQ(exits.count(), 0u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(ShippedFormsTest, ASwitchMidJumpKeepsTheJumpGoing) {
    veyran::content::Hero hero = Hero();
    StepFrames(10);
    ASSERT_TRUE(hero.controller->grounded());
    for (AlienData* to : records) {
        // Each pass starts in the human form, because the previous one ended with TransformToJory,
        // so switching to it would test nothing.
        if (to == records.front()) continue;
        hero.mover->Jump(8);
        StepFrames(5);
        ASSERT_FALSE(hero.controller->grounded()) << to->alienID();
        // A positive fallSpeed means upward motion, as the check below and the height comparison
        // after the switch rely on.
        const float rising = hero.controller->fallSpeed();
        const float height = hero.position().y;
        ASSERT_GT(rising, 0) << to->alienID();
        hero.transformation->TransformActor(hero.transformation->TemplateFor(to), true);
        // Exact equality is fair here because no frame runs between the two readings, so gravity
        // has had no chance to change the speed.
        EXPECT_EQ(hero.controller->fallSpeed(), rising) << to->alienID();
        StepFrames(1);
        EXPECT_GT(hero.position().y, height) << to->alienID();  // still going up
        hero.transformation->TransformToJory();
        // Long enough to land, which the next pass needs: it jumps straight away and would
        // otherwise start in the air.
        StepSeconds(2);
        EXPECT_TRUE(hero.controller->grounded()) << to->alienID();  // and he comes down
    }
}

// The runner is the hero's own: a switch in the middle of a swing, with a follow-up queued, neither
// stops the swing nor drops the follow-up, and what the mover and camera hold is untouched. Every
// form is left and entered once, in a round back to the human form.
TEST_F(ShippedFormsTest, ASwitchMidAttackLetsTheComboPlayOut) {
    veyran::content::Hero hero = Hero(true);
    StepFrames(10);
    ASSERT_TRUE(hero.controller->grounded());
    const size_t cameraRequests = hero.cameraRig->cameraSources().size();
    const size_t movementRequests = hero.mover->movementGroup().movementSources().size();
    // Each swing lasts 0.5 seconds and lets a queued attack take over from 0.2 seconds on. Five
    // frames in, the follow-up is therefore asked for while the first swing still holds the
    // runner.
    const engine::Prefab* swing = Swing("Swing", 0.5f, 0.2f);
    const engine::Prefab* followUp = Swing("Follow-up", 0.5f, 0.2f);
    EventRecorder starts(runner->attackStartEvent());
    EventRecorder cancels(runner->attackCancelEvent());

    // The records are rotated by one: with indices 0 to 6 the targets are 1, 2, 3, 4, 5, 6, 0. The
    // hero starts in 0, so each switch is a real one.
    std::vector<AlienData*> round(records.begin() + 1, records.end());
    round.push_back(records.front());
    for (AlienData* to : round) {
        const std::string pair = hero.transformation->currentAlien()->alienID() + " -> " + to->alienID();
        // Starts and samples are judged per pass, so both are emptied here. The cancel recorder is
        // left alone and checked once at the end for the whole round.
        starts.clear();
        samples.clear();
        ASSERT_TRUE(runner->TryAttack(swing)) << pair;
        StepFrames(5);
        // Held as a Ref and not as a plain pointer, because it must turn false once the attack
        // object is destroyed; that is tested further down.
        const engine::Ref<Attack> first = runner->currentAttack();
        ASSERT_TRUE(first) << pair;
        ASSERT_TRUE(runner->TryAttack(followUp)) << pair;
        const std::vector<ActorBehaviour*> before = OwnBehaviours(hero);
        // Remembered so that one more frame after the switch can be shown to add a sample.
        const size_t sampled = samples.size();

        hero.transformation->TransformActor(hero.transformation->TemplateFor(to), true);
        StepFrames(1);
        ASSERT_EQ(hero.transformation->currentAlien(), to) << pair;
        EXPECT_EQ(OwnBehaviours(hero), before) << pair;
        EXPECT_EQ(runner->currentAttack(), first.Get()) << pair;
        EXPECT_TRUE(runner->attacking()) << pair;
        EXPECT_EQ(first->parentActor(), hero.actor) << pair;
        EXPECT_GT(samples.size(), sampled) << pair;    // the swing's step is still told its time
        EXPECT_FALSE(hero.mover->TryJump(8)) << pair;  // the mover still sees the runner

        StepSeconds(0.2f);  // past the combo start time
        // One start for the swing and one for the queued follow-up.
        ASSERT_EQ(starts.count(), 2u) << pair;
        EXPECT_NE(runner->currentAttack(), first.Get()) << pair;
        // A finished attack is kept for kFinishedKeepSeconds before it goes. The extra second
        // covers what is left of the 0.5 second follow-up, so both objects have had time to
        // disappear.
        StepSeconds(Attack::kFinishedKeepSeconds + 1);
        EXPECT_FALSE(runner->attacking()) << pair;
        EXPECT_FALSE(first) << pair;  // the finished swing removed itself
        EXPECT_EQ(runner->currentAttack(), nullptr) << pair;
        // Guards the back() call below, which is undefined on an empty vector.
        ASSERT_FALSE(samples.empty());
        EXPECT_GE(samples.back(), 0.5f) << pair;  // the last sample was the finished one
        EXPECT_EQ(hero.cameraRig->cameraSources().size(), cameraRequests) << pair;
        EXPECT_EQ(hero.mover->movementGroup().movementSources().size(), movementRequests) << pair;
        EXPECT_TRUE(hero.mover->TryJump(8)) << pair;  // nothing holds the jump back any more
        // The TryJump above really launched him, so he has to land before the next pass.
        StepSeconds(2);
        ASSERT_TRUE(hero.controller->grounded()) << pair;
    }
    EXPECT_EQ(cancels.count(), 0u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(ShippedFormsTest, TheTransformEventSwitchesTheShippedHero) {
    veyran::content::Hero hero = Hero();
    Corvo::Common::GameEvents::GameEventInfo info;
    info.PutObject("Alien", globals->voltgritAlien.Get());
    // The switch is expected to happen inside Invoke: the form is checked right after it with no
    // frame stepped.
    Corvo::Common::GameEvents::GameEventManager::Invoke(
        engine::Assets::Find<Corvo::Common::GameEvents::GameEventData>("TransformAlien"), info);
    EXPECT_EQ(hero.transformation->currentAlien(), globals->voltgritAlien.Get());
}

// The dodge key dashes an alien form straight ahead; the human form has no dodge.
TEST_F(ShippedFormsTest, EveryAlienFormDodgesWithTheDodgeKeyAndTheHumanFormDoesNot) {
    veyran::content::Hero hero = Hero();
    StepSeconds(0.6f);
    EXPECT_EQ(hero.actor->GetBehaviour<Actor_Dodge>(), nullptr);
    for (AlienData* form : records) {
        if (form == globals->joryAlien.Get()) continue;
        // The dodge is looked up with no frame in between, so a form's behaviours must be on the
        // actor by the time TransformActor returns.
        hero.transformation->TransformActor(hero.transformation->TemplateFor(form), false);
        EXPECT_NE(hero.actor->GetBehaviour<Actor_Dodge>(), nullptr) << form->name();
    }

    hero.transformation->TransformActor(hero.transformation->TemplateFor(globals->brawnoxAlien.Get()), false);
    StepFrames(1);
    // Fetched again after the last switch, because the dodge comes with the form and the earlier
    // forms' instances are not this one.
    Actor_Dodge* dodge = hero.actor->GetBehaviour<Actor_Dodge>();
    ASSERT_NE(dodge, nullptr);
    EventRecorder<> dashes(dodge->dodgeEvent());
    const engine::Vector3 start = hero.position();
    // Taken before the dash, so a turn during it cannot change the direction it is measured
    // against.
    const engine::Vector3 ahead = hero.object->transform().forward();
    engine::Input::SetKey(engine::KeyCode::LeftControl, true);
    // The key is down for two frames, yet one dash is expected: holding it must not trigger a
    // second.
    StepFrames(2);
    engine::Input::SetKey(engine::KeyCode::LeftControl, false);
    StepSeconds(0.5f);
    EXPECT_EQ(dashes.count(), 1u);
    // The dot product keeps the part of the movement along the old facing. Moving 2 units ahead
    // gives 2, while 2 units sideways gives 0 and fails.
    EXPECT_GT(glm::dot(hero.position() - start, ahead), 1.0f);
}

// The shipped fire form carries its stream volume ahead of the hero: a stream lights a crate there.
TEST_F(ShippedFormsTest, TheShippedFireFormsStreamLightsACrateAhead) {
    veyran::content::Hero hero = Hero();
    engine::GameObject* crate = engine::GameObject::Create("Crate");
    crate->SetLayer(engine::LayerMask::NameToLayer("Ground"));
    // Half the height of the 0.5 box, so the crate rests on the floor at y = 0. Its near face is
    // at z = 2.75.
    crate->transform().SetPosition({0, 0.25f, 3});
    crate->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
    auto* flammable = crate->AddComponent<Flammable>();
    hero.transformation->TransformActor(hero.transformation->TemplateFor(globals->cinderjawAlien.Get()),
                                        false);
    StepSeconds(0.6f);
    auto* fire = hero.actor->GetBehaviour<Actor_FireShoot>();
    ASSERT_NE(fire, nullptr);
    // Shooting is started on the behaviour directly, so this test does not depend on any key
    // binding.
    fire->StartShooting();
    StepSeconds(0.4f);
    EXPECT_EQ(flammable->flammableState(), FlammableState::OnFire);
}

}  // namespace
