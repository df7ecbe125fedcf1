/*
 * Feeds the base animation driver with movement, controller and health events and with whole
 * conversations, then checks animator parameters, layer weights, clip slots, the model's scale and
 * the head's pose. Expected values are worked out from the driver's easing rates and a frame of
 * 0.02 s, so a changed rate or step breaks them. The fixtures build on one another: a settled hero
 * on a floor, then a speaker and a listener with a conversation. Conversation tests add their
 * nodes in playing order, then call Run once and Next for each step. Events are often invoked
 * directly on their source, which tests the driver's answer apart from the physics behind it.
 */
#include "presentation/animation/actor_animation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/physics/rigidbody.h"
#include "presentation/animation/animation_world.h"
#include "story/activities/cutscenes.h"
#include "story/conversations/con_act_animation.h"
#include "story/conversations/con_act_speak.h"
#include "story/conversations/con_act_wait.h"
#include "story/conversations/conversation.h"
#include "story/interaction/interactable.h"
#include "support/gameplay_states.h"
#include "support/printers.h"

namespace {

// The speaker's clip, and whether it loops on into `loopClip`, keeping the rest of the line's staging.
void SpeakerAnimation(ConAct_Speak& line, engine::AnimationClip* clip, bool loop,
                      engine::AnimationClip* loopClip) {
    line.SetSpeakerAnimationClip(clip);
    // Staging is set as a whole, so the line's current lip flap, default talk and look settings
    // are copied in first. Otherwise changing the clip would put them back to the defaults.
    ConAct_Speak::Staging staging;
    staging.useLipFlap = line.useLipFlap();
    staging.playDefaultConvoAnimation = line.playDefaultConvoAnim();
    staging.lookAt = line.lookAt();
    staging.loopAnimation = loop;
    staging.loopAnimationClip = loopClip;
    line.SetStaging(staging);
}

using animation_test::AnimationWorld;
using animation_test::Fired;
using animation_test::kHeadHeight;
using animation_test::Rig;
using animation_test::RigOptions;
using engine::LogLevel;
using MoveType = Actor_Movement::MovementSpeedType;
using veyran::testing::CaseName;
using veyran::testing::PrintTo;

class ActorAnimationTest : public AnimationWorld {
protected:
    // A hero standing on the floor, settled.
    Rig Standing(const RigOptions& options = {}) {
        // The floor comes before the rig, or the hero would fall during the settling frames. Those
        // frames also keep a first landing out of the test's results.
        Floor();
        Rig rig = MakeRig<Actor_Animation>(options);
        StepFrames(5);
        return rig;
    }
};

// ---- move speed ------------------------------------------------------------------------------------

TEST_F(ActorAnimationTest, MoveSpeedEasesTowardTheSpeedTypeFasterFromRestAndFallsToZeroInACutscene) {
    Rig rig = Standing();
    engine::Animator& animator = *rig.animator;
    EXPECT_FLOAT_EQ(animator.GetFloat("MoveSpeed"), 0);

    rig.mover()->SetMovementSpeedType(MoveType::Walk);
    StepFrames(1);
    // Walking aims at 0.5, so the first frame gives 0.5 * 0.02 * 16 = 0.16.
    EXPECT_FLOAT_EQ(animator.GetFloat("MoveSpeed"), 0.5f * 0.02f * 16);  // from rest: rate 16
    StepFrames(1);
    // The gap left is 0.34, and 0.34 * 0.02 * 8 = 0.0544 is added, which makes 0.2144. The rate
    // depends on whether the parameter was still at zero.
    EXPECT_FLOAT_EQ(animator.GetFloat("MoveSpeed"), 0.16f + (0.5f - 0.16f) * 0.02f * 8);  // moving: rate 8
    // At rate 8 each frame keeps 84% of the gap, so 50 frames leave less than a thousandth of it.
    StepSeconds(1);
    EXPECT_NEAR(animator.GetFloat("MoveSpeed"), 0.5f, 1e-3f);

    rig.mover()->SetMovementSpeedType(MoveType::Run);
    StepSeconds(1);
    EXPECT_NEAR(animator.GetFloat("MoveSpeed"), 1, 1e-3f);

    // The speed type stays at Run throughout. The cutscene only overrides the target with zero,
    // which is why the speed comes back later without a new call on the mover.
    Cutscenes::SetInCutscene(true);
    StepFrames(1);
    EXPECT_NEAR(animator.GetFloat("MoveSpeed"), 1 - 0.16f, 1e-3f) << "running in a cutscene blends to idle";
    StepSeconds(1);
    EXPECT_NEAR(animator.GetFloat("MoveSpeed"), 0, 1e-3f);
    Cutscenes::SetInCutscene(false);
    StepSeconds(1);
    EXPECT_NEAR(animator.GetFloat("MoveSpeed"), 1, 1e-3f) << "and back to the run after it";

    rig.mover()->SetMovementSpeedType(MoveType::Idle);
    StepSeconds(1);
    EXPECT_NEAR(animator.GetFloat("MoveSpeed"), 0, 1e-3f);
    EXPECT_FALSE(animator.GetBool("Sliding")) << "flat ground";
}

TEST_F(ActorAnimationTest, SlidingIsSetOnlyWhileGroundedOnTooSteepGround) {
    engine::GameObject* slope = engine::GameObject::Create("Slope");
    slope->SetLayer(engine::LayerMask::NameToLayer("Ground"));
    slope->transform().SetEulerAngles({70, 0, 0});
    slope->AddComponent<engine::BoxCollider>()->SetSize({6, 0.5f, 20});
    Rig rig = MakeRig<Actor_Animation>(RigOptions().At({0, 1, 0}));
    // The hero starts above the slope, so the flag needs some frames to appear: he has to drop
    // onto it first. A hundred frames are two seconds.
    ASSERT_GT(StepUntil([&] { return rig.animator->GetBool("Sliding"); }, 100), 0);
    EXPECT_TRUE(rig.controller()->grounded());
    // Read in the very frame the flag came on, so both conditions hold together with it.
    EXPECT_TRUE(rig.controller()->onSlope());
}

// ---- falling, jumps and landings -------------------------------------------------------------------

TEST_F(ActorAnimationTest, AFallSwingsTheFallingLayerInAFifthOfASecondAndAHardLandingSquashes) {
    Floor();
    Rig rig = MakeRig<Actor_Animation>(RigOptions().At({0, 4, 0}));
    engine::Animator& animator = *rig.animator;
    const int falling = animator.GetLayerIndex("Falling");
    ASSERT_GE(falling, 0);

    StepFrames(5);
    // The layer gains 0.1 a frame: five frames give half, ten give all of it, which is the fifth
    // of a second.
    EXPECT_NEAR(rig.driver->fallWeight(), 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(animator.GetLayerWeight(falling), rig.driver->fallWeight());
    StepFrames(5);
    EXPECT_NEAR(rig.driver->fallWeight(), 1, 1e-4f);
    EXPECT_GT(animator.GetFloat("JumpBlend"), 0) << "falling blends toward 1";

    ASSERT_GT(StepUntil([&] { return rig.controller()->grounded(); }), 0);
    EXPECT_TRUE(Fired(animator, "Land")) << "a fall of 4 m lands hard";
    // Dropping from a height isn't a jump, so only the landing may fire.
    EXPECT_FALSE(Fired(animator, "Jump"));
    // The landing sets the target to 0.75, and the same frame already relaxes it by 0.25 * 0.02 *
    // 10 = 0.05, so 0.8 is read here.
    EXPECT_NEAR(rig.driver->targetSquashAndStretch(), 0.75f + 0.25f * 0.02f * 10, 1e-4f);
    StepFrames(10);
    // The weight falls as fast as it rose, so ten frames are enough to empty the layer from 1.
    EXPECT_NEAR(rig.driver->fallWeight(), 0, 1e-4f);
    EXPECT_FLOAT_EQ(animator.GetLayerWeight(falling), 0);
    EXPECT_NEAR(rig.driver->targetSquashAndStretch(), 1, 0.15f);
}

TEST_F(ActorAnimationTest, AJumpFromTheGroundAndOneInTheAirSetTheirIndexTheTriggerAndTheBlendAtOnce) {
    Rig rig = Standing();
    engine::Animator& animator = *rig.animator;
    // A value far from -1, so that the check below can tell a blend written at once from one that
    // eases.
    animator.SetFloat("JumpBlend", 0.3f);

    rig.mover()->Jump(8);
    EXPECT_TRUE(Fired(animator, "Jump"));
    EXPECT_EQ(animator.GetInteger("JumpIndex"), 0);
    EXPECT_FLOAT_EQ(animator.GetFloat("JumpBlend"), -1);
    // No frame has passed since the jump, so the stretch still has its full starting value.
    EXPECT_FLOAT_EQ(rig.driver->targetSquashAndStretch(), 1.2f);

    StepFrames(5);
    EXPECT_LT(animator.GetFloat("JumpBlend"), -0.9f) << "rising at 8 m/s maps past -1";
    rig.mover()->Jump(8);
    EXPECT_TRUE(Fired(animator, "Jump"));
    // He is off the ground now, which is what selects the second index.
    EXPECT_EQ(animator.GetInteger("JumpIndex"), 1);

    ASSERT_GT(StepUntil([&] { return rig.controller()->grounded(); }), 0);
    StepFrames(5);
    rig.mover()->Jump(8);
    // Index 0 although it is the third jump: what counts is whether he stands on the ground, not
    // how often he has jumped.
    EXPECT_EQ(animator.GetInteger("JumpIndex"), 0) << "a second jump from the ground";
}

// The model's height follows the factor and its width and depth the inverse, over the starting scale.
TEST_F(ActorAnimationTest, SquashAndStretchScaleTheModelAroundItsStartingScale) {
    // With a starting scale of 2, a driver that wrote the factor itself instead of multiplying by
    // the start would fail.
    Rig rig = Standing(RigOptions().Scaled(2));
    auto scale = [&] { return rig.model->transform().localScale(); };
    EXPECT_FLOAT_EQ(scale().y, 2);

    // Raises the event without a real jump, so the hero stays on the floor and no landing disturbs
    // the numbers.
    rig.controller()->jumpEvent().Invoke();
    StepFrames(1);
    // The order matters: the target relaxes first, to 1.192, and the current factor then moves a
    // fifth of the way toward that, to 1.0384. Following the unrelaxed 1.2 would give 1.04. The
    // height becomes 2.0768 and the width about 1.926.
    const float target = 1.2f + (1 - 1.2f) * 0.02f * 2;  // a stretch relaxes at 2 per second
    const float current = 1 + (target - 1) * 0.02f * 10;
    EXPECT_NEAR(rig.driver->targetSquashAndStretch(), target, 1e-5f);
    EXPECT_NEAR(rig.driver->currentSquashAndStretch(), current, 1e-5f);
    EXPECT_NEAR(scale().y, 2 * current, 1e-5f);
    EXPECT_NEAR(scale().x, 2 / current, 1e-5f);
    EXPECT_NEAR(scale().z, 2 / current, 1e-5f);

    rig.controller()->bigLandEvent().Invoke();
    EXPECT_TRUE(Fired(*rig.animator, "Land"));
    StepFrames(1);
    // The landing overwrites what is left of the stretch, so the sum starts from 0.75 and not from
    // the earlier target.
    EXPECT_NEAR(rig.driver->targetSquashAndStretch(), 0.75f + 0.25f * 0.02f * 10, 1e-5f)
        << "a squash relaxes at 10 per second";
    EXPECT_LT(scale().y, 2 * current);
    StepSeconds(2);
    // Both factors end at 1, so the model regains its starting size without drift.
    EXPECT_NEAR(scale().y, 2, 1e-3f);
}

TEST_F(ActorAnimationTest, ASoftLandingPlaysNothing) {
    Rig rig = Standing();
    rig.controller()->smallLandEvent().Invoke();
    EXPECT_FALSE(Fired(*rig.animator, "Land"));
    // Still the resting value, so a soft landing neither fires the trigger nor squashes the model.
    EXPECT_FLOAT_EQ(rig.driver->targetSquashAndStretch(), 1);
}

// ---- hits, death, revival, interaction -------------------------------------------------------------

TEST_F(ActorAnimationTest, HitsTriggerGetHitAndDeathAndRevivalSetDeadEachTime) {
    Rig rig = Standing();
    engine::Animator& animator = *rig.animator;
    DamageInfo hit;
    // 30 leaves him alive, while the 500 further down kills him. Together they show that a hit
    // alone doesn't set the flag.
    hit.amount = 30;

    rig.health->DamageReceived(hit);
    EXPECT_TRUE(Fired(animator, "GetHit"));
    EXPECT_FALSE(animator.GetBool("Dead"));
    hit.amount = 500;
    rig.health->DamageReceived(hit);
    // The hit that kills him still counts as a hit, so the trigger and the flag are both set.
    EXPECT_TRUE(Fired(animator, "GetHit"));
    EXPECT_TRUE(animator.GetBool("Dead"));

    rig.health->Revive();
    EXPECT_FALSE(animator.GetBool("Dead"));
    // The same damage again after the revival: the driver must still be listening to a health part
    // that has died once.
    rig.health->DamageReceived(hit);
    EXPECT_TRUE(animator.GetBool("Dead")) << "the second death";
}

// One gesture and whether it must set the Interact trigger.
struct InteractCase {
    const char* name;
    InteractableData::AnimationType type;
    bool plays;
};

class ActorAnimationInteractTest : public ActorAnimationTest,
                                   public ::testing::WithParamInterface<InteractCase> {};

TEST_P(ActorAnimationInteractTest, AnInteractionPlaysOnlyThePressAndGrabGestures) {
    Rig rig = Standing();
    auto* data = engine::Assets::Create<InteractableData>("Lever");
    data->animationType = GetParam().type;
    auto* lever = engine::GameObject::Create("Lever")->AddComponent<Interactable>();
    lever->SetInteractableData(data);
    // The event is raised directly with the lever, so the hero needn't stand near it or press
    // anything.
    rig.interaction->interactEvent().Invoke(lever);
    EXPECT_EQ(Fired(*rig.animator, "Interact"), GetParam().plays);
}

INSTANTIATE_TEST_SUITE_P(Gestures, ActorAnimationInteractTest,
                         ::testing::Values(InteractCase{"None", InteractableData::AnimationType::None, false},
                                           InteractCase{"Press", InteractableData::AnimationType::Press,
                                                        true},
                                           InteractCase{"Grab", InteractableData::AnimationType::Grab, true}),
                         CaseName());

// ---- conversations ---------------------------------------------------------------------------------

class ActorAnimationConversationTest : public ActorAnimationTest {
protected:
    void SetUp() override {
        jory = engine::Assets::Create<CharacterData>("Jory");
        elder = engine::Assets::Create<CharacterData>("Elder");
        rig = Standing(RigOptions().Playing(jory));
        // The listener: a second actor two metres ahead, his head a little higher.
        listener = MakeRig<Actor_Animation>(RigOptions().Named("Elder").At({0, 0, 2}).Playing(elder));
        // The two heads differ in height, so a look between them has a slope that can be checked.
        listener.conversation->SetHeadHeight(2);
        StepFrames(2);
        // Mission dialogue is the type in which heads turn. A test that needs another one destroys
        // this conversation and puts its own in the member before adding lines.
        conversation = Talk(Conversation::ConversationType::MissionDialogue);
    }

    // A conversation of `type` with no fades, forced form, alignment or conversation camera; its
    // lines bring both actors in once it runs.
    static Conversation* Talk(Conversation::ConversationType type) {
        auto* talk = engine::GameObject::Create("Talk")->AddComponent<Conversation>();
        talk->SetConversationType(type);
        talk->SetFadeToBlack(false);
        talk->SetForceTransformToJory(false);
        talk->SetAlignPlayerToSpeaker(false);
        talk->SetUseConversationCamera(false);
        return talk;
    }

    // Runs the conversation from its first node, through the conversation system; a lighter type
    // takes the frame it needs to begin.
    void Run() {
        conversation->StartConversation(nullptr);
        // A type that stops gameplay has begun by the time StartConversation returns, so stepping
        // a frame for it would only use up time of the first node.
        if (!conversation->stopsGameplay()) StepFrames(1);
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_NE(conversation->currentConversationAction(), nullptr);
    }
    // Ends the current node; the run starts and announces the next, as in play.
    void Next() { veyran::testing::AdvanceConversation(*conversation); }

    // A node of the conversation: a child of its root, which the node added before leads to.
    template <class Node>
    Node* Add(Conversation* talk) {
        // Copied before the new component exists, so its last entry is the previous node. Taken
        // afterwards, it could be the new node, which would then lead to itself. The first node
        // finds the list empty and isn't linked from anywhere.
        const std::vector<ConversationAction*> before = talk->actions();
        engine::GameObject* object = engine::GameObject::Create("Node");
        object->transform().SetParent(&talk->transform(), false);
        Node* node = object->AddComponent<Node>();
        if (!before.empty()) before.back()->Connect(0, node);
        return node;
    }
    // A pause in the conversation, held until Next: the node before it may be one that finishes at
    // once, which the run would otherwise pass in the same frame.
    void Pause() { Add<ConAct_Wait>(conversation)->SetWaitTime(1000); }

    // A dialogue line holds until it is closed (nobody closes it here), so every line waits for Next.
    ConAct_Speak* Line(CharacterData* speaker, CharacterData* to, engine::AnimationClip* clip = nullptr) {
        ConAct_Speak* line = Add<ConAct_Speak>(conversation);
        line->SetCharacters(speaker, to);
        // With a null clip the driver turns to the speaker's own talk clips, if he has any and the
        // line allows it. Looping is off; tests that want it call this helper again.
        SpeakerAnimation(*line, clip, false, nullptr);
        line->SetText("Well met.");
        return line;
    }

    engine::AnimationClip* Clip(const char* name) {
        // One second long, which the test that waits for the end of speaking relies on.
        return engine::Assets::Create<engine::AnimationClip>(name, 1.0f);
    }
    // Reads the first actor's copy of the controller. The listener has his own, which must be
    // asked for separately. An empty slot gives null.
    engine::AnimationClip* Slot(const char* slot) const {
        return rig.driver->overrideController()->GetOverride(slot);
    }

    CharacterData* jory = nullptr;
    CharacterData* elder = nullptr;
    Rig rig;
    Rig listener;
    Conversation* conversation = nullptr;
};

TEST_F(ActorAnimationConversationTest, TwoLinesOfOneCharacterAlternateTheSlotPairsOneThenZero) {
    engine::Animator& animator = *rig.animator;
    engine::AnimationClip* wave = Clip("Wave");
    Line(jory, elder, wave);
    engine::AnimationClip* shrug = Clip("Shrug");
    engine::AnimationClip* shrugLoop = Clip("Shrug Loop");
    ConAct_Speak* second = Line(jory, elder);
    SpeakerAnimation(*second, shrug, true, shrugLoop);

    Run();
    // The index starts at 0 and is flipped before a clip is placed, so the first line uses pair 1
    // and the second goes back to pair 0.
    EXPECT_EQ(animator.GetInteger("ConversationIndex"), 1);
    EXPECT_EQ(Slot("Conversation_Base1"), wave);
    EXPECT_TRUE(Fired(animator, "Conversation"));
    EXPECT_TRUE(animator.GetBool("ConversationFace"));
    EXPECT_FALSE(animator.GetBool("ConversationLoop"));

    Next();
    ASSERT_EQ(conversation->currentConversationAction(), second);
    EXPECT_EQ(animator.GetInteger("ConversationIndex"), 0);
    EXPECT_EQ(Slot("Conversation_Base0"), shrug);
    EXPECT_EQ(Slot("Conversation_Loop0"), shrugLoop);
    EXPECT_EQ(Slot("Conversation_Base1"), wave) << "the other pair keeps the last clip to blend from";
    EXPECT_TRUE(animator.GetBool("ConversationLoop"));
    EXPECT_TRUE(Fired(animator, "Conversation"));

    EXPECT_EQ(listener.animator->GetInteger("ConversationIndex"), 0) << "the listener's model plays nothing";
    EXPECT_FALSE(listener.animator->GetTrigger("Conversation"));
    EXPECT_EQ(listener.driver->overrideController()->GetOverride("Conversation_Base1"), nullptr)
        << "each actor has its own copy of the slots";
}

TEST_F(ActorAnimationConversationTest, ALineWithoutAClipOfItsOwnTalksWithTheCharactersClipsOnlyWhenAsked) {
    engine::Animator& animator = *rig.animator;
    ConAct_Speak* plain = Line(jory, elder);
    {
        ConAct_Speak::Staging staging;
        // This line has no clip and doesn't ask for the default ones, while the two after it do.
        staging.playDefaultConvoAnimation = false;
        plain->SetStaging(staging);
    }
    Line(jory, elder);
    Line(jory, elder);
    Run();
    EXPECT_FALSE(Fired(animator, "Conversation"));
    // A line that plays nothing doesn't flip the index, so it still has its starting value.
    EXPECT_EQ(rig.driver->conversationClipIndex(), 0);

    Next();
    EXPECT_FALSE(Fired(animator, "Conversation")) << "no talk clips to pick from";

    engine::AnimationClip* talk = Clip("Talk");
    // Filled in while the conversation runs, so the list has to be read as each line starts. With
    // a single entry the pick is certain.
    jory->talkAnimations = {talk};
    Next();
    EXPECT_TRUE(Fired(animator, "Conversation"));
    // Pair 1 although this is the third line: the two silent ones before it didn't use up a turn.
    EXPECT_EQ(Slot("Conversation_Base1"), talk);
}

TEST_F(ActorAnimationConversationTest, AnAnimationNodeOfThisCharacterPlaysItsClipInTheNextPair) {
    engine::Animator& animator = *rig.animator;
    auto* dance = Add<ConAct_Animation>(conversation);
    dance->SetCharacterData(jory);
    dance->SetAnimationClip(Clip("Dance"), true);
    Pause();
    auto* theirs = Add<ConAct_Animation>(conversation);
    theirs->SetCharacterData(elder);
    theirs->SetAnimationClip(Clip("Bow"), false);
    Pause();
    auto* empty = Add<ConAct_Animation>(conversation);
    empty->SetCharacterData(jory);
    empty->SetAnimationClip(nullptr, false);
    Pause();
    Run();  // the dance, then its pause
    EXPECT_EQ(animator.GetInteger("ConversationIndex"), 1);
    EXPECT_EQ(Slot("Conversation_Base1"), dance->animationClip());
    EXPECT_TRUE(animator.GetBool("ConversationLoop"));
    EXPECT_TRUE(Fired(animator, "Conversation"));

    // Each Next ends a pause, and the run passes through one animation node to the pause after it.
    // The trigger was cleared by the check above, so a true one here would be a new firing.
    Next();
    EXPECT_FALSE(Fired(animator, "Conversation")) << "another character's animation";
    Next();
    EXPECT_FALSE(Fired(animator, "Conversation")) << "no clip";
    // Still 1 from the dance: neither the other character's node nor the one without a clip moved
    // it.
    EXPECT_EQ(rig.driver->conversationClipIndex(), 1);
}

TEST_F(ActorAnimationConversationTest, TheTalkingFaceAndLoopEndWhenTheLineIsNoLongerSpokenAndOnStop) {
    engine::Animator& animator = *rig.animator;
    ConAct_Speak* line = Line(jory, elder, Clip("Wave"));
    // Sets the loop without a separate loop clip, which shows that the flag follows the staging's
    // setting and not the presence of a clip.
    SpeakerAnimation(*line, line->speakerAnimationClip(), true, nullptr);
    ConAct_Speak* again = Line(jory, elder);
    SpeakerAnimation(*again, Clip("Point"), true, nullptr);
    Run();
    StepFrames(3);
    EXPECT_TRUE(animator.GetBool("ConversationFace")) << "while he speaks nothing is written";
    EXPECT_TRUE(animator.GetBool("ConversationLoop"));

    // Past the clip's second the line waits for the press that closes it, no longer spoken.
    for (int frame = 0; frame < 200 && line->isSpeaking(); ++frame) StepFrames(1);
    ASSERT_FALSE(line->isSpeaking());
    // The node is still running, so the reset below comes from the end of speaking and not from
    // the end of the node.
    ASSERT_TRUE(line->actionRunning());
    // The driver notices the silence in its own update, so it needs one frame.
    StepFrames(1);
    EXPECT_FALSE(animator.GetBool("ConversationFace"));
    EXPECT_FALSE(animator.GetBool("ConversationLoop"));

    Next();
    // The second line must have raised the flag again, or the stop would have nothing to reset.
    ASSERT_TRUE(animator.GetBool("ConversationLoop"));
    conversation->StopConversation();
    // No frame is stepped after the stop, so the reset happens within that call.
    EXPECT_FALSE(animator.GetBool("ConversationLoop")) << "the stop resets the animation";
    EXPECT_FALSE(rig.driver->lookingAt());
}

// The head bone is 1.6 m up and the listener's head 2 m: the point is two thirds of the way there.
TEST_F(ActorAnimationConversationTest, AMissionDialogueLineTurnsTheSpeakersHeadTowardTheListenerAndBack) {
    Line(jory, elder, Clip("Wave"));
    Run();
    ASSERT_TRUE(rig.driver->lookingAt());
    // Comes to 1.6 + 0.4 * 0.666 = 1.8664.
    const float h = kHeadHeight + (2 - kHeadHeight) * 0.666f;
    EXPECT_NEAR(rig.driver->lookAtPoint().y, h, 1e-4f);
    // The full distance to the listener: only the height is blended, not the depth.
    EXPECT_NEAR(rig.driver->lookAtPoint().z, 2, 1e-4f);

    // The point is known at once but the head eases toward it, so the pose is checked only after a
    // second.
    StepSeconds(1);
    // A rise of 0.2664 m over 2 m is about 7.6 degrees. The head's forward vector has length 1, so
    // the arcsine of its y gives the angle it really has.
    const float elevation = std::atan2(h - kHeadHeight, 2.0f) * engine::math::kRad2Deg;
    const engine::Vector3 facing = rig.head->transform().forward();
    EXPECT_NEAR(std::asin(facing.y) * engine::math::kRad2Deg, elevation, 0.05f) << "the head looks up at him";

    conversation->StopConversation();
    StepSeconds(1);
    EXPECT_NEAR(rig.head->transform().forward().y, 0, 1e-3f) << "and eases back to the animated pose";
}

// One conversation type and speaker, and whether the first actor must look at the other.
struct LookCase {
    const char* name;
    Conversation::ConversationType type;
    bool ownLine;  // the line is this actor's, else the listener's
    bool looks;
};

class ActorAnimationLookTest : public ActorAnimationConversationTest,
                               public ::testing::WithParamInterface<LookCase> {};

TEST_P(ActorAnimationLookTest, HeadsTurnOnlyInMissionDialogue) {
    // The one made by SetUp goes first, and its replacement is stored in the same member because
    // Line adds its nodes there.
    engine::DestroyImmediate(&conversation->gameObject());
    conversation = Talk(GetParam().type);
    GetParam().ownLine ? Line(jory, elder) : Line(elder, jory);
    Run();
    EXPECT_EQ(rig.driver->lookingAt(), GetParam().looks);
    if (GetParam().looks) {
        // The listener stands at z 2, and the first actor looks there whether he speaks himself or
        // is spoken to.
        EXPECT_NEAR(rig.driver->lookAtPoint().z, 2, 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Types, ActorAnimationLookTest,
    ::testing::Values(
        LookCase{"OwnLineInMissionDialogue", Conversation::ConversationType::MissionDialogue, true, true},
        LookCase{"TheirLineInMissionDialogue", Conversation::ConversationType::MissionDialogue, false, true},
        LookCase{"OwnLineInACutscene", Conversation::ConversationType::Cutscene, true, false},
        LookCase{"TheirLineInAQuip", Conversation::ConversationType::MissionQuip, false, false}),
    CaseName());

TEST_F(ActorAnimationConversationTest, ALookTargetWhoIsNotAMemberLeavesThePointAsItWas) {
    Line(jory, elder);
    // Only character data, with no actor in the scene to look at.
    CharacterData* stranger = engine::Assets::Create<CharacterData>("Stranger");
    Line(jory, stranger);
    Run();
    // Taken during the first line, when the point was set from the listener's head.
    const engine::Vector3 before = rig.driver->lookAtPoint();
    // Moved away so that a driver which fell back to the last listener would give itself away by a
    // changed point.
    listener.hero.object->transform().SetPosition({5, 0, 5});
    Next();
    EXPECT_TRUE(rig.driver->lookingAt());
    EXPECT_EQ(rig.driver->lookAtPoint(), before);
}

// ---- missing parts ---------------------------------------------------------------------------------

// A driver that counts its handlers, to show the events reach an override and reach it once.
class CountingDriver : public Actor_Animation {
public:
    int hits = 0;

protected:
    // Calls the base version as well, so the trigger is still set and the test can check the count
    // and the normal effect together.
    void PlayGetHit(const DamageInfo& damageInfo) override {
        ++hits;
        Actor_Animation::PlayGetHit(damageInfo);
    }
};

TEST_F(ActorAnimationTest, EventsReachADerivedDriversOverrideOnceHoweverOftenReferencesAreAssigned) {
    Floor();
    Rig rig = MakeRig<CountingDriver>();
    StepFrames(1);
    // If each assignment attached the handlers again, the one hit below would be counted more than
    // once.
    rig.hero.actor->AssignActorReferences();
    rig.hero.actor->AssignActorReferences();
    DamageInfo hit;
    hit.amount = 1;
    rig.health->DamageReceived(hit);
    // The rig holds the driver by its base type; the cast is valid because this rig was made with
    // CountingDriver.
    EXPECT_EQ(static_cast<CountingDriver*>(rig.driver)->hits, 1);
    EXPECT_TRUE(Fired(*rig.animator, "GetHit"));
}

TEST_F(ActorAnimationTest, WithoutAnAnimatorTheDriverListensToNothingAndReportsNothing) {
    Floor();
    Rig rig = MakeRig<CountingDriver>(RigOptions().WithoutAnimator());
    StepFrames(3);
    DamageInfo hit;
    hit.amount = 1;
    rig.health->DamageReceived(hit);
    rig.controller()->jumpEvent().Invoke();
    // The count stays at zero because without an animator the driver doesn't attach its handlers
    // at all, rather than attaching them and returning early.
    EXPECT_EQ(static_cast<CountingDriver*>(rig.driver)->hits, 0);
    EXPECT_EQ(log.Count(LogLevel::Error, ""), 0);
    EXPECT_EQ(rig.model->transform().localScale().y, 1);
}

TEST_F(ActorAnimationTest, AModelWithoutAFallingLayerStillGetsEverythingElse) {
    Floor();
    Rig rig = MakeRig<Actor_Animation>(RigOptions().At({0, 2, 0}).WithoutLayers());
    StepFrames(10);
    // The weight is still tracked, at 0.1 a frame for ten frames, although there is no layer to
    // write it to.
    EXPECT_NEAR(rig.driver->fallWeight(), 1, 1e-4f);
    EXPECT_GT(rig.animator->GetFloat("JumpBlend"), 0);
    EXPECT_EQ(log.Count(LogLevel::Error, ""), 0);
}

TEST_F(ActorAnimationTest, TheTemplateControllerIsCopiedSoTheAnimatorRunsItsOwn) {
    Floor();
    Rig first = MakeRig<Actor_Animation>();
    // Set 3 m apart, so that the two heroes don't push each other.
    Rig second = MakeRig<Actor_Animation>(RigOptions().Named("Second").At({3, 0, 0}));
    StepFrames(1);
    engine::AnimatorOverrideController* own = first.driver->overrideController();
    EXPECT_NE(own, Template(true));
    EXPECT_NE(own, second.driver->overrideController());
    EXPECT_EQ(first.animator->runtimeAnimatorController(), own);
    // A clip put into one copy must show up neither in the template nor in the other actor's copy.
    // Sharing would let one actor's clips play on another.
    own->SetClip("Attack_Base1", engine::Assets::Create<engine::AnimationClip>("Jab", 0.5f));
    EXPECT_EQ(Template(true)->GetOverride("Attack_Base1"), nullptr);
    EXPECT_EQ(second.driver->overrideController()->GetOverride("Attack_Base1"), nullptr);
}

// Initialisation runs again at every form switch: the actor keeps the one copy, which goes with it.
TEST_F(ActorAnimationTest, TheActorKeepsOneCopyThroughReinitialisationAndReleasesItWithItself) {
    Floor();
    Rig rig = MakeRig<Actor_Animation>();
    StepFrames(1);
    // The Ref turns false once the copy is destroyed, which a raw pointer couldn't show.
    engine::Ref<engine::AnimatorOverrideController> own(rig.driver->overrideController());
    // Counted after the first copy was made, so a new copy at each of the three calls below would
    // raise the number by three.
    const size_t assets = runtime->assets().count();
    for (int i = 0; i < 3; ++i) rig.driver->InitializeBehaviour(rig.hero.actor);
    EXPECT_EQ(rig.driver->overrideController(), own.Get());
    EXPECT_EQ(runtime->assets().count(), assets);

    engine::DestroyImmediate(rig.hero.object);
    EXPECT_FALSE(own);
    // Exactly one asset fewer: the actor takes its own copy with it and nothing else.
    EXPECT_EQ(runtime->assets().count(), assets - 1);
    EXPECT_NE(Template(true), nullptr) << "the authored template stays";
}

}  // namespace
