/*
 * Tests how a player finds an object to use, is prompted for it and uses it, and when he is
 * refused. The fixture lays a floor and builds a lead player with his abilities; a test sets out
 * interactables ahead of him, steps frames so that the search runs and the prompt appears, then
 * calls Press, which feeds the button by hand. Results are read from the interaction, the prompt,
 * the mover's source groups, the events and the log. Time is counted in frames of 0.02 s, and
 * Press itself steps one, so it has to be included in the count.
 */
#include "story/interaction/actor_interaction.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "combat/attacks/actor_dodge.h"
#include "combat/damage/actor_health_and_death.h"
#include "combat/enemies/actor_enemy.h"
#include "content/heroes/hero_builder.h"
#include "engine/core/curve.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/scene/asset_registry.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "forms/abilities/actor_crystal_bridge.h"
#include "forms/abilities/actor_crystal_shield.h"
#include "forms/abilities/actor_fire_shoot.h"
#include "forms/abilities/actor_flame_boost.h"
#include "forms/abilities/actor_heavy_pick_up.h"
#include "forms/abilities/actor_overload.h"
#include "forms/abilities/actor_roar.h"
#include "forms/abilities/actor_smashing.h"
#include "forms/abilities/actor_sniff.h"
#include "forms/abilities/actor_super_speed.h"
#include "forms/ability_objects/flammable.h"
#include "foundation/gameevents/custom_values.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/utility/global_references.h"
#include "player/actor/actor_death_reset.h"
#include "player/actor/actor_player.h"
#include "player/actor/actor_teleport.h"
#include "player/input/actor_input.h"
#include "player/input/input_device_data.h"
#include "player/input/input_system_character.h"
#include "player/movement/actor_movement.h"
#include "player/traversal/actor_free_running.h"
#include "player/traversal/actor_grapple.h"
#include "player/traversal/actor_push_pull.h"
#include "player/traversal/actor_rail_grind.h"
#include "player/traversal/actor_scooter.h"
#include "progression/application_config_data.h"
#include "story/activities/boglings_monster_mash.h"
#include "story/activities/cutscenes.h"
#include "story/activities/minigames.h"
#include "story/conversations/actor_cell_phone.h"
#include "story/conversations/actor_conversation.h"
#include "story/interaction/actor_button_prompt.h"
#include "story/interaction/interactable_custom_value.h"
#include "story/interaction/interactable_player_based.h"
#include "support/event_recorder.h"
#include "support/gameplay_states.h"
#include "support/printers.h"
#include "support/runtime_fixture.h"
#include "ui/menus/game_menu.h"
#include "ui/menus/pause_receiver.h"

namespace {

using Corvo::Common::GameEvents::GameEventData;
using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventManager;
using Corvo::Common::GameEvents::GameEventTrigger;
using ::testing::ElementsAre;
using veyran::testing::PrintTo;

// A player standing on a floor at `feet`, with every sibling the guard reads. His input sets are
// written by the test, not polled.
struct Player {
    veyran::content::Hero hero;
    Actor_Interaction* interaction = nullptr;
    Actor_ButtonPrompt* prompts = nullptr;
    InputSystem_Character* character = nullptr;
    Actor_Input* input = nullptr;
    Actor_HealthAndDeath* health = nullptr;
    Actor_Conversation* conversation = nullptr;
    Actor_Dodge* dodge = nullptr;
    Actor_Teleport* teleport = nullptr;
    Actor_Grapple* grapple = nullptr;
    Actor_FireShoot* fireShoot = nullptr;
    Actor_FlameBoost* flameBoost = nullptr;
    Actor_HeavyPickUp* pickUp = nullptr;
    Actor_Smashing* smashing = nullptr;
    Actor_FreeRunning* freeRunning = nullptr;
    Actor_Overload* overload = nullptr;
    Actor_RailGrind* railGrind = nullptr;
    Actor_DeathReset* deathReset = nullptr;
    Actor_CrystalBridge* bridge = nullptr;
    Actor_CrystalShield* shield = nullptr;
    Actor_PushPull* pushPull = nullptr;
    Actor_Roar* roar = nullptr;
    Actor_Sniff* sniff = nullptr;
    Actor_SuperSpeed* superSpeed = nullptr;
    Actor_CellPhone* phone = nullptr;
    Actor_Scooter* scooter = nullptr;

    Actor* actor() const { return hero.actor; }
    // Null when nothing is prompted, so a test that goes on to use the result must first have a
    // prompt up.
    ButtonPrompt* prompt() const { return prompts->currentButtonPrompt(); }
};

class InteractionTest : public veyran::testing::RuntimeTest {
public:  // the case tables reach the world from outside
    using veyran::testing::RuntimeTest::StepSeconds;
    using veyran::testing::RuntimeTest::world;
    static constexpr float kPointAhead = 0.8f;   // metres in front of the feet
    static constexpr float kPointHeight = 1.0f;  // metres above them
    static constexpr float kRadius = 1.5f;       // metres

    InteractionTest() {
        engine::Assets::Create<ApplicationConfigData>("ApplicationConfig");
        auto* globals = engine::Assets::Create<GlobalReferences>("GlobalReferences");
        globals->keyboardDevice = engine::Assets::Create<Corvo::Common::Input::InputDeviceData>("Keyboard");
        globals->xInputDevice = engine::Assets::Create<Corvo::Common::Input::InputDeviceData>("Gamepad");
        engine::Input::SetPlatform(engine::RuntimePlatform::WindowsDesktop);
        engine::GameObject* floor = engine::GameObject::Create("Floor");
        floor->SetLayer(engine::LayerMask::NameToLayer("Ground"));
        // The box is 1 m thick and centred at -0.5, so its top is at height 0, where the players'
        // feet are placed. It is on the layer the search looks at, and a reach of 1.5 m from a
        // point 1 m up goes below the floor's surface, so the floor itself is within reach
        // although it has no Interactable.
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->SetSize({40, 1, 40});
        lead = MakePlayer("Jory", {0, 0, 0});
    }

    // Builds a hero and returns pointers to his parts by value. The components belong to the game
    // object, so a copy of a Player refers to the same ones. The fixture makes the lead player
    // first, so a player that a test adds comes second.
    Player MakePlayer(const std::string& name, const engine::Vector3& feet) {
        Player p;
        veyran::content::HeroOptions options;
        options.name = name;
        options.position = feet;
        options.player = false;  // his player behaviour and unpolled input come below
        options.camera = false;
        // This runs as part of BuildHero. It captures p and name by reference, so it must have
        // finished before this method returns, and the use of p.fireShoot after the build depends
        // on its having run.
        options.extra = [&](engine::GameObject& object, std::vector<ActorBehaviour*>& behaviours) {
            behaviours.insert(behaviours.begin(), object.AddComponent<Actor_Player>());
            const veyran::content::HeroInput input = veyran::content::AddHeroInput(object, false);
            p.character = input.character;
            p.input = input.input;
            behaviours.push_back(input.input);
            behaviours.push_back(p.prompts = object.AddComponent<Actor_ButtonPrompt>());
            behaviours.push_back(p.health = object.AddComponent<Actor_HealthAndDeath>());
            behaviours.push_back(p.conversation = object.AddComponent<Actor_Conversation>());
            behaviours.push_back(p.dodge = object.AddComponent<Actor_Dodge>());
            behaviours.push_back(p.teleport = object.AddComponent<Actor_Teleport>());
            behaviours.push_back(p.grapple = object.AddComponent<Actor_Grapple>());
            behaviours.push_back(p.fireShoot = object.AddComponent<Actor_FireShoot>());
            behaviours.push_back(p.flameBoost = object.AddComponent<Actor_FlameBoost>());
            behaviours.push_back(p.pickUp = object.AddComponent<Actor_HeavyPickUp>());
            behaviours.push_back(p.smashing = object.AddComponent<Actor_Smashing>());
            behaviours.push_back(p.freeRunning = object.AddComponent<Actor_FreeRunning>());
            behaviours.push_back(p.overload = object.AddComponent<Actor_Overload>());
            behaviours.push_back(p.railGrind = object.AddComponent<Actor_RailGrind>());
            behaviours.push_back(p.deathReset = object.AddComponent<Actor_DeathReset>());
            behaviours.push_back(p.bridge = object.AddComponent<Actor_CrystalBridge>());
            behaviours.push_back(p.shield = object.AddComponent<Actor_CrystalShield>());
            behaviours.push_back(p.pushPull = object.AddComponent<Actor_PushPull>());
            behaviours.push_back(p.roar = object.AddComponent<Actor_Roar>());
            behaviours.push_back(p.sniff = object.AddComponent<Actor_Sniff>());
            behaviours.push_back(p.superSpeed = object.AddComponent<Actor_SuperSpeed>());
            behaviours.push_back(p.phone = object.AddComponent<Actor_CellPhone>());
            behaviours.push_back(p.scooter = object.AddComponent<Actor_Scooter>());
            engine::GameObject* point = engine::GameObject::Create(name + " Interaction Point");
            point->transform().SetParent(&object.transform(), false);
            point->transform().SetLocalPosition({0, kPointHeight, kPointAhead});
            // The point's x scale carries the reach. With 1.5 here, objects placed 1 m and 1.2 m
            // ahead are found, and one placed 2 m ahead is not.
            point->transform().SetLocalScale({kRadius, 1, 1});
            behaviours.push_back(p.interaction = object.AddComponent<Actor_Interaction>());
            p.interaction->SetInteractionPoint(&point->transform());
        };
        p.hero = veyran::content::BuildHero(options);
        // Every ability is on him from the start; the fire form's half second after loading passes
        // here, so that only the guard cases that shoot fire meet it.
        veyran::testing::FinishFireShot(*p.fireShoot);
        return p;
    }

    // An interactable `distance` metres straight ahead of the lead player's interaction point, its
    // collider on the ground layer the search looks at.
    template <class T = Interactable>
    T* MakeInteractable(const std::string& name, float distance, float sideways = 0) {
        // The distance is counted from the interaction point, not from his feet. With 0.5 ahead
        // and 0.5 sideways the object is at (0.5, 1, 1.3), about 0.71 m from the point and well
        // inside the 1.5 m reach. The box is 0.2 m wide, so its near face is 0.1 m closer than its
        // centre.
        engine::GameObject* object = engine::GameObject::Create(name);
        object->SetLayer(engine::LayerMask::NameToLayer("Ground"));
        object->transform().SetPosition({sideways, kPointHeight, kPointAhead + distance});
        object->AddComponent<engine::BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
        T* interactable = object->AddComponent<T>();
        interactable->SetUIOffset({0, 0.5f, 0});
        return interactable;
    }

    // The button goes down for one frame's update (its edge), then up.
    void Press(Player& p) {
        // Writing the button directly works because this player's input is not polled. The release
        // comes after the step and has no step of its own, so a Press straight after another still
        // makes a new edge, and the call costs exactly one frame.
        p.character->interact.UpdateButton(true);
        StepFrames(1);
        p.character->interact.UpdateButton(false);
    }

    void Settle(float seconds) { StepSeconds(seconds); }
    void StartMinigame() {
        Minigames::StartMinigame(engine::GameObject::Create("Game")->AddComponent<Minigame>());
    }

    Player lead;                         // at the origin, facing +z
    // Kept in the fixture because a case's on and off calls are separate, and the second has to
    // find the object the first one made.
    engine::GameObject* menu = nullptr;  // the pause menu, while a case opens it
};

// ---- the search ------------------------------------------------------------------------------------

TEST_F(InteractionTest, HoversTheNearestUsableOneAndPromptsOverIt) {
    Interactable* near = MakeInteractable("Near", 1.0f);
    Interactable* far = MakeInteractable("Far", 1.2f);
    // Near keeps the default, which refuses during a minigame, while far accepts. Far is 0.2 m
    // further off, so it is hovered only when near drops out.
    far->SetCanInteractInMinigames(true);
    StepFrames(5);  // he lands on the floor
    EXPECT_EQ(lead.interaction->hoverInteractable(), near);
    ButtonPrompt* prompt = lead.prompt();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt, lead.interaction->interactButtonPrompt());
    EXPECT_EQ(prompt->tag(), "Interaction");
    EXPECT_EQ(prompt->buttonID(), "Character.Interact");
    EXPECT_EQ(prompt->priorityLevel(), ButtonPromptPriorityLevel::Interaction);
    EXPECT_FALSE(prompt->spammer());
    EXPECT_FALSE(prompt->stickToScreenEdge());
    EXPECT_EQ(prompt->position(), near->UIPosition());

    StartMinigame();  // the near one now refuses
    StepFrames(1);
    EXPECT_EQ(lead.interaction->hoverInteractable(), far);
    EXPECT_EQ(lead.prompt(), prompt);  // the same prompt, moved over the other object
    EXPECT_EQ(prompt->position(), far->UIPosition());

    Minigames::CancelCurrentMinigame();
    StepFrames(1);
    EXPECT_EQ(lead.interaction->hoverInteractable(), near);
}

TEST_F(InteractionTest, NothingUsableInRangeMeansNoHoverAndNoPrompt) {
    // Refuses the second player until told otherwise. From Dax's point at (0.7, 1, 0.8) it is
    // about 0.86 m away, inside the 1.5 m reach, so his empty hover comes from the refusal and not
    // from the distance. The other object is 2 m from Jory's point and about 2.1 m from Dax's, out
    // of reach of both.
    auto* leadOnly = MakeInteractable<Interactable_CustomValue>("Lead only", 0.5f);
    MakeInteractable("Out of range", kRadius + 0.5f);
    Player second = MakePlayer("Dax", {0.7f, 0, 0});  // beside him, the lead-only one in reach
    StepFrames(5);
    EXPECT_EQ(lead.interaction->hoverInteractable(), leadOnly);
    EXPECT_EQ(second.interaction->hoverInteractable(), nullptr);
    EXPECT_EQ(second.prompt(), nullptr);

    leadOnly->SetAllowSecondPlayer(true);
    StepFrames(1);
    EXPECT_EQ(second.interaction->hoverInteractable(), leadOnly);
    EXPECT_NE(second.prompt(), nullptr);
    EXPECT_NE(second.prompt(), lead.prompt());  // each player's own prompt
}

TEST_F(InteractionTest, AMissingInteractionPointIsReportedOnce) {
    lead.interaction->SetInteractionPoint(nullptr);
    // Well within reach, so the empty hover below is down to the missing point. The behaviour then
    // runs for five frames, and a count of 1 shows that the error is not repeated in each of them.
    MakeInteractable("Near", 0.5f);
    StepFrames(5);
    EXPECT_EQ(lead.interaction->hoverInteractable(), nullptr);
    EXPECT_EQ(
        log.Count(engine::LogLevel::Error, "Actor_Interaction on \"Jory\": it has no interaction point"), 1);
}

// ---- the interaction -------------------------------------------------------------------------------

TEST_F(InteractionTest, APressRunsHalfASecondThatHoldsTheCharacterAndUsesTheObjectOnce) {
    auto* lever = MakeInteractable<Interactable_CustomValue>("Lever", 0.5f, 0.5f);
    // The assignment adds one at each use, so the value serves as a count: 1 after the first
    // press, still 1 after the refused one, 2 after the last.
    lever->SetCustomValueAssignment("Lever.Pulled++");
    veyran::testing::EventRecorder interactions(lead.interaction->interactEvent());
    veyran::testing::EventRecorder used(lever->interactEvent());
    Actor_Movement* mover = lead.hero.mover;
    StepFrames(5);
    // Taken after he has landed and before the press. He may have sources of his own, so the later
    // checks compare with these sizes and not with zero.
    const size_t ownMovements = mover->movementGroup().movementSources().size();
    const size_t ownTurns = mover->yawRotationGroup().rotationSources().size();

    Press(lead);  // the frame of the press counts as the first of the half second
    EXPECT_TRUE(lead.interaction->interacting());
    EXPECT_EQ(interactions.count(), 1);
    EXPECT_EQ(interactions.last(), lever);
    EXPECT_EQ(used.last(), lead.actor());
    EXPECT_EQ(CustomValues::GetCustomValue("Lever.Pulled"), 1);
    ASSERT_EQ(mover->movementGroup().movementSources().size(), ownMovements + 1);
    // The interaction's source is expected at the front, ahead of whatever he had already. It
    // overrides with zero movement, which together with the frozen gravity keeps him where he is.
    const MovementSource* hold = mover->movementGroup().movementSources().front();
    EXPECT_EQ(hold->priorityLevel(), MovementPriorityLevel::Interaction);
    EXPECT_EQ(hold->motionType(), MovementSource::MotionType::Override);
    EXPECT_EQ(hold->movement(), engine::Vector3(0, 0, 0));
    ASSERT_EQ(mover->gravityFreezeGroup().gravityFreezes().size(), 1u);
    const RotationSource* turn = mover->yawRotationGroup().rotationSources().front();
    EXPECT_EQ(turn->priorityLevel(), RotationPriorityLevel::Interaction);
    // The yaw is measured from +z towards +x, hence atan2 with x first. The lever is at x 0.5 and
    // z 1.3 and he is at the origin, so the expected turn is about 21 degrees.
    const engine::Vector3 toLever = lever->transform().position() - lead.hero.position();
    EXPECT_NEAR(turn->rotation(), std::atan2(toLever.x, toLever.z) * engine::math::kRad2Deg, 1e-4);
    // Renewed in every frame of it; the press frame's own late call has counted one off already.
    EXPECT_EQ(lead.input->characterInputDisabledFrames(), Actor_Interaction::kInputBlockFrames - 1);

    // Letting go early changes nothing, and a second press is refused while it runs.
    StepFrames(10);
    // This press steps a frame too. Counted from the first press that makes 1 + 10 + 1 + 13 = 25
    // frames; the interaction is still running in the 25th and over in the 26th.
    Press(lead);
    EXPECT_EQ(lead.prompt(), nullptr);
    StepFrames(13);
    EXPECT_TRUE(lead.interaction->interacting());  // 25 frames of 0.02 s, the press frame the first
    StepFrames(1);
    EXPECT_FALSE(lead.interaction->interacting());
    EXPECT_EQ(interactions.count(), 1);
    EXPECT_EQ(CustomValues::GetCustomValue("Lever.Pulled"), 1);
    // The interaction takes off the mover just what it put on: the sizes are back to the earlier
    // ones, so none of his own sources went with it.
    EXPECT_EQ(mover->movementGroup().movementSources().size(), ownMovements);
    EXPECT_TRUE(mover->gravityFreezeGroup().gravityFreezes().empty());
    EXPECT_EQ(mover->yawRotationGroup().rotationSources().size(), ownTurns);

    StepFrames(1);  // the prompt is back; the input stays blocked for the rest of its window
    EXPECT_NE(lead.prompt(), nullptr);
    Press(lead);
    EXPECT_FALSE(lead.interaction->interacting());
    // The block was renewed in each frame of the interaction, so its window counts from the last
    // of them. Stepping the full length from here is sure to pass it.
    StepFrames(Actor_Interaction::kInputBlockFrames);  // then a second use works as the first did
    Press(lead);
    EXPECT_TRUE(lead.interaction->interacting());
    EXPECT_EQ(interactions.count(), 2);
    EXPECT_EQ(CustomValues::GetCustomValue("Lever.Pulled"), 2);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(InteractionTest, ThePressIsFedBackThroughThePromptAndTheCharacterTurnsOnlyWhenAsked) {
    // One metre to the left and 0.5 m ahead of the point is about 1.12 m away: still in reach, and
    // far enough to the side for a clearly negative turn of about -38 degrees.
    Interactable* sign = MakeInteractable("Sign", 0.5f, -1);
    sign->SetAlignOnInteract(false);
    std::vector<float> aligned;
    // Two separate things can turn him: the rotation source, which the interaction adds either
    // way, and this event, which is raised only when the object asks for alignment.
    lead.hero.mover->alignYawInputEvent().AddListener([&](const float& yaw) { aligned.push_back(yaw); });
    StepFrames(5);
    int presses = 0;
    lead.prompt()->buttonPressedEvent().AddListener([&presses] { ++presses; });
    Press(lead);
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(aligned.empty());
    EXPECT_LT(lead.hero.mover->yawRotationGroup().rotationSources().front()->rotation(), 0);  // still turns

    // Long enough for the half second and for the input block after it, so that the second press
    // is accepted.
    StepSeconds(1);
    sign->SetAlignOnInteract(true);
    Press(lead);
    ASSERT_EQ(aligned.size(), 1u);
    EXPECT_LT(aligned.front(), 0);
}

TEST_F(InteractionTest, AnObjectThatRemovesItselfOnUseStillGivesAWholeInteraction) {
    Interactable* pickUp = MakeInteractable("Coin", 0.5f, 0.5f);
    // The destruction happens inside the use itself, so the object is already gone when control
    // returns to the interaction. Whatever it needs from the object, such as the direction to
    // turn, has to be taken before the event is raised. For the same reason the test does not
    // touch pickUp after the press.
    pickUp->interactEvent().AddListener(
        [pickUp](Actor* const&) { engine::DestroyImmediate(&pickUp->gameObject()); });
    StepFrames(5);
    const size_t ownMovements = lead.hero.mover->movementGroup().movementSources().size();
    Press(lead);
    EXPECT_TRUE(lead.interaction->interacting());
    EXPECT_EQ(lead.hero.mover->movementGroup().movementSources().size(), ownMovements + 1);
    EXPECT_GT(lead.hero.mover->yawRotationGroup().rotationSources().front()->rotation(),
              0);  // where it stood
    // Another 25 frames on top of the press frame, which was the first of the interaction's 25, so
    // this goes one frame past its end.
    StepSeconds(0.5f);
    EXPECT_FALSE(lead.interaction->interacting());
    EXPECT_EQ(lead.interaction->hoverInteractable(), nullptr);
    EXPECT_EQ(lead.hero.mover->movementGroup().movementSources().size(), ownMovements);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(InteractionTest, TheInteractionEndsWithTheBehaviour) {
    MakeInteractable("Lever", 0.5f);
    StepFrames(5);
    const size_t ownMovements = lead.hero.mover->movementGroup().movementSources().size();
    Press(lead);
    // No frame is stepped after this. The removal itself has to end the interaction, hide the
    // prompt and take the hold off the mover.
    lead.actor()->RemoveBehaviour(lead.interaction);
    EXPECT_FALSE(lead.interaction->interacting());
    EXPECT_EQ(lead.prompt(), nullptr);
    EXPECT_EQ(lead.hero.mover->movementGroup().movementSources().size(), ownMovements);
    EXPECT_TRUE(lead.hero.mover->gravityFreezeGroup().gravityFreezes().empty());
}

// ---- the guard -------------------------------------------------------------------------------------

struct GuardCase {
    std::string name;
    // Called with true to raise the state and with false to end it. The false call must really end
    // it, stepping time if needed, because the test expects the prompt back one frame later and
    // then a press that works.
    std::function<void(InteractionTest&, Player&, bool on)> set;
};

// The guard's set of states is checked state by state with every other gate's; these cases show
// that the guard asks it, with states their owners really raise, and its own rule (airborne).
class InteractionGuardTest : public InteractionTest, public ::testing::WithParamInterface<GuardCase> {};

// The lever stays hovered throughout, so the missing prompt and the refused press come from the
// guard and not from the search. The refusing half takes two frames, one stepped and one in Press,
// or 0.04 s, so the state a case raises has to last at least that long by itself.
TEST_P(InteractionGuardTest, RefusesAndHidesThePromptWhileItHolds) {
    Interactable* lever = MakeInteractable("Lever", 0.5f);
    veyran::testing::EventRecorder used(lever->interactEvent());
    StepFrames(5);
    GetParam().set(*this, lead, true);
    StepFrames(1);
    EXPECT_EQ(lead.interaction->hoverInteractable(), lever);  // found, but not usable now
    EXPECT_EQ(lead.prompt(), nullptr);
    Press(lead);
    EXPECT_FALSE(lead.interaction->interacting());
    EXPECT_EQ(used.count(), 0);

    // The same press on the same object now works, which shows that it was the state that refused.
    GetParam().set(*this, lead, false);
    StepFrames(1);
    EXPECT_NE(lead.prompt(), nullptr);
    Press(lead);
    EXPECT_EQ(used.count(), 1);
}

// The last argument names the generated tests. GoogleTest needs such names to be unique and made
// of letters, digits and underscores, which is why the case names have no spaces.
INSTANTIATE_TEST_SUITE_P(
    States, InteractionGuardTest,
    ::testing::Values(
        // The stagger window of a hit; a stagger time of 0 ends it at the next update.
        GuardCase{"Staggering",
                  [](InteractionTest&, Player& p, bool on) {
                      if (on) {
                          DamageInfo hit;
                          hit.amount = 1;
                          p.health->DamageReceived(hit);
                      } else {
                          p.health->SetStaggerTime(0);
                      }
                  }},
        // A real dash, in place: the dodge itself says whether it dashes, frame by frame.
        GuardCase{"Dodging",
                  [](InteractionTest& test, Player& p, bool on) {
                      if (on) {
                          // The dash is set up to last 0.2 s. The refusing half of the test uses
                          // 0.04 s of that, and the 0.25 s stepped in the other branch goes past
                          // its end.
                          p.dodge->SetDodge(0.2f, 0, engine::AnimationCurve::Constant(0, 1, 1), 0, 0);
                          p.dodge->Dodge();
                      } else {
                          test.StepSeconds(0.25f);
                      }
                  }},
        // A real stream that has just ended: the guard waits out the half second after it.
        GuardCase{"JustAfterAFireShot",
                  [](InteractionTest&, Player& p, bool on) {
                      if (on) {
                          // Started and stopped at once, so that the state under test is the wait
                          // after the stream and not the stream itself. FinishFireShot then gets
                          // through that wait, as it does in MakePlayer.
                          veyran::testing::StartFireShot(*p.fireShoot);
                          p.fireShoot->StopShooting();
                      } else {
                          veyran::testing::FinishFireShot(*p.fireShoot);
                      }
                  }},
        GuardCase{"OnTheScooter",
                  [](InteractionTest&, Player& p, bool on) {
                      if (on)
                          p.scooter->EnableScooter();
                      else
                          p.scooter->DisableScooter();
                  }},
        GuardCase{"InACutscene", [](InteractionTest&, Player&, bool on) { Cutscenes::SetInCutscene(on); }},
        GuardCase{"Airborne",
                  [](InteractionTest& t, Player& p, bool on) {
                      if (on) {
                          // He must not be carried out of reach in the first frame of the jump,
                          // since the test still expects the lever to be hovered then.
                          p.hero.mover->Jump(8);
                      } else {
                          t.Settle(1.5f);  // back on the floor
                      }
                  }},
        GuardCase{"Paused", [](InteractionTest&, Player&,
                               bool on) { on ? PauseReceiver::Pause() : PauseReceiver::Unpause(); }},
        GuardCase{"PauseMenuOpen",
                  [](InteractionTest& t, Player&, bool on) {
                      // The object is remembered in the fixture so that the off call can destroy
                      // it. That is done immediately, so the menu is gone before the next frame
                      // runs.
                      if (on)
                          (t.menu = engine::GameObject::Create("GameMenu"))->AddComponent<GameMenu>();
                      else
                          engine::DestroyImmediate(t.menu);
                  }}),
    veyran::testing::CaseName());

// ---- the cooking game ------------------------------------------------------------------------------

// A carried object refuses interaction, except while the cooking game runs: its bucket is what the
// ingredient stations are used with.
TEST_F(InteractionTest, ACarriedObjectRefusesOnlyOutsideTheCookingGame) {
    Interactable* station = MakeInteractable("Station", 0.5f);
    veyran::testing::EventRecorder used(station->interactEvent());
    StepFrames(5);
    // The carried object's collider is off, as the game keeps its bucket's, so that the carrier
    // does not climb onto what is in his hands.
    veyran::testing::StartLift(*lead.pickUp)->GetComponent<engine::BoxCollider>()->SetEnabled(false);
    // Gives the lift time to finish. The two assertions after it make sure that he is holding the
    // object and that the station is still found, so the refused press points to what he carries.
    StepSeconds(0.5f);
    ASSERT_TRUE(lead.pickUp->holding());
    ASSERT_NE(lead.interaction->hoverInteractable(), nullptr);
    Press(lead);
    EXPECT_EQ(used.count(), 0) << "no cooking game";

    // The game is given empty prefabs, a shared event and bare objects, because only the fact that
    // it is running matters to this test. That is asserted before the press, after one frame in
    // which it can start.
    auto* game = engine::GameObject::Create("Cooking")->AddComponent<BoglingsMonsterMash>();
    auto* empty = engine::Assets::Create<engine::Prefab>("Empty", [](engine::GameObject&) {});
    auto* event = engine::Assets::Create<Corvo::Common::GameEvents::GameEventData>("Cooking event");
    game->SetBucketPrefab(empty);
    game->SetBucketSpawn(&engine::GameObject::Create("Spawn")->transform());
    game->SetMixEvent(event);
    game->SetPourEvent(event);
    game->SetContinueEvent(event);
    game->SetFlammableObject(engine::GameObject::Create("Fire")->AddComponent<Flammable>());
    game->SetMixInteractables({engine::GameObject::Create("Mix")});
    game->SetPourInteractable(engine::GameObject::Create("Pour"));
    game->SetBoglingDialogue(empty);
    game->SetBoglingReactions(empty);
    game->SetSpawnables({empty});
    StepFrames(1);
    ASSERT_TRUE(BoglingsMonsterMash::monsterMashActive());
    Press(lead);
    EXPECT_EQ(used.count(), 1);

    engine::Destroy(&game->gameObject());
    // The accepted press began another interaction of half a second. These 0.6 s run past it, so
    // that the next press is not refused merely because he is still busy.
    StepSeconds(0.6f);
    Press(lead);
    EXPECT_EQ(used.count(), 1) << "the game is over";
}

// ---- two players -----------------------------------------------------------------------------------

TEST_F(InteractionTest, BothPlayersUseOneObjectEachAsHimself) {
    auto* bucket = MakeInteractable<Interactable_PlayerBased>("Bucket", 0.5f);
    GameEventTrigger trigger(engine::Assets::Create<GameEventData>("BucketUsed"));
    std::vector<int> indices;
    GameEventManager::AddListener(trigger.gameEventData.Get(), [&indices](const GameEventInfo& payload) {
        indices.push_back(payload.GetInt("playerIndex"));
    });
    bucket->SetGameEventsToTrigger({trigger});
    // Dax's interaction point is 0.8 m to the side of Jory's and about 0.94 m from the bucket, so
    // both players have it in reach.
    Player second = MakePlayer("Dax", {0.8f, 0, 0});
    StepFrames(5);

    Press(lead);
    Press(second);  // while the lead player's interaction runs: each player has his own
    EXPECT_TRUE(lead.interaction->interacting());
    EXPECT_TRUE(second.interaction->interacting());
    StepSeconds(1);
    // The order is turned round after both interactions have ended. Presses by lead, second,
    // second and lead give 0, 1, 1, 0; an index that followed the order of use instead of the
    // player would give 0, 1, 0, 1.
    Press(second);
    Press(lead);
    EXPECT_THAT(indices, ElementsAre(0, 1, 1, 0));
}

}  // namespace
