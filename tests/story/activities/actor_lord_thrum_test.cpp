/*
 * Drives the trance, dance and cart-grabbing behaviour through a real character, and the push cart
 * directly through its edges. Build makes the hero and lets him settle. A test then starts
 * something by call, tile or button, steps time in frames of 0.02 s, and reads back the resolved
 * velocity and yaw, the event counts and the recorded game events. Requests is the leak check: a
 * hold adds movement and rotation requests, and their total has to return to its earlier value
 * when the hold ends. Cart tests call BuildCart first, and Build only if they need the hero.
 */
#include "story/activities/actor_lord_thrum.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_catalog.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/sphere_collider.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "foundation/utility/global_references.h"
#include "player/actor/actor.h"
#include "player/input/actor_input.h"
#include "player/input/input_system_character.h"
#include "player/movement/character_world.h"
#include "player/movement/movement_source.h"
#include "player/movement/rotation_source.h"
#include "story/activities/thrum_push_cart.h"
#include "story/activities/thrum_puzzle.h"
#include "story/activities/thrum_tiles.h"
#include "story/interaction/actor_button_prompt.h"
#include "story/interaction/button_prompt.h"
#include "support/event_recorder.h"
#include "support/game_event_recorder.h"
#include "support/gameplay_states.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using veyran::testing::GameEventRecorder;

// The hero on a floor with his input (written by the tests), prompts and the puzzle-room behaviour,
// in a room whose reset point stands at (5, 0, 5). Each of the behaviour's events counts its raises.
class LordThrumTest : public movement_test::CharacterWorld {
protected:
    // The recorder's event becomes the global teleport channel before a hero exists, so the
    // request sent at the end of a trance ends up in `teleports`, where its payload can be read.
    void SetUp() override {
        auto* globals = engine::Assets::Create<GlobalReferences>("GlobalReferences");
        globals->teleportPlayerToObjectEvent = teleports.event();
        Floor();
    }
    // Ends the runtime while the recorders and `raised` still exist. Left to the destructors,
    // these members would go before the inherited ones, and an event raised during shutdown would
    // reach a listener that writes into a destroyed map.
    void TearDown() override { runtime.reset(); }

    // Call it once per test, after whatever the hero should notice at once. The cart tests place
    // the cart first, because they check the prompt straight after Build and rely on its five
    // settling frames to make it appear.
    void Build(const Vector3& feet = {0, 0, 0}) {
        hero = MakeCharacter(feet, [this](engine::GameObject& object, std::vector<ActorBehaviour*>& list) {
            const veyran::content::HeroInput sets = veyran::content::AddHeroInput(object, false);
            character = sets.character;
            prompts = object.AddComponent<Actor_ButtonPrompt>();
            thrum = object.AddComponent<Actor_LordThrum>();
            particles = engine::GameObject::Create("Trance Particles");
            thrum->SetTranceParticles(&particles->transform());
            thrum->SetTriggersOnTrance({tranceTriggers.Send()});
            list.insert(list.end(), {sets.input, prompts, thrum});
        });
        // Counts are keyed by the event's address, which is how Raised finds them again. The
        // listeners are added once the character is made, so raises during its construction are
        // not counted, while those in the settling frames are.
        for (auto* event : {&thrum->enterTranceEvent(), &thrum->exitTranceEvent(), &thrum->grabEvent(),
                            &thrum->releaseEvent()})
            event->AddListener(Corvo::Common::Utility::Listener<>([this, event] { ++raised[event]; }));
        room = veyran::testing::EnterPuzzleRoom();
        reset = engine::GameObject::Create("Reset Point");
        reset->transform().SetPosition({5, 0, 5});
        room->SetResetPoint(&reset->transform());
        StepFrames(5);  // the action sets start, the hero settles
    }
    // An event that was never raised has no entry; the lookup creates one with 0, so the result is
    // right without a separate check.
    int Raised(Actor_LordThrum::Event& event) { return raised[&event]; }
    // Sums both groups, so a hold that takes one movement and one rotation source reads as 2 more.
    // Tests compare with a value taken beforehand, since the hero's own input may hold sources
    // too.
    size_t Requests() const {
        return hero.mover->movementGroup().movementSources().size() +
               hero.mover->yawRotationGroup().rotationSources().size();
    }
    // The group's resolved movement, not the distance covered, so a speed can be checked exactly
    // in a single frame.
    Vector3 Velocity() const { return hero.mover->movementGroup().GetFinalMovement(); }
    float Yaw() const { return hero.mover->yawRotationGroup().GetFinalRotation(); }
    // The yaw sets the direction of the dance step: 0 leads along +z, 90 along +x and 180 along
    // -z.
    Thrum_BoogieTile* Tile(const Vector3& at, float yaw) {
        engine::GameObject* object = engine::GameObject::Create("Dance Tile");
        object->transform().SetPosition(at);
        object->transform().SetRotation(engine::math::YawRotation(yaw));
        return object->AddComponent<Thrum_BoogieTile>();
    }

    GameEventRecorder teleports{"TeleportToObject"};
    GameEventRecorder tranceTriggers{"TranceTriggers"};
    movement_test::Character hero;
    InputSystem_Character* character = nullptr;
    Actor_ButtonPrompt* prompts = nullptr;
    Actor_LordThrum* thrum = nullptr;
    engine::GameObject* particles = nullptr;
    engine::GameObject* reset = nullptr;
    ThrumPuzzle* room = nullptr;
    std::map<const void*, int> raised;
};

// ---- Trance and teleport pause ---------------------------------------------------------------------

TEST_F(LordThrumTest, ATranceHoldsHimThreeSecondsSendsHimToTheResetPointAndASecondTouchChangesNothing) {
    Build();
    EXPECT_FALSE(particles->activeSelf());
    const size_t before = Requests();
    thrum->StartTrance();
    EXPECT_TRUE(thrum->inTrance());
    EXPECT_EQ(Raised(thrum->enterTranceEvent()), 1);
    EXPECT_EQ(Raised(thrum->releaseEvent()), 1);  // let go of a cart, though none was held
    EXPECT_EQ(tranceTriggers.count(), 1u);
    EXPECT_TRUE(particles->activeSelf());
    EXPECT_EQ(Requests(), before + 2);
    EXPECT_FALSE(hero.mover->TryJump(1));
    // The stick stays pushed forward for the whole trance, so the zero velocity below shows that
    // the hold overrides input rather than that there was none.
    character->moveAxis.SetAxisRaw({0, 1});
    StepSeconds(1);
    EXPECT_EQ(Velocity(), Vector3(0, 0, 0));

    // These touches come one second in. They must neither raise nor trigger anything again, nor
    // restart the clock: the teleport is still due three seconds after the first touch, just past
    // the 2.9 s stepped below.
    thrum->StartTrance();    // a second trance piece
    thrum->StartTeleport();  // and a teleport tile
    EXPECT_EQ(Raised(thrum->enterTranceEvent()), 1);
    EXPECT_EQ(tranceTriggers.count(), 1u);

    StepSeconds(1.9f);
    EXPECT_TRUE(teleports.empty());
    ASSERT_GT(StepUntil([this] { return !teleports.empty(); }, 10), 0);
    ASSERT_EQ(teleports.count(), 1u);
    EXPECT_EQ(teleports.last().GetObject("PositionObject"), reset);
    EXPECT_TRUE(thrum->inTrance());  // one frame more for the teleport to land
    StepFrames(1);
    EXPECT_FALSE(thrum->inTrance());
    EXPECT_EQ(Raised(thrum->exitTranceEvent()), 1);
    EXPECT_FALSE(particles->activeSelf());
    EXPECT_EQ(Requests(), before);
    character->moveAxis.SetAxisRaw({0, 0});
}

TEST_F(LordThrumTest, ATeleportPauseHoldsHimHalfASecondAndExcludesATrance) {
    Build();
    const size_t before = Requests();
    thrum->StartTeleport();
    EXPECT_TRUE(thrum->inTrance());
    EXPECT_EQ(Requests(), before + 2);
    // A pause raises the same enter and exit events as a trance, so those counts cannot tell the
    // two apart. The trance triggers can, and they must stay at zero.
    thrum->StartTrance();
    EXPECT_EQ(tranceTriggers.count(), 0u);
    // 24 frames of 0.02 s end just short of the half second; the two frames after them reach 0.52
    // s, just past it.
    StepSeconds(0.48f);
    EXPECT_TRUE(thrum->inTrance());
    StepFrames(2);
    EXPECT_FALSE(thrum->inTrance());
    EXPECT_EQ(Requests(), before);
    EXPECT_EQ(Raised(thrum->enterTranceEvent()), 1);
    EXPECT_EQ(Raised(thrum->exitTranceEvent()), 1);
    EXPECT_TRUE(teleports.empty());  // the tile's own triggers move him
}

TEST_F(LordThrumTest, RemovingTheBehaviourMidTranceDropsItsRequestsAndEndsTheTrance) {
    Build();
    const size_t before = Requests();
    thrum->StartTrance();
    // The test goes on reading `thrum` after this, so removal has to take the behaviour off the
    // actor without destroying the component.
    hero.actor->RemoveBehaviour(thrum);
    EXPECT_FALSE(thrum->inTrance());
    EXPECT_EQ(Requests(), before);
    // Longer than the three seconds a trance lasts, so a teleport still pending after the removal
    // would show up here.
    StepSeconds(4);
    EXPECT_TRUE(teleports.empty());
}

// ---- Dancing -----------------------------------------------------------------------------------------

TEST_F(LordThrumTest, ADanceStepGoesToTheTileAtSixThenAlongItAtThreeForTwoMetresAndQueuesOnlyStepPhaseTiles) {
    Build();
    Thrum_BoogieTile* first = Tile({0, 0, 1.2f}, 90);
    Thrum_BoogieTile* second = Tile({3, 0, 1.2f}, 0);
    Thrum_BoogieTile* ignored = Tile({-3, 0, 0}, 0);
    const size_t before = Requests();
    first->Trigger(hero.actor);
    EXPECT_TRUE(thrum->boogieing());
    EXPECT_FALSE(hero.mover->TryJump(1));
    EXPECT_EQ(Raised(thrum->enterTranceEvent()), 1);
    EXPECT_EQ(Requests(), before + 2);
    EXPECT_NEAR(Velocity().z, 6, 1e-3f);
    EXPECT_NEAR(Yaw(), 0, 1e-3f);  // heading to the tile, straight ahead
    ignored->Trigger(hero.actor);  // the centre phase takes no new tiles

    // The approach takes ten frames; the eleventh lets the step phase take over, which shows as
    // the velocity turning from +z to the tile's own +x.
    StepFrames(11);  // 1.2 m at 6 m/s: 0.2 s
    EXPECT_NEAR(Velocity().x, 3, 1e-3f);
    EXPECT_NEAR(Velocity().z, 0, 1e-3f);
    EXPECT_NEAR(Yaw(), 90, 1e-3f);
    second->Trigger(hero.actor);  // the step phase queues it

    StepFrames(36);  // 2 m at 3 m/s: two thirds of a second
    EXPECT_TRUE(thrum->boogieing());
    EXPECT_EQ(Raised(thrum->enterTranceEvent()), 2);  // the queued tile's step began
    // The first step ends near (2, 0, 1.2), a metre from the second tile. Reaching it takes about
    // 0.17 s at 6 m/s and its step about 0.67 s, so three seconds cover both. Enter is raised for
    // each step, exit only once, when the chain has run out.
    StepSeconds(3);
    EXPECT_FALSE(thrum->boogieing());
    EXPECT_EQ(Raised(thrum->exitTranceEvent()), 1);
    EXPECT_EQ(Requests(), before);
    EXPECT_TRUE(hero.mover->TryJump(1));
}

TEST_F(LordThrumTest, ATileTouchedAtItsCentreTurnsHimToItsYawAndTheStepBeginsNextFrame) {
    Build();
    const Vector3 feet = hero.position();
    // Placed relative to where the hero actually settled, because 3 cm must count as already being
    // at the centre. Walking to the tile would turn him to yaw 90; getting 180 at once shows that
    // the approach was skipped.
    Thrum_BoogieTile* tile = Tile({feet.x + 0.03f, 0, feet.z}, 180);  // just off to his right
    tile->Trigger(hero.actor);
    EXPECT_NEAR(Yaw(), 180, 1e-3f);
    StepFrames(1);
    EXPECT_NEAR(Velocity().z, -3, 1e-3f);
}

// ---- The cart ----------------------------------------------------------------------------------------

class LordThrumCartTest : public LordThrumTest {
protected:
    // A 1 m cart at (0, 0.5, 4) facing +z; edge 0 stands 1.25 m behind it facing +z, edge 1 as far in
    // front facing back. Each edge's grab volume lies toward the cart, clear of its standing spot.
    void BuildCart() {
        // In world space the edges stand at z 2.75 and 5.25. The back edge's grab sphere is
        // centred at z 3.2 and spans 3.05 to 3.35, short of the cart's face at 3.5. The front edge
        // is turned by 180 degrees, so the same local offset also points toward the cart.
        engine::GameObject* object = engine::GameObject::Create("Cart");
        object->SetLayer(engine::LayerMask::NameToLayer("Ground"));
        object->transform().SetPosition({0, 0.5f, 4});
        object->AddComponent<engine::BoxCollider>()->SetSize({1, 1, 1});
        cart = object->AddComponent<Thrum_PushCart>();
        cart->SetMoveSpeed(2);
        std::vector<engine::Ref<Thrum_PushCartEdge>> edges;
        for (const float side : {-1.0f, 1.0f}) {
            engine::GameObject* spot = engine::GameObject::Create(side < 0 ? "Back Edge" : "Front Edge");
            spot->SetLayer(engine::LayerMask::NameToLayer("Ground"));
            spot->transform().SetParent(&object->transform(), false);
            spot->transform().SetLocalPosition({0, 0, 1.25f * side});
            spot->transform().SetLocalRotation(engine::math::YawRotation(side < 0 ? 0 : 180));
            auto* volume = spot->AddComponent<engine::SphereCollider>();
            volume->SetIsTrigger(true);
            volume->SetRadius(0.15f);
            volume->SetCenter({0, 0, 0.45f});
            edges.emplace_back(spot->AddComponent<Thrum_PushCartEdge>());
        }
        // The order is fixed by the loop: index 0 is the back edge, whose push drives the cart
        // toward +z, and index 1 the front edge, whose push drives it toward -z.
        cart->SetPushCartEdges(edges);
        back = edges[0].Get();
        front = edges[1].Get();
    }
    // Leaves the button down. The grab lasts only while it is held, so a test lets go with
    // UpdateButton(false) and one more frame.
    void Press() {
        character->alienAbility1.UpdateButton(true);
        StepFrames(1);
    }

    Thrum_PushCart* cart = nullptr;
    Thrum_PushCartEdge* back = nullptr;
    Thrum_PushCartEdge* front = nullptr;
};

TEST_F(LordThrumCartTest, NearAnEdgeAPromptShowsAndAbility1GrabsItHoldingHimAtTheEdge) {
    BuildCart();
    // 0.35 m short of the back edge's spot at z 2.75: near enough for the prompt, yet far enough
    // that the later position check proves the grab moved him.
    Build({0, 0, 2.4f});
    ASSERT_EQ(thrum->GetClosestPushCartEdge(), back);
    ASSERT_NE(thrum->grabButtonPrompt(), nullptr);
    EXPECT_EQ(thrum->grabButtonPrompt()->tag(), "Thrum Grab");
    EXPECT_EQ(thrum->grabButtonPrompt()->buttonID(), "Character.AlienAbility1");
    EXPECT_NEAR(thrum->grabButtonPrompt()->position().z, 2.75f, 1e-4f);

    Press();
    EXPECT_TRUE(thrum->grabbing());
    EXPECT_EQ(thrum->currentPushCartEdge(), back);
    EXPECT_EQ(Raised(thrum->grabEvent()), 1);
    EXPECT_FALSE(hero.mover->TryJump(1));
    StepFrames(1);
    EXPECT_EQ(thrum->grabButtonPrompt(), nullptr);  // gone from the first frame of the hold
    EXPECT_NEAR(hero.position().z, 2.75f, 1e-3f);

    // In a trance he cannot hold it, and a trance lets it go.
    thrum->StartTrance();
    // No frame is stepped after StartTrance, so the release has to happen inside that call.
    EXPECT_FALSE(thrum->grabbing());
    EXPECT_FALSE(thrum->CanGrab(back));
}

TEST_F(LordThrumCartTest, AnEdgeAgainstAWallCannotBeGrabbed) {
    BuildCart();
    // The wall fills x 0.15 to 0.25 and z 2.6 to 2.9, so it misses the grab sphere, which begins
    // at z 3.05. What it blocks is the place where the hero would stand.
    Box("Wall", {0.2f, 0.5f, 2.75f}, {0.1f, 1, 0.3f});  // beside the back edge's spot
    Build({0, 0, 2.2f});
    EXPECT_FALSE(back->CanBeGrabbed());
    EXPECT_TRUE(front->CanBeGrabbed());
    // The front edge could be grabbed but is about three metres away, so the search returns null
    // instead of falling back to it.
    EXPECT_EQ(thrum->GetClosestPushCartEdge(), nullptr);
    EXPECT_EQ(thrum->grabButtonPrompt(), nullptr);
}

struct StickCase {
    const char* name;
    Vector2 stick;
    bool pushing;
    bool pulling;
    float value;  // where pushPullValue heads
};

class LordThrumStickTest : public LordThrumCartTest, public ::testing::WithParamInterface<StickCase> {};

TEST_P(LordThrumStickTest,
       AfterAQuarterSecondTheStickPushesWithinFortyFiveDegreesAndPullsPastAHundredThirtyFive) {
    BuildCart();
    Build({0, 0, 2.4f});
    Press();
    ASSERT_TRUE(thrum->grabbing());
    character->moveAxis.SetAxisRaw(GetParam().stick);
    StepFrames(5);  // 0.1 s: too soon after the grab
    EXPECT_FALSE(back->pushing() || back->pulling());
    EXPECT_FALSE(thrum->CanPush());
    // Leaves time after the quarter-second delay for pushPullValue, which moves gradually, to come
    // within 0.05 of its target.
    StepSeconds(0.6f);
    EXPECT_EQ(back->pushing(), GetParam().pushing);
    EXPECT_EQ(back->pulling(), GetParam().pulling);
    EXPECT_NEAR(thrum->pushPullValue(), GetParam().value, 0.05f);

    // Letting go releases the cart at once, and the value settles back within a few tenths.
    character->alienAbility1.UpdateButton(false);
    StepFrames(1);
    EXPECT_FALSE(thrum->grabbing());
    EXPECT_FALSE(back->pushing() || back->pulling());
    EXPECT_EQ(Raised(thrum->releaseEvent()), 1);
    StepSeconds(0.5f);
    EXPECT_NEAR(thrum->pushPullValue(), 0, 0.02f);
    character->moveAxis.SetAxisRaw({0, 0});
}

// The hero faces +z at the back edge, so (0, 1) is straight ahead. (0.6, 0.8) lies about 37
// degrees off, inside the 45, and still heads for the full 1. Across is at 90 degrees, between the
// two limits. TooLight points ahead, but a length of 0.2 is too small to count.
INSTANTIATE_TEST_SUITE_P(Sticks, LordThrumStickTest,
                         ::testing::Values(StickCase{"Ahead", {0, 1}, true, false, 1},
                                           StickCase{"Aslant", {0.6f, 0.8f}, true, false, 1},
                                           StickCase{"Back", {0, -1}, false, true, -1},
                                           StickCase{"Across", {1, 0}, false, false, 0},
                                           StickCase{"TooLight", {0, 0.2f}, false, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// These tests never call Build, so `hero` and `thrum` stay unset, and the edges are told to push
// or pull directly.
class ThrumCartTest : public LordThrumCartTest {};

TEST_F(ThrumCartTest, APullStopsTwoMetresShortOfAnObstacleWhereAPushGoesOnToAMetreAndAQuarter) {
    BuildCart();
    // 2 m of cast behind the cart (its box's back face at z 3.51).
    Box("Behind", {0, 0.5f, 3.51f - 2 - 0.25f}, {4, 1, 0.5f});
    // The obstacle's near face is at z 1.51, so the gap starts at 4 - 0.49 - 1.51 = 2 m, which is
    // already too little for a pull.
    back->StartPulling();  // moves it backward, toward the obstacle
    StepFrames(5);
    EXPECT_NEAR(cart->transform().position().z, 4, 1e-4f);
    EXPECT_FALSE(cart->cartPushSoundPlaying());
    back->StopPushingAndPulling();

    front->StartPushing();  // its push moves the cart backward too
    StepFrames(5);
    EXPECT_LT(cart->transform().position().z, 4 - 0.15f);
    StepSeconds(2);
    // Blocked under a metre and a quarter, it is moved no more and coasts the last quarter second.
    const float stopped = cart->transform().position().z;
    const float gap = stopped - 0.49f - (3.51f - 2);
    EXPECT_LT(gap, 1.25f);
    // Coasting from 2 m/s to rest in 0.25 s covers 2 * 0.25 / 2 = 0.25 m. The further 0.05 allows
    // for the last driven frame, which can overshoot the limit by up to 0.04 m.
    EXPECT_GT(gap, 1.25f - 2 * 0.25f / 2 - 0.05f);
    EXPECT_EQ(cart->currentVelocity(), Vector3(0, 0, 0));
    StepFrames(10);
    EXPECT_EQ(cart->transform().position().z, stopped);
}

TEST_F(ThrumCartTest, BothEdgesPushingStopItAtOnceAndLetGoItCoastsToRestInAQuarterSecond) {
    BuildCart();
    back->StartPushing();
    StepFrames(5);
    // currentVelocity is not in metres per second: it reads 1 here although the move speed is 2.
    // The speed scales it when the cart moves, which is how the push in the test above covers more
    // than 0.15 m in 0.1 s.
    EXPECT_EQ(cart->currentVelocity(), Vector3(0, 0, 1));
    front->StartPushing();
    StepFrames(1);
    EXPECT_NEAR(glm::length(cart->currentVelocity()), 0, 1e-6f);

    front->StopPushingAndPulling();
    // One frame with a single pusher brings the value straight back to 1, giving the coast below a
    // known start.
    StepFrames(1);
    back->StopPushingAndPulling();
    ASSERT_NEAR(cart->currentVelocity().z, 1, 1e-6f);
    StepFrames(6);  // 0.12 s
    // The coast is linear over 0.25 s: 1 - 0.12 / 0.25 = 0.52. Seven more frames make 0.26 s, just
    // past its end, so the value is then exactly zero.
    EXPECT_NEAR(cart->currentVelocity().z, 0.52f, 1e-4f);
    StepFrames(7);
    EXPECT_EQ(cart->currentVelocity(), Vector3(0, 0, 0));
}

TEST_F(ThrumCartTest, TheCartSoundsWhileItIsMovedAndFallsSilentWhenNot) {
    engine::AudioCatalog catalog;
    catalog.events.push_back({"event:/Thrum/Cart", 0, true});
    engine::Audio::LoadCatalog(catalog);
    BuildCart();
    cart->SetCartPushEvent("event:/Thrum/Cart");
    back->StartPushing();
    StepFrames(2);
    EXPECT_TRUE(cart->cartPushSoundPlaying());
    // After two frames of pushing there is still one sound, so it is started once and kept, not
    // started anew every frame.
    EXPECT_EQ(engine::Audio::SoundingCount("event:/Thrum/Cart"), 1);
    back->StopPushingAndPulling();
    StepFrames(1);
    EXPECT_FALSE(cart->cartPushSoundPlaying());
}

TEST_F(ThrumCartTest, ACartWithoutTwoEdgesSaysSoOnceAndStays) {
    BuildCart();
    // Replaces the pair set by BuildCart. The cart is updated for three frames with one edge, and
    // the count of 1 shows that the error is not repeated per frame.
    cart->SetPushCartEdges({back});
    back->StartPushing();
    StepFrames(3);
    EXPECT_NEAR(cart->transform().position().z, 4, 1e-5f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "edges where it needs two"), 1);
}

}  // namespace
