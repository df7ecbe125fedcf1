/*
 * Kills whole players and checks how they come back: downed and raised by a partner, by the
 * absence of enemies or by a retry button, or, once everybody is dead, moved together to a safe
 * position behind a fade. The fixture sets up shared references and floors, Make builds a player
 * with his HUD, and the tests step frames and read the reset behaviour. A kill takes two frames to
 * settle, since the death manager counts before the reset behaviour decides. The group reset
 * follows after Death::kResetDelay and runs for about a second, which the fade counters make
 * visible.
 */
#include "player/actor/actor_death_reset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "combat/damage/actor_health_and_death_character.h"
#include "combat/damage/death.h"
#include "combat/enemies/actor_enemy.h"
#include "content/heroes/hero_builder.h"
#include "engine/core/math.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "engine/scene/world.h"
#include "engine/ui/image.h"
#include "engine/ui/rich_text_label.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_info.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/localisation/lingva_data.h"
#include "foundation/utility/global_references.h"
#include "foundation/utility/position_data.h"
#include "player/actor/actor_player.h"
#include "player/actor/actor_safe_ground_detection.h"
#include "player/actor/actor_teleport.h"
#include "player/actor/interactable_revive.h"
#include "player/actor/trigger_object_set_last_safe_position.h"
#include "player/input/actor_input.h"
#include "player/input/input_device_data.h"
#include "player/input/input_system_character.h"
#include "player/movement/actor_movement.h"
#include "player/movement/character_world.h"
#include "player/movement/rotation_source.h"
#include "player/multiplayer/multiplayer.h"
#include "support/allocation_counter.h"
#include "support/printers.h"
#include "ui/hud/hud.h"
#include "ui/hud/hud_extra_controls.h"

namespace death_reset_test {
namespace {

using Corvo::Common::GameEvents::GameEventData;
using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventManager;
using Corvo::Common::GameEvents::GameEventTrigger;
using engine::Vector3;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 0.05f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// One player as the game builds him: body and mover, player, input written by the test, character
// health, safe ground, teleport, death reset with its revive interactable, and his HUD with the
// row of extra controls.
struct Player {
    movement_test::Character hero;
    Actor_HealthAndDeath_Character* health = nullptr;
    Actor_Teleport* teleport = nullptr;
    Actor_SafeGroundDetection* ground = nullptr;
    Actor_DeathReset* reset = nullptr;
    InputSystem_Character* character = nullptr;
    engine::GameObject* revive = nullptr;
    Interactable_Revive* interactable = nullptr;
    HUD_ExtraControls* controls = nullptr;
    // On the heap because the mover and a listener hold its address, which has to stay the same
    // when Make returns the Player by value.
    std::unique_ptr<RotationSource> facing;  // the yaw the movement control would ask for

    Vector3 position() const { return hero.position(); }
    float yaw() const { return engine::math::YawOf(hero.object->transform().forward()); }
    void Kill() const { health->Die(DamageInfo{}); }
    float healthFraction() const { return health->currentHealth() / health->maxHealth(); }
};

class DeathResetTest : public movement_test::CharacterWorld {
protected:
    DeathResetTest() {
        globals = engine::Assets::Create<GlobalReferences>("GlobalReferences");
        globals->teleportPlayerToObjectEvent =
            engine::Assets::Create<GameEventData>("TeleportPlayerToObject");
        globals->teleportPlayerToPositionEvent =
            engine::Assets::Create<GameEventData>("TeleportPlayerToPosition");
        GameEventData* toBlack = engine::Assets::Create<GameEventData>("FadeToBlack");
        GameEventData* fromBlack = engine::Assets::Create<GameEventData>("FadeFromBlack");
        globals->fadeToBlackFastTrigger = GameEventTrigger(toBlack);
        globals->fadeFromBlackFastTrigger = GameEventTrigger(fromBlack);
        // The handlers write to counters of this fixture, so the counters must outlive the runtime
        // in which the events are raised; the destructor sees to that by dropping the runtime
        // first.
        GameEventManager::AddListener(
            toBlack, GameEventManager::Handler([this](const GameEventInfo&) { ++fadesToBlack; }));
        GameEventManager::AddListener(
            fromBlack, GameEventManager::Handler([this](const GameEventInfo&) { ++fadesFromBlack; }));
        // No test builds a player at this spot, so a last safe position of (2, 0, 3) means that it
        // has not followed him yet.
        globals->gameStartPosition = engine::Assets::Create<PositionData>("Start", Vector3(2, 0, 3), 0);
        gamepad = engine::Assets::Create<Corvo::Common::Input::InputDeviceData>("Gamepad");
        gamepad->AddDeviceButtonIcon({"Character.Interact", interactIcon, "A"});
        retry = engine::Assets::Create<Corvo::Lingva::LingvaData>(
            "Retry",
            std::vector<Corvo::Lingva::LingvaLine>{{Corvo::Lingva::LingvaLanguage::English, "Retry"}});
        Floor(0);
        // Its top is at -0.5 + 0.5 = 0 and it spans x from 70 to 90, which gives a far partner at
        // x = 80 ground to stand on.
        Box("Far Floor", {80, -0.5f, 0}, {20, 1, 20});
        Death::Initialize();
    }
    // A reset still running when the world goes clears the screen: the counters must still be here.
    ~DeathResetTest() override { runtime.reset(); }

    // Builds the hero with the builder's player and camera options off and adds the player parts
    // by hand, which gives the test a pointer to each. The HUD and the facing source need the
    // finished actor and mover, so they come after BuildHero.
    Player Make(const std::string& name, const Vector3& feet) {
        Player p;
        veyran::content::HeroOptions options;
        options.name = name;
        options.position = feet;
        options.player = false;
        options.camera = false;
        // Captures locals by reference, which holds because it runs while BuildHero does. A
        // behaviour has to go into the list as well as onto the object: the list is what the actor
        // gets.
        options.extra = [&](engine::GameObject& o, std::vector<ActorBehaviour*>& list) {
            list.push_back(o.AddComponent<Actor_Player>());
            const veyran::content::HeroInput input = veyran::content::AddHeroInput(o, false);
            p.character = input.character;
            p.character->SetInputDeviceData(gamepad);
            list.push_back(input.input);
            p.health = o.AddComponent<Actor_HealthAndDeath_Character>();
            list.push_back(p.health);
            p.ground = o.AddComponent<Actor_SafeGroundDetection>();
            list.push_back(p.ground);
            p.teleport = o.AddComponent<Actor_Teleport>();
            engine::GameObject* beacon = engine::GameObject::Create(name + " Beacon");
            beacon->transform().SetParent(&o.transform(), false);
            p.teleport->SetTeleportBeacon(beacon);
            list.push_back(p.teleport);
            p.reset = o.AddComponent<Actor_DeathReset>();
            p.reset->SetRetryLingva(retry);
            p.revive = engine::GameObject::Create(name + " Revive");
            p.revive->transform().SetParent(&o.transform(), false);
            p.interactable = p.revive->AddComponent<Interactable_Revive>();
            // The two refer to each other: using the interactable revives through the reset, and
            // the reset switches the revive object on and off.
            p.interactable->SetDeathReset(p.reset);
            p.reset->SetReviveInteractable(p.revive);
            list.push_back(p.reset);
        };
        p.hero = veyran::content::BuildHero(options);
        p.controls = MakeHud(p.hero.actor);
        p.facing = std::make_unique<RotationSource>(0, RotationPriorityLevel::UserInput, "User Input", 0);
        p.hero.mover->yawRotationGroup().AddRotationSource(p.facing.get());
        // The listener captures the source and not p, a local that is returned by value. When the
        // game turns the player, the source takes over the new yaw; otherwise it would go on
        // asking for the old one.
        RotationSource* facing = p.facing.get();
        p.hero.mover->alignYawInputEvent().AddListener(Corvo::Common::Utility::FloatEvent::Listener(
            p.hero.actor, [facing](float yaw) { facing->SetRotation(yaw); }));
        return p;
    }

    // The extra controls sit under the HUD's root, and the whole tree stands before the HUD is
    // given its actor. The template carries an image and a label, the two parts in which a test
    // later finds the button icon and the text.
    static HUD_ExtraControls* MakeHud(Actor* actor) {
        engine::GameObject* root = engine::GameObject::Create("HUD");
        engine::GameObject* element = engine::GameObject::Create("Extra Controls");
        element->transform().SetParent(&root->transform(), false);
        engine::GameObject* row = engine::GameObject::Create("Row");
        row->transform().SetParent(&element->transform(), false);
        auto* controls = element->AddComponent<HUD_ExtraControls>();
        controls->SetRow(row);
        controls->SetControlTemplate(
            engine::Assets::Create<engine::Prefab>("Control", [](engine::GameObject& c) {
                c.AddComponent<engine::Image>();
                c.AddComponent<engine::RichTextLabel>();
            }));
        root->AddComponent<HUD>()->SetCurrentActor(actor);
        return controls;
    }

    // With friendly fire off, an enemy somewhere in the world is what keeps a downed player down:
    // with none, he gets up in the next frame. Tests that need him to stay down therefore create
    // one, even if it takes no part.
    Actor_Enemy* MakeEnemy() {
        engine::CreationBatch batch(world());
        engine::GameObject* object = engine::GameObject::Create("Enemy");
        object->transform().SetPosition({500, 0, 0});  // out of reach: it aggroes only when told to
        auto* actor = object->AddComponent<Actor>();
        auto* enemy = object->AddComponent<Actor_Enemy>();
        actor->SetActorBehaviours({enemy});
        return enemy;
    }

    static void Press(InputSystem_Character* character) { character->interact.UpdateButton(true); }
    static void Release(InputSystem_Character* character) { character->interact.UpdateButton(false); }

    // Kills `p` and steps until the die routine has decided: downed, or all dead.
    void KillAndSettle(const Player& p) {
        p.Kill();
        StepFrames(2);
    }

    GlobalReferences* globals = nullptr;
    Corvo::Common::Input::InputDeviceData* gamepad = nullptr;
    engine::Sprite* interactIcon = engine::Assets::Create<engine::Sprite>("Icon.Interact");
    Corvo::Lingva::LingvaData* retry = nullptr;
    int fadesToBlack = 0;
    int fadesFromBlack = 0;
};

// ---- The last safe position ----------------------------------------------------------------------

TEST_F(DeathResetTest, LastSafePositionStartsAtTheGameStartAndFollowsAfterASecondOnSafeGround) {
    Player p = Make("Jory", {5, 0, 5});
    StepFrames(1);
    ExpectNear(p.reset->lastSafePosition(), {2, 0, 3});
    // With the first frame that is 0.82 s on the ground, short of the second it takes; the next
    // 0.4 s bring it to 1.22.
    StepSeconds(0.8f);
    ExpectNear(p.reset->lastSafePosition(), {2, 0, 3});  // on safe ground, but not long enough
    StepSeconds(0.4f);
    ExpectNear(p.reset->lastSafePosition(), p.position());
}

TEST_F(DeathResetTest, AggroHoldsTheSafePositionUntilASecondAfterItEnds) {
    Player p = Make("Jory", {5, 0, 5});
    Actor_Enemy* enemy = MakeEnemy();
    StepFrames(1);
    enemy->GainAggro(p.hero.actor);
    // Two seconds on safe ground would move the position if no enemy were after him.
    StepSeconds(2);
    ExpectNear(p.reset->lastSafePosition(), {2, 0, 3});

    enemy->LoseAggro();
    // The second counts from the end of the aggro: 0.9 s is too short, 1.1 s is enough.
    StepSeconds(0.9f);
    ExpectNear(p.reset->lastSafePosition(), {2, 0, 3});
    StepSeconds(0.2f);
    ExpectNear(p.reset->lastSafePosition(), p.position());
}

TEST_F(DeathResetTest, RespawnVolumeSetsThePointInTheAirUntilSafeGroundTakesOver) {
    Player p = Make("Jory", {5, 3, 5});  // falling
    engine::GameObject* point = engine::GameObject::Create("Respawn Point");
    point->transform().SetPosition({-4, 0, 7});
    auto* volume =
        engine::GameObject::Create("Respawn Volume")->AddComponent<TriggerObject_SetLastSafePosition>();
    volume->SetSafeRespawnPos(point);
    StepSeconds(1.2f);  // the safety timer has run while he fell
    StepFrames(1);
    ASSERT_TRUE(p.ground->onSafeGround());
    // Lifted again, he is off safe ground although his second has run out, so the volume's point
    // holds just until he lands, and the position follows him in that very frame.
    p.hero.actor->transform().SetPosition({5, 3, 5});
    StepFrames(1);
    ASSERT_FALSE(p.ground->onSafeGround());

    volume->Trigger(p.hero.actor);
    ExpectNear(p.reset->lastSafePosition(), {-4, 0, 7});
    EXPECT_GT(StepUntil([&] { return p.ground->onSafeGround(); }), 0);
    ExpectNear(p.reset->lastSafePosition(), p.position());
}

TEST_F(DeathResetTest, ATeleportMakesItsTargetTheLastSafePosition) {
    Player lead = Make("Jory", {0, 0, 0});
    Player second = Make("Second", {3, 0, 0});
    StepFrames(1);
    lead.teleport->Teleport({-5, 0, 6}, 0);
    second.teleport->Teleport({-5, 0, 6}, 90);
    // Read without a step in between: the teleport sets the position in the call itself, so no
    // settling on the floor calls for a wider tolerance.
    ExpectNear(lead.reset->lastSafePosition(), {-5, 0, 6}, 1e-4f);
    ExpectNear(second.reset->lastSafePosition(), {-5, 0, 7}, 1e-4f);  // with a second player's offset
}

// ---- Downed and back up --------------------------------------------------------------------------

TEST_F(DeathResetTest, DownedPlayerGetsUpAloneWhenNoEnemyExists) {
    // This player stays alive; without him the one death would be everybody's and lead to the
    // group reset instead of a downing.
    Make("Jory", {0, 0, 0});
    Player second = Make("Second", {3, 0, 0});
    StepFrames(1);
    second.Kill();
    StepFrames(1);
    EXPECT_FALSE(second.reset->downed());  // the death manager counts first
    StepFrames(1);
    EXPECT_TRUE(second.reset->downed());
    EXPECT_TRUE(second.reset->actor()->gates().Holds(GateState::Downed));
    // The exit is taken one frame after the downing, so the downed state can be seen for a frame
    // even with no enemy about.
    StepFrames(1);
    EXPECT_FALSE(second.reset->downed());
    EXPECT_FALSE(second.health->dead());
    EXPECT_NEAR(second.healthFraction(), Actor_DeathReset::kGetUpHealth, 1e-4f);
}

TEST_F(DeathResetTest, PartnerNearbyRevivesThroughTheInteractable) {
    Player lead = Make("Jory", {0, 0, 0});
    Player second = Make("Second", {3, 0, 0});
    MakeEnemy();
    StepFrames(1);
    EXPECT_FALSE(second.revive->activeSelf());

    KillAndSettle(second);
    // By this frame he would be up by himself if there were no enemy, so finding him downed shows
    // that he waits for his partner 3 m away.
    StepFrames(1);
    ASSERT_TRUE(second.reset->downed());
    EXPECT_TRUE(second.reset->allyIsClose());
    EXPECT_EQ(second.reset->ally(), lead.hero.actor);
    EXPECT_TRUE(second.revive->activeSelf());

    int interactions = 0;
    second.interactable->interactEvent().AddListener(
        Actor::ActorEvent::Listener([&](Actor* by) { interactions += by == lead.hero.actor; }));
    // The revive acts within the call, so health and downed state are checked without a step; the
    // revive object goes off in the next frame.
    second.interactable->Interact(lead.hero.actor);
    EXPECT_EQ(interactions, 1);
    EXPECT_FALSE(second.reset->downed());
    EXPECT_NEAR(second.healthFraction(), Actor_DeathReset::kGetUpHealth, 1e-4f);
    StepFrames(1);
    EXPECT_FALSE(second.revive->activeSelf());

    // A second downing, ended this time by a revive of the health itself (the revive button).
    KillAndSettle(second);
    StepFrames(1);
    ASSERT_TRUE(second.reset->downed());
    // A revive that bypasses the interactable has to end the downed state too, and at once.
    second.health->Revive();
    EXPECT_FALSE(second.reset->downed());
}

// Close is a straight line: a partner on a ledge high above, near on the ground plane, is too far to
// revive him, and he is offered the personal reset instead.
TEST_F(DeathResetTest, APartnerHighAboveIsFarEvenWhenNearOnTheGround) {
    Box("High Ledge", {30, 44.5f, 0}, {4, 1, 4});  // 30 m away across, 45 m up: 54 m in a line
    Player lead = Make("Jory", {30, 45, 0});
    Player second = Make("Second", {0, 0, 0});
    MakeEnemy();
    StepFrames(1);
    KillAndSettle(second);
    StepFrames(1);
    ASSERT_TRUE(second.reset->downed());
    EXPECT_EQ(second.reset->ally(), lead.hero.actor);
    EXPECT_FALSE(second.reset->allyIsClose());
    EXPECT_FALSE(second.revive->activeSelf());

    // Down to 40 m in a line (the same 30 m across), he is close.
    lead.hero.object->transform().SetPosition({30, 26.5f, 0});
    // Its top is at 26.5, right under the partner's feet, so he does not fall away before the
    // distance is measured: sqrt(900 + 702) is about 40.03 m. The limit lies between that and the
    // 54 m from before.
    Box("Lower Ledge", {30, 26, 0}, {4, 1, 4});
    StepFrames(1);
    EXPECT_TRUE(second.reset->allyIsClose());
}

// The partner's heading: at 90 and 270 degrees the teleport's own second-player offset would cancel
// his right and put the two players on one spot.
class DeathResetFacingTest : public DeathResetTest, public ::testing::WithParamInterface<float> {};

TEST_P(DeathResetFacingTest, FarPartnerLetsTheDownedPlayerResetBesideHimAfterThreeSeconds) {
    const float yaw = GetParam();
    Player lead = Make("Jory", {80, 0, 0});
    lead.facing->SetRotation(yaw);
    Player second = Make("Second", {0, 0, 0});
    MakeEnemy();
    Multiplayer::BeginMultiplayer();
    StepFrames(1);
    KillAndSettle(second);
    StepFrames(1);
    ASSERT_TRUE(second.reset->downed());
    EXPECT_FALSE(second.reset->allyIsClose());
    EXPECT_FALSE(second.revive->activeSelf());

    Press(second.character);  // too early: nothing
    StepSeconds(2.5f);
    // Let go before the offer appears, so this early press cannot be the one that later accepts
    // it.
    Release(second.character);
    EXPECT_TRUE(second.reset->downed());
    EXPECT_TRUE(second.controls->controls().empty());

    StepSeconds(0.6f);
    ASSERT_EQ(second.controls->controls().size(), 1u);
    EXPECT_TRUE(second.reset->resetControlsPresent());
    const engine::GameObject* prompt = second.controls->controls()[0].Get();
    EXPECT_EQ(prompt->GetComponent<engine::Image>()->sprite().Get(), interactIcon);
    EXPECT_EQ(prompt->GetComponent<engine::RichTextLabel>()->text(), "Retry");

    Press(second.character);
    StepFrames(1);
    Release(second.character);
    EXPECT_FALSE(second.reset->downed());
    EXPECT_NEAR(second.healthFraction(), Actor_DeathReset::kGetUpHealth, 1e-4f);
    StepFrames(1);
    EXPECT_TRUE(second.controls->controls().empty());
    EXPECT_FALSE(second.reset->resetControlsPresent());
    EXPECT_TRUE(second.teleport->teleporting());
    StepFrames(3);
    // One metre to the partner's right, facing his way: the teleport adds no metre of its own.
    const engine::Vector3 right = lead.hero.object->transform().right();
    // At a heading of 180 his right is (-1, 0, 0), so with the partner at x = 80 the player
    // belongs at 79. A further offset from the teleport would show up here.
    EXPECT_NEAR(second.position().x, lead.position().x + right.x, 0.05f);
    EXPECT_NEAR(second.position().z, lead.position().z + right.z, 0.05f);
    // The remainder folds the difference into -180 to 180, so that -90 and 270, which differ by
    // 360, count as the same heading.
    EXPECT_NEAR(std::fabs(std::remainder(second.yaw() - yaw, 360.0f)), 0, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Headings, DeathResetFacingTest, ::testing::Values(180.0f, 90.0f, 270.0f, 30.0f));

TEST_F(DeathResetTest, WhilePlayersMayHurtEachOtherNoDownedExitApplies) {
    Player lead = Make("Jory", {0, 0, 0});
    Player second = Make("Second", {3, 0, 0});
    Multiplayer::BeginMultiplayer();
    Multiplayer::SetFriendlyFire(true);
    StepFrames(1);
    KillAndSettle(second);
    // Four seconds are well past the frame in which the lack of enemies would otherwise raise him.
    StepSeconds(4);
    EXPECT_TRUE(second.reset->downed());  // no enemy, partner near: still down
    EXPECT_FALSE(second.revive->activeSelf());

    lead.hero.actor->transform().SetPosition({80, 0, 0});
    // Past the three seconds after which a far partner would otherwise bring up the retry prompt.
    StepSeconds(4);
    EXPECT_TRUE(second.reset->downed());
    EXPECT_TRUE(second.controls->controls().empty());

    Multiplayer::SetFriendlyFire(false);
    StepFrames(1);
    EXPECT_FALSE(second.reset->downed());  // no enemy: up at once
}

// ---- Everybody down ------------------------------------------------------------------------------

TEST_F(DeathResetTest, SinglePlayerIsResetToTheSafePositionBehindAFadeInOneSecond) {
    Player p = Make("Jory", {6, 0, 8});
    StepFrames(1);
    // Set by hand: he has not had his second on safe ground, so the game start would still be the
    // place.
    p.reset->SetLastSafePos({0, 0, 0});
    KillAndSettle(p);
    EXPECT_FALSE(p.reset->downed());
    EXPECT_TRUE(Death::allPlayersDead());

    // KillAndSettle has used two frames of the delay. This stops 0.05 s before its end and the
    // next step goes 0.05 s beyond, so the fade has to begin within that window.
    StepSeconds(Death::kResetDelay - 2 * kFrame - 0.05f);
    EXPECT_EQ(fadesToBlack, 0);
    StepSeconds(0.1f);
    EXPECT_EQ(fadesToBlack, 1);
    EXPECT_TRUE(p.reset->resettingPlayers());
    EXPECT_TRUE(p.health->dead());

    // About 0.55 s into the reset he is alive again while the screen is still black, so the fade
    // hides the revival.
    StepSeconds(0.5f);
    EXPECT_FALSE(p.health->dead());
    EXPECT_NEAR(p.healthFraction(), 1, 1e-4f);
    EXPECT_EQ(fadesFromBlack, 0);
    StepSeconds(0.1f);
    EXPECT_NEAR(p.position().x, 0, 0.05f);  // one metre up, then down onto the floor
    EXPECT_NEAR(p.position().z, 0, 0.05f);
    // He faces from where he fell towards the reset point.
    EXPECT_NEAR(p.yaw(), engine::math::YawOf(Vector3(-6, 0, -8)), 0.5f);

    StepSeconds(0.4f);
    EXPECT_EQ(fadesFromBlack, 1);
    EXPECT_FALSE(p.reset->resettingPlayers());
}

TEST_F(DeathResetTest, AllPlayersGoBackTogetherAndTheScreenClearsAgain) {
    Player lead = Make("Jory", {0, 0, 0});
    Player second = Make("Second", {5, 0, 5});
    MakeEnemy();
    StepFrames(1);
    // The two get different places, which shows whose is used: both end up at the first player's,
    // one metre apart.
    lead.reset->SetLastSafePos({-3, 0, -3});
    second.reset->SetLastSafePos({9, 0, 9});
    KillAndSettle(second);
    ASSERT_TRUE(second.reset->downed());
    KillAndSettle(lead);
    EXPECT_FALSE(lead.reset->downed());

    StepSeconds(Death::kResetDelay + 1.1f);
    EXPECT_FALSE(lead.health->dead());
    EXPECT_FALSE(second.health->dead());
    EXPECT_FALSE(second.reset->downed());
    ExpectNear(lead.position(), {-3, 0, -3}, 0.1f);  // the first routine's place for everybody
    EXPECT_NEAR(glm::distance(second.position(), lead.position()), 1, 0.1f);
    // Each player has a reset behaviour that may fade, so the number is left open; what counts is
    // that the fades to black are matched by as many back.
    EXPECT_GT(fadesToBlack, 0);
    EXPECT_EQ(fadesFromBlack, fadesToBlack);

    // A second reset event while one runs is ignored; a later one is answered again.
    Death::allPlayersResetEvent().Invoke();
    EXPECT_TRUE(lead.reset->resettingPlayers());
    const int before = fadesToBlack;
    Death::allPlayersResetEvent().Invoke();
    // The count can be read right after the call, because a reset that answers raises its fade
    // within Invoke.
    EXPECT_EQ(fadesToBlack, before);
}

TEST_F(DeathResetTest, WatchingTwoPlayersAllocatesNothingFrameToFrame) {
    Player lead = Make("Jory", {0, 0, 0});
    Player second = Make("Second", {3, 0, 0});
    MakeEnemy();
    StepSeconds(1.5f);  // past the first safe positions and every first-time growth
    // Created after the warm-up, so that growth on first use stays out of the count; the 100
    // frames that follow, two seconds, must run without a single allocation.
    veyran::testing::AllocationCounter counter;
    StepFrames(100);
    EXPECT_EQ(counter.count(), 0);
    // These two checks show that the ground and partner watching was really at work in those
    // frames.
    EXPECT_TRUE(lead.ground->onSafeGround());
    EXPECT_TRUE(second.reset->allyIsClose());
}

// ---- A reset stopped midway ----------------------------------------------------------------------

enum class Stop { BehaviourRemoved, BehaviourDisabled, ObjectDeactivated, ActorDestroyed };

struct StopCase {
    std::string name;
    Stop stop;
};
using veyran::testing::PrintTo;

class ResetStoppedTest : public DeathResetTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(ResetStoppedTest, ClearsTheScreenAndAnswersTheNextReset) {
    Player p = Make("Jory", {0, 0, 0});
    StepFrames(1);
    Death::allPlayersResetEvent().Invoke();
    // This is inside the reset, after the fade to black and well before the clearing at about one
    // second.
    StepSeconds(0.2f);
    ASSERT_EQ(fadesToBlack, 1);
    ASSERT_EQ(fadesFromBlack, 0);

    switch (GetParam().stop) {
        case Stop::BehaviourRemoved:
            p.hero.actor->RemoveBehaviour(p.reset);
            break;
        case Stop::BehaviourDisabled:
            p.reset->SetEnabled(false);
            break;
        case Stop::ObjectDeactivated:
            p.hero.object->SetActive(false);
            break;
        case Stop::ActorDestroyed:
            engine::Destroy(p.hero.object);
            break;
    }
    StepFrames(1);
    EXPECT_EQ(fadesFromBlack, 1);  // the screen is not left black
    // Long enough for the stopped routine to have reached its own clearing, had it gone on.
    StepSeconds(1);
    EXPECT_EQ(fadesFromBlack, 1);  // and the stopped routine does not come back to clear it again

    if (GetParam().stop == Stop::ActorDestroyed || GetParam().stop == Stop::BehaviourRemoved) {
        Death::allPlayersResetEvent().Invoke();
        EXPECT_EQ(fadesToBlack, 1);  // nobody answers for a player that is gone
        return;
    }
    if (GetParam().stop == Stop::BehaviourDisabled) p.reset->SetEnabled(true);
    if (GetParam().stop == Stop::ObjectDeactivated) p.hero.object->SetActive(true);
    // Stopping has to end the running state too; were it still set, the next event would be
    // ignored like a second one during a reset.
    EXPECT_FALSE(p.reset->resettingPlayers());
    Death::allPlayersResetEvent().Invoke();
    EXPECT_EQ(fadesToBlack, 2);
    // The new routine runs its full second and clears the screen itself, which makes two.
    StepSeconds(1.1f);
    EXPECT_EQ(fadesFromBlack, 2);
}

INSTANTIATE_TEST_SUITE_P(Stops, ResetStoppedTest,
                         ::testing::Values(StopCase{"BehaviourRemoved", Stop::BehaviourRemoved},
                                           StopCase{"BehaviourDisabled", Stop::BehaviourDisabled},
                                           StopCase{"ObjectDeactivated", Stop::ObjectDeactivated},
                                           StopCase{"ActorDestroyed", Stop::ActorDestroyed}),
                         veyran::testing::CaseName());

}  // namespace
}  // namespace death_reset_test
