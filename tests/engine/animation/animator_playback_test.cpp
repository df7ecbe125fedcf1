/*
 * Plays clips on an Animator and compares the events its receivers hear with hand-worked lists.
 * Time moves in two ways: StepFrames runs whole engine frames of 0.02 s, while Advance moves a
 * single animator by a chosen amount. Receivers sit on the animator's own object and write into
 * one shared list, so the list shows order across events, receivers and late updates. Later tests
 * change things from inside a handler, count allocations during playback, and check refused
 * settings and the bone search.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animation_event_receiver.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/animation/animator_state_hook.h"
#include "engine/animation/detail/animation_service.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "support/allocation_counter.h"
#include "support/printers.h"
#include "support/runtime_fixture.h"

namespace {

using engine::AnimationClip;
using engine::Animator;
using engine::LogLevel;
using ::testing::ElementsAre;
using veyran::testing::CaseName;
using veyran::testing::PrintTo;

// Writes each event it hears as "Name" or "Name(text)", with "@frame" when asked, into a shared list.
class EventLog final : public engine::Component, public engine::AnimationEventReceiver {
public:
    // Call this before any event can arrive, as lines_ starts null and is written through
    // unchecked. The list stays the caller's, and several receivers may share it.
    void Attach(std::vector<std::string>& lines, bool withFrame) {
        lines_ = &lines;
        withFrame_ = withFrame;
    }
    std::function<void(const engine::AnimationEvent&)> onEvent;  // runs after the line is written

    void OnAnimationEvent(const engine::AnimationEvent& e) override {
        std::string line = e.functionName;
        if (!e.stringParameter.empty()) line += "(" + e.stringParameter + ")";
        if (withFrame_) line += "@" + std::to_string(engine::Time::frameCount());
        lines_->push_back(line);
        // The callback comes last because some tests destroy this component from inside it; by
        // then the line is in the list and no member is read afterwards.
        if (onEvent) onEvent(e);
    }

private:
    void LateUpdate() override {
        // Marks where the late update falls in a frame, so the list can show that events are
        // raised before it.
        if (withFrame_) lines_->push_back("late@" + std::to_string(engine::Time::frameCount()));
    }

    std::vector<std::string>* lines_ = nullptr;
    bool withFrame_ = false;
};

// Counts what it hears, allocating nothing.
class EventCounter final : public engine::Component, public engine::AnimationEventReceiver {
public:
    int count = 0;
    void OnAnimationEvent(const engine::AnimationEvent&) override { ++count; }
};

class AnimatorPlaybackTest : public veyran::testing::RuntimeTest {
protected:
    AnimationClip* Clip(const char* name, float length, bool loop) {
        return engine::Assets::Create<AnimationClip>(name, length, loop);
    }
    // Each call adds one more receiver writing to the same list, so with two of them an event
    // normally gives two lines.
    EventLog* AddLog(bool withFrame = false) {
        EventLog* receiver = model->AddComponent<EventLog>();
        receiver->Attach(heard, withFrame);
        return receiver;
    }

    // Declared before animator, whose initializer adds its component to this object.
    engine::GameObject* model = engine::GameObject::Create("Model");
    Animator* animator = model->AddComponent<Animator>();
    std::vector<std::string> heard;
};

// ---- events ----------------------------------------------------------------------------------------

TEST_F(AnimatorPlaybackTest, EachEventIsRaisedOnceInTheFrameThatCrossesItsTime) {
    AnimationClip* clip = Clip("Walk", 0.2f, false);
    clip->AddEvent(0.05f, "WalkStep", "left");
    // Added second but due first: events are raised by time, and the order of adding only settles
    // ties such as the two at 0.05 s.
    clip->AddEvent(0, "Begin");
    clip->AddEvent(0.05f, "Dust");  // same time: after the one added first
    clip->AddEvent(0.2f, "End");
    AddLog(true);
    animator->Play(*clip);
    StepFrames(20);  // frames of 0.02 s: 0.05 s falls in frame 3, the end in frame 10 or 11

    ASSERT_EQ(heard.size(), 24u) << ::testing::PrintToString(heard);  // 4 events and 20 late calls
    EXPECT_THAT(std::vector(heard.begin(), heard.begin() + 7),
                ElementsAre("Begin@1", "late@1", "late@2", "WalkStep(left)@3", "Dust@3", "late@3", "late@4"));
    // Ten frames of 0.02 s add up to 0.2 s only within float rounding, so the end may be crossed
    // in frame 10 or 11. Adding the two counts accepts either frame but still demands exactly one
    // "End".
    EXPECT_EQ(
        std::count(heard.begin(), heard.end(), "End@10") + std::count(heard.begin(), heard.end(), "End@11"),
        1);
    EXPECT_FALSE(animator->IsPlaying(0));
    // Twenty frames make 0.4 s, twice the clip's length, yet a clip that does not loop stops at 1
    // and keeps its state as the current one.
    EXPECT_FLOAT_EQ(animator->GetCurrentNormalizedTime(0), 1);
    EXPECT_EQ(animator->GetCurrentStateName(0), "Walk");
}

// A looping clip of 0.5 s with events at its start, middle and end, played for 1.25 s in steps of
// several sizes: the same events in the same order, whichever way the steps fall on the loop ends.
struct LoopCase {
    const char* name;
    float step;
    int steps;
};

class AnimatorLoopTest : public AnimatorPlaybackTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(AnimatorLoopTest, ALoopingClipRaisesItsEventsAgainOnEveryPass) {
    AnimationClip* clip = Clip("Run", 0.5f, true);
    clip->AddEvent(0, "Start");
    clip->AddEvent(0.25f, "RunStep", "right");
    clip->AddEvent(0.5f, "Last");
    AddLog();
    animator->Play(*clip);
    for (int i = 0; i < GetParam().steps; ++i) animator->Advance(GetParam().step);

    // The 1.25 s cover two full passes and half of a third: 3 + 3 + 2 = 8 events. "Last", at the
    // clip's very end, comes before the "Start" of the next pass, and the final "RunStep" shows
    // that an event exactly where a step ends is raised by that step.
    EXPECT_THAT(heard, ElementsAre("Start", "RunStep(right)", "Last", "Start", "RunStep(right)", "Last",
                                   "Start", "RunStep(right)"));
    // Normalized time goes on counting passes, 1.25 / 0.5 = 2.5, whereas the state time is the
    // place within the current pass, 1.25 - 2 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(animator->GetCurrentNormalizedTime(0), 2.5f);
    EXPECT_FLOAT_EQ(animator->GetCurrentStateTime(0), 0.25f);
    EXPECT_TRUE(animator->IsPlaying(0));
}

// Step times count is 1.25 s in each case. These steps are sums of powers of two, which floats
// hold exactly, so the play head lands on the loop ends without rounding.
INSTANTIATE_TEST_SUITE_P(Steps, AnimatorLoopTest,
                         ::testing::Values(LoopCase{"OneLongStep", 1.25f, 1},
                                           LoopCase{"EighthSteps", 0.125f, 10},
                                           LoopCase{"StepsOnTheLoopEnds", 0.25f, 5}),
                         CaseName());

// Speed and time scale stretch the frames that move the play head: an event at 0.51 s is reached
// after 26 frames of 0.02 s at speed 1 and after 13 at speed 2; at 0 nothing moves, not even over
// time 0.
struct SpeedCase {
    const char* name;
    float speed;
    float timeScale;
    // Expected lines after the late-update marks are taken out; empty when the play head never
    // moves.
    std::vector<std::string> heard;
};

class AnimatorSpeedTest : public AnimatorPlaybackTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(AnimatorSpeedTest, SpeedAndTimeScaleSetWhenThePlayHeadCrossesAnEvent) {
    AnimationClip* clip = Clip("Swing", 2, false);
    clip->AddEvent(0, "Start");
    // 0.51 s lies between two frame ends, 0.50 and 0.52 at speed 1 or 0.48 and 0.52 at speed 2, so
    // rounding cannot shift the event to a neighbouring frame.
    clip->AddEvent(0.51f, "GroltSwingPoleLaunch");
    AddLog(true);
    animator->SetSpeed(GetParam().speed);
    engine::Time::SetTimeScale(GetParam().timeScale);
    animator->Play(*clip);
    StepFrames(30);
    std::erase_if(heard, [](const std::string& line) { return line.starts_with("late"); });
    EXPECT_EQ(heard, GetParam().heard);
}

INSTANTIATE_TEST_SUITE_P(
    Speeds, AnimatorSpeedTest,
    ::testing::Values(SpeedCase{"SpeedOne", 1, 1, {"Start@1", "GroltSwingPoleLaunch@26"}},
                      SpeedCase{"SpeedTwo", 2, 1, {"Start@1", "GroltSwingPoleLaunch@13"}},
                      SpeedCase{"TimeScaleTwo", 1, 2, {"Start@1", "GroltSwingPoleLaunch@13"}},
                      SpeedCase{"SpeedZero", 0, 1, {}}, SpeedCase{"TimeScaleZero", 1, 0, {}}),
    CaseName());

TEST_F(AnimatorPlaybackTest, APausedClipGoesOnFromWhereItStoodWhenTimeRunsAgain) {
    AnimationClip* clip = Clip("Kick", 1, false);
    clip->AddEvent(0, "Start");
    clip->AddEvent(0.03f, "ScooterPush");
    AddLog();
    animator->Play(*clip);
    StepFrames(1);
    animator->SetSpeed(0);
    StepFrames(10);
    EXPECT_THAT(heard, ElementsAre("Start"));
    animator->SetSpeed(1);
    // The first frame reached 0.02 s and the ten paused ones added nothing, so this frame ends at
    // 0.04 s and crosses the event at 0.03 s. Had the pause counted, the state time below would be
    // 0.24 s.
    StepFrames(1);
    EXPECT_THAT(heard, ElementsAre("Start", "ScooterPush"));
    EXPECT_NEAR(animator->GetCurrentStateTime(0), 0.04f, 1e-6f);
}

TEST_F(AnimatorPlaybackTest, ALayerAtWeightZeroPlaysOnButRaisesNothing) {
    auto* controller = engine::Assets::Create<engine::AnimatorController>("Hero");
    const int attack = controller->AddLayer("Attack", 0);
    animator->SetRuntimeAnimatorController(controller);
    AnimationClip* clip = Clip("Punch", 1, true);
    clip->AddEvent(0.25f, "Hit");
    clip->AddEvent(0.75f, "Hit", "late");
    AddLog();
    animator->Play(*clip, attack);
    // This step crosses the first "Hit" at 0.25 s while the weight is 0. That event is lost, not
    // held back: once the weight rises, only the one at 0.75 s is heard.
    animator->Advance(0.5f);
    EXPECT_TRUE(heard.empty());
    EXPECT_FLOAT_EQ(animator->GetCurrentStateTime(attack), 0.5f);
    animator->SetLayerWeight(attack, 0.1f);
    animator->Advance(0.5f);
    EXPECT_THAT(heard, ElementsAre("Hit(late)"));
}

TEST_F(AnimatorPlaybackTest, PlayingAgainStartsOverAndAStartTimeSkipsWhatLiesBefore) {
    auto* controller = engine::Assets::Create<engine::AnimatorController>("Hero");
    controller->AddState(0, "Land", "Land_Base");
    AnimationClip* clip = Clip("Land", 1, false);
    clip->AddEvent(0, "Land");
    clip->AddEvent(0.25f, "FootDown");
    controller->SetClip("Land_Base", clip);
    animator->SetRuntimeAnimatorController(controller);
    AddLog();

    animator->Play("Land");
    animator->Advance(0.5f);
    animator->Play("Land");
    animator->Advance(0.5f);
    // Both events lie before the start point, so this third play adds nothing; the four lines
    // expected below come from the first two plays.
    animator->Play("Land", 0, 0.5f);
    animator->Advance(1);
    EXPECT_THAT(heard, ElementsAre("Land", "FootDown", "Land", "FootDown"));
    EXPECT_EQ(animator->GetCurrentClip(0), clip);

    animator->Play("Fly");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "layer \"Base Layer\" has no state \"Fly\""));
    EXPECT_EQ(animator->GetCurrentStateName(0), "Land") << "the layer plays on";
}

// Writes "layer:length" of each entry it is told of.
class EntryLog final : public engine::AnimatorStateHook {
public:
    std::vector<std::string> entries;
    void OnStateEnter(Animator& animator, int layer, float length) override {
        // std::to_string writes 2.5 as "2.500000", so its first four characters give "2.50" and a
        // full entry reads "Model 1:2.50".
        entries.push_back(animator.gameObject().name() + " " + std::to_string(layer) + ":" +
                          std::to_string(length).substr(0, 4));
    }
};

TEST_F(AnimatorPlaybackTest, AStateHookIsToldEachTimeTheStateIsEnteredWithItsLength) {
    auto* controller = engine::Assets::Create<engine::AnimatorController>("Npc");
    const int talk = controller->AddLayer("Talk", 1);
    controller->AddState(talk, "Talking", "Conversation_Base0");
    controller->AddState(talk, "Idle", "Idle_Base");
    controller->SetClip("Conversation_Base0", Clip("Wave", 2.5f, false));
    auto hook = std::make_shared<EntryLog>();
    controller->AddStateHook(talk, "Talking", hook);
    controller->AddStateHook(0, "Talking", hook);  // layer 0 has no such state
    EXPECT_TRUE(log.Contains(LogLevel::Error, "layer 0 has no state \"Talking\""));
    animator->SetRuntimeAnimatorController(controller);

    animator->Play("Talking", talk);
    // The hook belongs to "Talking" alone, so entering "Idle" adds no entry; it only makes the
    // next play a fresh entry from another state.
    animator->Play("Idle", talk);
    // A start partway in does not shorten what the hook is told: the second entry again holds the
    // clip's full 2.50.
    animator->Play("Talking", talk, 0.5f);
    EXPECT_THAT(hook->entries, ElementsAre("Model 1:2.50", "Model 1:2.50"));
}

// ---- the frame -------------------------------------------------------------------------------------

TEST_F(AnimatorPlaybackTest, OnlyEnabledAnimatorsOnActiveObjectsAreStepped) {
    AnimationClip* clip = Clip("Idle", 0.1f, true);
    clip->AddEvent(0.01f, "Blink");
    AddLog();
    animator->Play(*clip);
    animator->SetEnabled(false);
    // A disabled animator ignores even a direct Advance, not just the frames that follow.
    animator->Advance(1);
    StepFrames(5);
    model->SetActive(true);
    EXPECT_TRUE(heard.empty());
    // The animator is enabled and its object switched off with no frame between, so the next five
    // frames test the inactive object by itself.
    animator->SetEnabled(true);
    model->SetActive(false);
    StepFrames(5);
    EXPECT_TRUE(heard.empty());
    model->SetActive(true);
    StepFrames(1);
    EXPECT_THAT(heard, ElementsAre("Blink"));
}

TEST_F(AnimatorPlaybackTest, ReceiversDestroyedMidClipHearNoMore) {
    AnimationClip* clip = Clip("Run", 0.1f, true);
    clip->AddEvent(0.01f, "RunStep", "left");
    clip->AddEvent(0.01f, "Splash");
    EventLog* first = AddLog();
    EventLog* second = AddLog();
    // The first one ends the second at once: it misses even the event it was about to hear.
    first->onEvent = [&](const engine::AnimationEvent&) { engine::DestroyImmediate(second); };
    animator->Play(*clip);
    StepFrames(1);
    // Two receivers and two events would make four lines; the second receiver, gone during the
    // first event, contributes none.
    EXPECT_THAT(heard, ElementsAre("RunStep(left)", "Splash"));

    // Destroyed by the usual, end-of-frame way: it hears the rest of that frame, then nothing.
    first->onEvent = [&](const engine::AnimationEvent&) { engine::Destroy(first); };
    heard.clear();
    StepFrames(10);  // the event comes round in frames 6 and 11
    // Both lines come from frame 6, where the receiver outlives its own Destroy call until the
    // frame ends. Frame 11 raises the events with nobody left to write them.
    EXPECT_THAT(heard, ElementsAre("RunStep(left)", "Splash"));
}

TEST_F(AnimatorPlaybackTest, AModelDestroyedByItsOwnEventEndsThePass) {
    AnimationClip* clip = Clip("Die", 1, false);
    clip->AddEvent(0.01f, "Die");
    // Due at the same moment as "Die", so it shows that the pass stops between two events of one
    // step and not merely at the next frame.
    clip->AddEvent(0.01f, "Fall");
    clip->AddEvent(0.02f, "Land");
    EventLog* receiver = AddLog();
    receiver->onEvent = [&](const engine::AnimationEvent&) { engine::DestroyImmediate(model); };
    animator->Play(*clip);
    StepFrames(3);
    EXPECT_THAT(heard, ElementsAre("Die"));
    // The destroyed animator was the only one here, so a count of zero shows that the service no
    // longer holds it.
    EXPECT_EQ(runtime->Get<engine::AnimationService>().count(), 0u);
}

TEST_F(AnimatorPlaybackTest, AHandlerThatPlaysAnotherClipEndsTheOldPass) {
    AnimationClip* attack = Clip("Attack", 1, false);
    attack->AddEvent(0.1f, "Hit");
    attack->AddEvent(0.1f, "Hit", "second");
    AnimationClip* recover = Clip("Recover", 1, false);
    recover->AddEvent(0, "Recover");
    EventLog* receiver = AddLog();
    receiver->onEvent = [&](const engine::AnimationEvent& e) {
        // The name check matters: "Recover" reaches this handler too, and playing the clip again
        // on it would start it over.
        if (e.functionName == "Hit") animator->Play(*recover);
    };
    animator->Play(*attack);
    animator->Advance(0.5f);
    animator->Advance(0.5f);
    // The second "Hit" shares its time with the first but belongs to the clip that was replaced,
    // so it is dropped. The new clip's event at 0 is heard by the end of the second step.
    EXPECT_THAT(heard, ElementsAre("Hit", "Recover"));
    EXPECT_EQ(animator->GetCurrentStateName(0), "Recover");
}

TEST_F(AnimatorPlaybackTest, SteppingAPlayingLoopAllocatesNothing) {
    AnimationClip* clip = Clip("Run", 0.1f, true);
    clip->AddEvent(0, "GroltSwingPoleLaunch");
    // The text is too long for a string's inline buffer, so copying it while raising the event
    // would allocate and be counted.
    clip->AddEvent(0.05f, "RunStep", "a text longer than a short string");
    auto* counter = model->AddComponent<EventCounter>();
    animator->Play(*clip);
    // The parameter's first use and two frames of playback happen before counting starts, which
    // leaves room for one-time allocations; only the steady loop must make none.
    animator->SetFloat("MoveSpeed", 0);
    StepFrames(2);
    {
        veyran::testing::AllocationCounter allocations;
        for (int frame = 0; frame < 10; ++frame) {
            animator->SetFloat("MoveSpeed", 0.1f * frame);
            StepFrames(1);
        }
        EXPECT_EQ(allocations.count(), 0);
    }
    // Twelve frames make 0.24 s, which crosses events at 0, 0.05, 0.10, 0.15 and 0.20 s, hence
    // five.
    EXPECT_GE(counter->count, 5) << "the loop went round and raised its events";
}

// ---- settings and bones ----------------------------------------------------------------------------

TEST_F(AnimatorPlaybackTest, BadClipDataAndSpeedsAreLoggedAndRefused) {
    AnimationClip* clip = Clip("Jump", 1, false);
    // The lengths are tried first so that the events are judged against the unchanged length of 1:
    // 1.5 s lies past the end and -0.1 s before the start. Two lengths and two events give the
    // four errors counted below.
    clip->SetLength(-1);
    clip->SetLength(std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(clip->length(), 1);
    clip->AddEvent(1.5f, "Land");
    clip->AddEvent(-0.1f, "Land");
    EXPECT_TRUE(clip->events().empty());
    // Negative and NaN speeds are refused and the old speed of 1 stays. Zero is a valid speed,
    // which other tests here use as a pause.
    animator->SetSpeed(-1);
    animator->SetSpeed(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(animator->speed(), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "AnimationClip \"Jump\""), 4);
    EXPECT_EQ(log.Count(LogLevel::Error, "speed of"), 2);
}

TEST_F(AnimatorPlaybackTest, BonesAreFoundByNameAtAnyDepthBelowTheModel) {
    engine::GameObject* hips = engine::GameObject::Create("Hips");
    engine::GameObject* spine = engine::GameObject::Create("Spine");
    engine::GameObject* head = engine::GameObject::Create("Head");
    engine::GameObject* elsewhere = engine::GameObject::Create("Hand");
    hips->transform().SetParent(&model->transform());
    spine->transform().SetParent(&hips->transform());
    head->transform().SetParent(&spine->transform());
    EXPECT_EQ(animator->FindBone("Head"), &head->transform());
    EXPECT_EQ(animator->FindBone("Hips"), &hips->transform());
    // "Hand" exists but was never given a parent under the model, so the search must stay within
    // the model's own children and their descendants. The lookup after it shows that names are
    // matched by case.
    EXPECT_EQ(animator->FindBone("Hand"), nullptr) << elsewhere->name() << " is not below the model";
    EXPECT_EQ(animator->FindBone("head"), nullptr);
}

}  // namespace
