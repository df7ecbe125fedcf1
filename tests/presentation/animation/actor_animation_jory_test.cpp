/*
 * Puts the hero through form changes, scooter rides, phone calls, puzzle rooms and a late HUD, and
 * checks what the human form's driver writes into its animator. Input goes in through the stick,
 * custom values, behaviours or the wheel; after that the tests step frames where the driver works
 * by frame, or read the animator at once where it reacts to an event. A change of form replaces
 * the driver together with its model and animator, so the fixture looks both up on each use
 * instead of keeping pointers. Trigger checks also clear the trigger, so that one firing can't
 * satisfy two checks.
 */
#include "presentation/animation/actor_animation_jory.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/sphere_collider.h"
#include "engine/ui/rect_transform.h"
#include "forms/abilities/ability_world.h"
#include "forms/transformation/hud_alien_selection_wheel.h"
#include "foundation/gameevents/custom_values.h"
#include "player/traversal/actor_scooter.h"
#include "story/activities/actor_lord_thrum.h"
#include "story/activities/thrum_push_cart.h"
#include "story/conversations/character_data.h"
#include "story/conversations/con_act_speak.h"
#include "story/conversations/conversation.h"
#include "support/gameplay_states.h"
#include "ui/hud/hud.h"

namespace {

using animation = Actor_Animation_Jory;

// The shipped forms on a hero who also carries the puzzle rooms' behaviour and speaks as "Jory".
class JoryAnimationTest : public ability_test::AbilityWorld {
protected:
    // The extra behaviour is added both as a component and to the list handed in. The character
    // data given to the hero's conversation part is the one Speak later names as the speaker,
    // which is what makes the line his own.
    JoryAnimationTest()
        : AbilityWorld([](engine::GameObject& hero, std::vector<ActorBehaviour*>& behaviours) {
              hero.GetComponent<Actor_Conversation>()->SetCharacterData(
                  engine::Assets::Create<CharacterData>("Jory"));
              behaviours.push_back(hero.AddComponent<Actor_LordThrum>());
          }) {}

    // Null while he wears a form without this driver. Animator() dereferences the result
    // unchecked, so it may be called only in the human form.
    Actor_Animation_Jory* Driver() const { return Ability<Actor_Animation_Jory>(); }
    engine::Animator& Animator() const { return *Driver()->animator(); }
    // Reading also clears, so a second call reports only a firing that came after the first.
    bool Fired(const char* trigger) const {
        const bool set = Animator().GetTrigger(trigger);
        Animator().ResetTrigger(trigger);
        return set;
    }

    // A line of his own in a quip, which holds until it is closed (nobody does here).
    Conversation* Speak() {
        // Fade, forced form, alignment and camera are all switched off, so that the talk doesn't
        // move or change the hero while the animator is being watched.
        auto* talk = engine::GameObject::Create("Call")->AddComponent<Conversation>();
        talk->SetConversationType(Conversation::ConversationType::MissionQuip);
        talk->SetFadeToBlack(false);
        talk->SetForceTransformToJory(false);
        talk->SetAlignPlayerToSpeaker(false);
        talk->SetUseConversationCamera(false);
        engine::GameObject* node = engine::GameObject::Create("Line");
        node->transform().SetParent(&talk->transform(), false);
        auto* line = node->AddComponent<ConAct_Speak>();
        line->SetCharacters(conversation->characterData(), nullptr);
        // The text is long so that he is still speaking through the half second the phone test
        // steps after this.
        line->SetText(std::string(2000, 'a'));
        talk->StartConversation(nullptr);
        // A quip doesn't begin inside StartConversation; it needs one frame before he counts as
        // speaking.
        StepFrames(1);
        return talk;
    }

    // The player's HUD with nothing but the form wheel on it, registered for him.
    HUD_AlienSelectionWheel* BuildHud() {
        engine::GameObject* root = engine::GameObject::Create("HUD");
        root->AddComponent<engine::RectTransform>();
        HUD* hud = root->AddComponent<HUD>();
        engine::GameObject* widget = engine::GameObject::Create("Wheel");
        widget->transform().SetParent(&root->transform(), false);
        auto* wheel = widget->AddComponent<HUD_AlienSelectionWheel>();
        engine::GameObject* shown = engine::GameObject::Create("Wheel shown");
        shown->transform().SetParent(&widget->transform(), false);
        wheel->SetParentObject(shown);
        // The actor is set once the wheel is in place, so the HUD is complete before the driver
        // can find it through him.
        hud->SetCurrentActor(hero.actor);
        StepFrames(1);
        return wheel;
    }
};

TEST_F(JoryAnimationTest, TheHumanFormBringsHisDriverAndEachReturnToItAFreshOneOnAFreshModel) {
    Actor_Animation_Jory* first = Driver();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->animator(), nullptr);
    EXPECT_EQ(hero.actor->GetBehaviour<Actor_Animation>(), first) << "his only driver";
    // A Ref instead of a raw pointer: the holder is destroyed by the next form change, and the
    // check after it needs a handle that turns false instead of dangling.
    engine::Ref<engine::GameObject> holder = first->meshHolder();
    EXPECT_EQ(holder->transform().parent(), nullptr) << "the model trails him from the scene root";
    // His phone rides in his right hand, right at it.
    const engine::GameObject* phone = engine::GameObject::Find("Jory_Jory Animation Model Phone");
    const engine::GameObject* hand = engine::GameObject::Find("Jory_Jory Animation Model Right Hand");
    ASSERT_TRUE(phone && hand);
    EXPECT_EQ(phone->transform().parent(), &hand->transform());
    EXPECT_EQ(phone->transform().localPosition(), engine::Vector3(0, 0, 0));

    Become("Cinderjaw");
    EXPECT_EQ(Driver(), nullptr);
    EXPECT_FALSE(holder) << "the form's model goes with it";
    Become("Jory");
    ASSERT_NE(Driver(), nullptr);
    EXPECT_NE(Driver()->meshHolder(), nullptr);
    EXPECT_EQ(Driver()->meshHolder()->transform().parent(), nullptr);
}

// ---- Scooter ----------------------------------------------------------------------------------------

TEST_F(JoryAnimationTest, RidingHeKicksAndCoastsInStretchesOfOneToFourSecondsAndStopsKickingAtOnce) {
    EXPECT_FALSE(Animator().GetBool("Jory/ScooterEnabled"));
    Actor_Scooter* scooter = Ability<Actor_Scooter>();
    ASSERT_NE(scooter, nullptr);
    scooter->EnableScooter();
    Stick({1, 0});  // round and round on the floor
    StepFrames(1);
    EXPECT_TRUE(Animator().GetBool("Jory/ScooterEnabled"));
    ASSERT_TRUE(scooter->scooting());

    // Stretches between changes of the kicking flag, while the scooting itself never stops.
    std::vector<float> stretches;
    // Whichever stretch is running now sets the starting value; only changes from it are counted.
    bool kicking = Animator().GetBool("Jory/ScooterScooting");
    float since = 0;
    for (int frame = 0; frame < 1000; ++frame) {  // 20 s
        StepFrames(1);
        ASSERT_TRUE(scooter->scooting()) << frame << " at " << hero.position().x << ", " << hero.position().z;
        since += kFrame;
        // While the flag stays the same the clock just runs on. A change closes the stretch,
        // stores its length and starts the clock again.
        if (Animator().GetBool("Jory/ScooterScooting") == kicking) continue;
        kicking = !kicking;
        stretches.push_back(since);
        since = 0;
    }
    // Even if each stretch lasted the full four seconds, 20 s would hold more than four of them,
    // so the loop below has enough to check.
    ASSERT_GE(stretches.size(), 4u);
    for (size_t i = 1; i < stretches.size(); ++i) {  // the first began before the count did
        // The flag is sampled once a frame, so a measured stretch can be slightly off at either
        // end. Two frames of 0.02 s allow 0.04 s for that.
        EXPECT_GE(stretches[i], animation::kMinScootStretch - 2 * kFrame) << i;
        EXPECT_LE(stretches[i], animation::kMaxScootStretch + 2 * kFrame) << i;
    }
    EXPECT_NEAR(Animator().GetFloat("Jory/ScooterSpeed"), scooter->scooterSpeed(), 1e-4f);
    // Rules out that the two speeds above agree merely because both are zero.
    EXPECT_GT(Animator().GetFloat("Jory/ScooterSpeed"), 1);

    // Let go of the stick in a kicking stretch: no kick from the next frame.
    while (!Animator().GetBool("Jory/ScooterScooting")) StepFrames(1);
    // Released only once the flag is true. In a coasting stretch it would already be false, and
    // the check below would prove nothing.
    Stick({0, 0});
    StepFrames(1);
    EXPECT_FALSE(scooter->scooting());
    EXPECT_FALSE(Animator().GetBool("Jory/ScooterScooting"));
    EXPECT_FALSE(Driver()->coasting());
    // Standing still ends the kicking but not the ride; that takes DisableScooter.
    EXPECT_TRUE(Animator().GetBool("Jory/ScooterEnabled"));

    scooter->DisableScooter();
    StepFrames(1);
    EXPECT_FALSE(Animator().GetBool("Jory/ScooterEnabled"));
}

// ---- Phone ------------------------------------------------------------------------------------------

TEST_F(JoryAnimationTest, HeHoldsHisPhoneOnlyWhileItsValueIsOne) {
    // The 2 shows that the driver compares with one and doesn't accept just a non-zero value. The
    // closing 1 leaves the phone out for the form change below.
    for (const int value : {1, 2, 0, 1}) {
        CustomValues::SetCustomValue("CellPhone.Active", value);
        StepFrames(1);
        EXPECT_EQ(Animator().GetBool("Jory/CellPhone"), value == 1) << value;
    }
    // The value was set before the coming driver existed, so a driver that only reacted to changes
    // would leave its new animator at false.
    Become("Brawnox");
    Become("Jory");
    EXPECT_TRUE(Animator().GetBool("Jory/CellPhone")) << "the value, not the last driver, says so";
}

TEST_F(JoryAnimationTest, TalkingIntoThePhoneBlendsInOverHalfASecondAndOutAgainWhenTheCallEnds) {
    CustomValues::SetCustomValue("CellPhone.Active", 1);
    CustomValues::SetCustomValue("CellPhone.Talking", 1);
    // As long as the whole blend takes, so a blend wrongly started by the value alone would stand
    // at 1 here.
    StepSeconds(0.5f);
    EXPECT_EQ(Animator().GetFloat("Jory/CellPhoneTalk"), 0) << "silent, he only holds it";

    Speak();
    ASSERT_TRUE(conversation->IsSpeaking());
    // The blend gains 0.02 / 0.5 = 0.04 a frame, so twelve frames make 0.48, or 0.52 if the frame
    // inside Speak counts too. Both lie within the tolerance.
    StepSeconds(0.24f);
    EXPECT_NEAR(Animator().GetFloat("Jory/CellPhoneTalk"), 0.5f, 0.05f);
    StepSeconds(0.26f);
    // Exactly 1 although a frame more than the half second may have passed, so the blend has to
    // stop at its end.
    EXPECT_FLOAT_EQ(Animator().GetFloat("Jory/CellPhoneTalk"), 1);
    EXPECT_TRUE(Animator().GetBool("ConversationFace"));
    EXPECT_TRUE(Animator().GetBool("ConversationLoop"));

    // His line is still open, so the blend out comes from this value and not from his falling
    // silent.
    CustomValues::SetCustomValue("CellPhone.Talking", 0);
    StepSeconds(0.24f);
    EXPECT_NEAR(Animator().GetFloat("Jory/CellPhoneTalk"), 0.5f, 0.05f);
    StepSeconds(0.26f);
    EXPECT_FLOAT_EQ(Animator().GetFloat("Jory/CellPhoneTalk"), 0);
}

// ---- Puzzle rooms -----------------------------------------------------------------------------------

TEST_F(JoryAnimationTest, ATranceMakesHimDanceOneOfThreeDancesUntilItEnds) {
    Actor_LordThrum* thrum = Ability<Actor_LordThrum>();
    veyran::testing::EnterPuzzleRoom();
    std::set<int> dances;
    // With three equally likely dances, twelve trances would all pick the same one about once in
    // 177147 runs (3 to the 11th), so the last check hardly fails by chance.
    for (int trance = 0; trance < 12; ++trance) {
        thrum->StartTrance();
        // No frame has passed since StartTrance, so the flag must be set within the call. The same
        // goes for clearing it in StopTrance.
        EXPECT_TRUE(Animator().GetBool("Jory/Dancing"));
        const int dance = Animator().GetInteger("Jory/DancingInt");
        EXPECT_GE(dance, 0);
        EXPECT_LT(dance, animation::kDances);
        dances.insert(dance);
        thrum->StopTrance();
        EXPECT_FALSE(Animator().GetBool("Jory/Dancing"));
        StepFrames(1);
    }
    EXPECT_GT(dances.size(), 1u);
}

TEST_F(JoryAnimationTest, HoldingACartHePushesAndPullsWithItsValueAndLettingGoRestsAtZero) {
    veyran::testing::EnterPuzzleRoom();
    // A cart 4 m ahead; its back edge 1.25 m short of it, facing it.
    engine::GameObject* object = engine::GameObject::Create("Cart");
    object->SetLayer(engine::LayerMask::NameToLayer("Ground"));
    object->transform().SetPosition({0, 0.5f, 4});
    object->AddComponent<engine::BoxCollider>()->SetSize({1, 1, 1});
    auto* cart = object->AddComponent<Thrum_PushCart>();
    engine::GameObject* spot = engine::GameObject::Create("Back Edge");
    spot->SetLayer(engine::LayerMask::NameToLayer("Ground"));
    spot->transform().SetParent(&object->transform(), false);
    // Puts the edge at z 2.75, 0.35 m ahead of where the hero will stand and short of the cart's
    // near face at 3.5.
    spot->transform().SetLocalPosition({0, 0, -1.25f});
    auto* volume = spot->AddComponent<engine::SphereCollider>();
    volume->SetIsTrigger(true);
    volume->SetRadius(0.15f);
    // The trigger's centre lands at z 3.2 and, with its radius of 0.15, reaches from 3.05 to 3.35,
    // between the hero and the cart.
    volume->SetCenter({0, 0, 0.45f});
    auto* edge = spot->AddComponent<Thrum_PushCartEdge>();
    cart->SetPushCartEdges({engine::Ref<Thrum_PushCartEdge>(edge)});
    hero.object->transform().SetPosition({0, 0, 2.4f});
    // Gives the moved hero and the new colliders a few frames to settle before the grab looks for
    // an edge.
    StepFrames(5);

    // Ability 1 grabs the edge and holds it while held.
    Actor_LordThrum* thrum = Ability<Actor_LordThrum>();
    // The button stays down until the matching call with false, and the hold lasts just as long.
    character->alienAbility1.UpdateButton(true);
    StepFrames(1);
    ASSERT_TRUE(thrum->grabbing());
    EXPECT_TRUE(Fired("Brawnox/BlockGrab"));
    Stick({0, 1});
    StepSeconds(0.5f);
    // Makes sure that the comparison below isn't between two zeros.
    EXPECT_GT(thrum->pushPullValue(), 0.5f);
    EXPECT_FLOAT_EQ(Animator().GetFloat("Brawnox/BlockPushPull"), thrum->pushPullValue());

    Stick({0, 0});
    character->alienAbility1.UpdateButton(false);
    StepFrames(1);
    ASSERT_FALSE(thrum->grabbing());
    EXPECT_TRUE(Fired("Brawnox/BlockRelease"));
    // The parameter stood above 0.5 before this frame, so the zero is written at the release and
    // not eased toward.
    EXPECT_EQ(Animator().GetFloat("Brawnox/BlockPushPull"), 0);
    StepFrames(3);
    EXPECT_EQ(Animator().GetFloat("Brawnox/BlockPushPull"), 0) << "not held, not written";
}

// ---- The form wheel ---------------------------------------------------------------------------------

TEST_F(JoryAnimationTest, HisDevicePlaysAsTheWheelOfAHudThatCameLateOpensClosesAndChooses) {
    // The driver starts before there is any HUD, so it has to go on looking in later frames
    // instead of once at its start.
    EXPECT_EQ(Driver()->alienHud(), nullptr);
    HUD_AlienSelectionWheel* wheel = BuildHud();
    StepFrames(1);
    EXPECT_EQ(Driver()->alienHud(), wheel) << "found the frame the HUD offered it";

    wheel->OpenWheel();
    // Read with no frame in between: the driver answers the wheel's event and doesn't poll it.
    EXPECT_TRUE(Fired("Jory/VeyranOpen"));
    wheel->CloseWheel();
    EXPECT_TRUE(Fired("Jory/VeyranClose"));

    // Another form's turn, and back: the new driver hooks up again, once, and the old one is silent.
    engine::Animator* before = &Animator();
    Become("Grolt");
    Become("Jory");
    StepFrames(1);
    // Only the address is compared; the old animator isn't touched again. A new one also means
    // that the trigger below can't be left over from the first opening.
    ASSERT_NE(&Animator(), before);
    EXPECT_EQ(Driver()->alienHud(), wheel);
    wheel->OpenWheel();
    EXPECT_TRUE(Fired("Jory/VeyranOpen"));
}

}  // namespace
