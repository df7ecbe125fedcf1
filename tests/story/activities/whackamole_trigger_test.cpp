// The hiding creature that rises at a random spot, waits for a player in its volume, sinks, hides
// and rises again elsewhere, and the sounds that go with it.

#include "story/activities/whackamole_trigger.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "foundation/gameevents/trigger_object.h"
#include "player/actor/actor.h"
#include "story/activities/whackamole_sound.h"
#include "support/runtime_fixture.h"

void PrintTo(Whackamole_Trigger::MoleState state, std::ostream* out) {
    static constexpr const char* kNames[] = {"Waiting", "Sinking", "Hiding", "Rising"};
    *out << kNames[static_cast<int>(state)];
}

namespace {

using engine::LogLevel;
using engine::Vector3;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using State = Whackamole_Trigger::MoleState;

constexpr float kMotion = 0.5f;
constexpr float kWait = 1;
constexpr float kHide = 2;
const Vector3 kOffset{0, -2, 0};

// A mole under a board with spots at x = 0, 10, 20..., its volume and a hero who can step in.
class WhackamoleTest : public veyran::testing::RuntimeTest {
protected:
    Whackamole_Trigger* Mole(int spots, const std::function<void(Whackamole_Trigger&)>& change = {}) {
        engine::GameObject* board = engine::GameObject::Create("Board");
        board->transform().SetPosition({100, 0, 0});  // the spots are local: world positions must not leak in
        mover = engine::GameObject::Create("Mole");
        mover->transform().SetParent(&board->transform(), false);
        std::vector<engine::Ref<engine::GameObject>> positions;
        for (int i = 0; i < spots; ++i) {
            engine::GameObject* spot = engine::GameObject::Create("Spot" + std::to_string(i));
            spot->transform().SetParent(&board->transform(), false);
            spot->transform().SetLocalPosition({10.f * i, 1, 0});
            positions.emplace_back(spot);
        }
        volume = engine::GameObject::Create("Volume")->AddComponent<TriggerObject>();
        auto* mole = engine::GameObject::Create("Whackamole")->AddComponent<Whackamole_Trigger>();
        mole->SetObjectMover(mover);
        mole->SetSpawnPositions(positions);
        mole->SetMovementOffset(kOffset);
        mole->SetWaitDuration(kWait);
        mole->SetHideDuration(kHide);
        mole->SetMotionDuration(kMotion);
        mole->SetTrigger(volume);
        if (change) change(*mole);
        mole->changeWhackamoleStateEvent().AddListener([this](State state) { states.push_back(state); });
        return mole;
    }
    Vector3 MoverAt() const { return mover->transform().localPosition(); }
    void Enter() { volume->Trigger(hero); }
    void Leave() { volume->ResetTrigger(hero); }

    Actor* hero = engine::GameObject::Create("Hero")->AddComponent<Actor>();
    engine::GameObject* mover = nullptr;
    TriggerObject* volume = nullptr;
    std::vector<State> states;
};

MATCHER_P(Near, expected, "") {
    return glm::distance(arg, expected) < 1e-3f;
}

// Up from hidden at its spot, up for good with nobody about, down once the hero is in and the wait
// is over, hidden for its time, then up again; the only spot is always the one it comes back to.
TEST_F(WhackamoleTest, RisesWaitsForAPlayerSinksHidesAndRisesAgain) {
    Whackamole_Trigger* mole = Mole(1);
    StepFrames(1);
    EXPECT_EQ(mole->currentState(), State::Rising);
    StepSeconds(kMotion / 2 - 0.02f);
    EXPECT_NEAR(MoverAt().y, 0, 0.05f) << "half way up after half the rise";
    StepSeconds(kMotion / 2 + 0.04f);
    EXPECT_EQ(mole->currentState(), State::Waiting);
    EXPECT_THAT(MoverAt(), Near(Vector3{0, 1, 0}));

    StepSeconds(30);
    EXPECT_EQ(mole->currentState(), State::Waiting) << "nobody in the volume: it waits for ever";
    EXPECT_THAT(states, IsEmpty()) << "the first rise is not announced";

    Enter();
    StepFrames(1);
    EXPECT_EQ(mole->currentState(), State::Sinking);
    EXPECT_THAT(states, ElementsAre(State::Sinking));
    StepSeconds(kMotion + 0.04f);
    EXPECT_EQ(mole->currentState(), State::Hiding);
    EXPECT_THAT(MoverAt(), Near(Vector3{0, 1, 0} + kOffset));
    StepSeconds(kHide - 0.1f);
    EXPECT_EQ(mole->currentState(), State::Hiding);
    StepSeconds(0.14f);
    EXPECT_EQ(mole->currentState(), State::Rising);
    EXPECT_THAT(states, ElementsAre(State::Sinking, State::Rising));
    EXPECT_EQ(mole->currentIndex(), 0);
    StepSeconds(kMotion + 0.04f);
    EXPECT_THAT(MoverAt(), Near(Vector3{0, 1, 0})) << "back at its only spot";
}

// A hero already inside when it comes up does not cut the rise or the wait after it short; one who
// leaves before the wait is over does not make it sink.
TEST_F(WhackamoleTest, TheRiseAndTheWaitRunTheirCourseWhoeverIsInside) {
    Whackamole_Trigger* mole = Mole(1);
    StepFrames(1);
    Enter();
    StepSeconds(kMotion - 0.1f);
    EXPECT_EQ(mole->currentState(), State::Rising);
    StepSeconds(0.14f);
    EXPECT_EQ(mole->currentState(), State::Waiting);
    StepSeconds(kWait * 0.9f - 0.1f);  // the shortest wait the random factor allows
    EXPECT_EQ(mole->currentState(), State::Waiting);
    StepSeconds(kWait * 0.2f + 0.1f);  // past the longest
    EXPECT_EQ(mole->currentState(), State::Sinking);

    StepSeconds(kMotion + kHide + kMotion + 0.2f);  // down, hidden, up again
    ASSERT_EQ(mole->currentState(), State::Waiting);
    Leave();
    StepSeconds(kWait * 3);
    EXPECT_EQ(mole->currentState(), State::Waiting);
    Enter();
    StepFrames(1);
    EXPECT_EQ(mole->currentState(), State::Sinking) << "the wait was long over";
}

// Each new spot is drawn among all of them, sometimes the same as before; the spot is local to the
// mover's parent. A curve that overshoots never drives the mole past its poses.
TEST_F(WhackamoleTest, NewSpotsAreDrawnFromAllOfThemAndTheCurveIsClamped) {
    engine::Random::Seed(7);
    Whackamole_Trigger* mole =
        Mole(3, [](Whackamole_Trigger& m) { m.SetMotionCurve(engine::AnimationCurve::Linear(0, -1, 1, 2)); });
    StepFrames(1);
    Enter();
    std::vector<int> seen(3, 0);
    bool repeated = false;
    int previous = -1;
    for (int round = 0; round < 40; ++round) {
        ASSERT_EQ(mole->currentState(), State::Rising);
        const int index = mole->currentIndex();
        ++seen[index];
        repeated |= index == previous;
        previous = index;
        const Vector3 spot{10.f * index, 1, 0};
        EXPECT_THAT(MoverAt(), Near(spot + kOffset)) << "a new spot starts hidden";
        StepFrames(2);
        EXPECT_THAT(MoverAt(), Near(spot + kOffset)) << "a curve below 0 holds it hidden";
        StepSeconds(kMotion);
        EXPECT_THAT(MoverAt(), Near(spot)) << "a curve above 1 holds it at the spot";
        for (int frame = 0; frame < 1000 && mole->currentState() != State::Rising; ++frame) StepFrames(1);
    }
    for (int count : seen) EXPECT_GT(count, 0);
    EXPECT_TRUE(repeated) << "the same spot may come twice in a row";
}

struct AuthoringFault {
    const char* name;
    std::function<void(Whackamole_Trigger&)> change;
    const char* logged;
    friend void PrintTo(const AuthoringFault& fault, std::ostream* out) { *out << fault.name; }
};

class WhackamoleAuthoringTest : public WhackamoleTest,
                                public ::testing::WithParamInterface<AuthoringFault> {};

// Each fault is refused at start with one error that names it; the mole stays where it was put,
// says nothing, and a hero stepping in changes nothing.
TEST_P(WhackamoleAuthoringTest, IsRefusedWithOneErrorAndTheMoleStaysStill) {
    Whackamole_Trigger* mole = Mole(2, GetParam().change);
    mover->transform().SetLocalPosition({3, 3, 3});
    StepFrames(1);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, GetParam().logged));
    Enter();
    StepSeconds(10);
    EXPECT_THAT(states, IsEmpty());
    EXPECT_THAT(MoverAt(), Near(Vector3{3, 3, 3}));
    EXPECT_EQ(mole->currentState(), State::Rising);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, WhackamoleAuthoringTest,
    ::testing::Values(AuthoringFault{"NoSpots", [](Whackamole_Trigger& m) { m.SetSpawnPositions({}); },
                                     "no spawn positions"},
                      AuthoringFault{"MissingSpot",
                                     [](Whackamole_Trigger& m) {
                                         m.SetSpawnPositions({engine::Ref<engine::GameObject>()});
                                     },
                                     "spawn position that is missing"},
                      AuthoringFault{"NoMotionTime", [](Whackamole_Trigger& m) { m.SetMotionDuration(0); },
                                     "motion duration"},
                      AuthoringFault{"NegativeMotionTime",
                                     [](Whackamole_Trigger& m) { m.SetMotionDuration(-1); },
                                     "motion duration"},
                      AuthoringFault{"NoVolume", [](Whackamole_Trigger& m) { m.SetTrigger(nullptr); },
                                     "no trigger volume"}),
    [](const auto& info) { return std::string(info.param.name); });

// A mole with nothing to move: refused the same way.
TEST_F(WhackamoleTest, AMoleWithNothingToMoveIsRefused) {
    Whackamole_Trigger* mole = Mole(2, [](Whackamole_Trigger& m) { m.SetObjectMover(nullptr); });
    StepSeconds(5);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no object to move"));
    EXPECT_EQ(mole->currentState(), State::Rising);
}

// ---- The sounds -----------------------------------------------------------------------------------

constexpr const char* kRise = "event:/Mole/Rise";
constexpr const char* kSink = "event:/Mole/Sink";

// One rise and one sink sound per cycle at the sound object, none for the first rise; an empty path
// leaves its sound out.
TEST_F(WhackamoleTest, SoundsPlayOnRisingAndSinkingAtTheirObject) {
    engine::Audio::LoadCatalog({{{kRise, 300}, {kSink, 300}}, {}});
    Whackamole_Trigger* mole = Mole(1);
    engine::GameObject* at = engine::GameObject::Create("SoundPoint");
    at->transform().SetPosition({4, 5, 6});
    auto* sound = engine::GameObject::Create("MoleSound")->AddComponent<Whackamole_Sound>();
    sound->SetWhackamole(mole);
    sound->SetObject(at);
    sound->SetRisingEvent(kRise);
    sound->SetSinkingEvent(kSink);
    auto* quiet = engine::GameObject::Create("QuietSound")->AddComponent<Whackamole_Sound>();
    quiet->SetWhackamole(mole);  // no paths: plays nothing and fails nothing
    StepFrames(1);
    Enter();
    StepSeconds(kMotion + kWait * 1.1f + 0.1f);
    ASSERT_EQ(mole->currentState(), State::Sinking);
    EXPECT_TRUE(engine::Audio::InstancesOf(kRise).empty());
    ASSERT_EQ(engine::Audio::InstancesOf(kSink).size(), 1u);
    EXPECT_THAT(engine::Audio::InstancesOf(kSink)[0]->attributes.position, Near(Vector3{4, 5, 6}));
    StepSeconds(kMotion + kHide + 0.1f);
    ASSERT_EQ(mole->currentState(), State::Rising);
    EXPECT_EQ(engine::Audio::InstancesOf(kRise).size(), 1u);
    EXPECT_EQ(engine::Audio::InstancesOf(kSink).size(), 1u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// Disabling the sound silences it and every other listener of the mole's state event; the mole
// itself carries on.
TEST_F(WhackamoleTest, DisablingTheSoundClearsEveryListenerOfTheStateEvent) {
    engine::Audio::LoadCatalog({{{kRise, 300}, {kSink, 300}}, {}});
    Whackamole_Trigger* mole = Mole(1);
    auto* sound = engine::GameObject::Create("MoleSound")->AddComponent<Whackamole_Sound>();
    sound->SetWhackamole(mole);
    sound->SetSinkingEvent(kSink);
    StepFrames(1);
    sound->SetEnabled(false);
    Enter();
    StepSeconds(kMotion + kWait * 1.1f + 0.1f);
    EXPECT_EQ(mole->currentState(), State::Sinking);
    EXPECT_TRUE(engine::Audio::InstancesOf(kSink).empty());
    EXPECT_THAT(states, IsEmpty()) << "the fixture's own listener went too";
}

}  // namespace
