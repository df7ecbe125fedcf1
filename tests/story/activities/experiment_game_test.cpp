// The heating game along a pipe: blobs flow over heating points, lit burners near a point heat a
// passing blob one level each point, blobs score their levels as they leave, and the end of the
// experiment wins at the target or starts over.

#include "story/activities/experiment_game.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "engine/scene/transform.h"
#include "forms/ability_objects/flammable.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/utility/global_references.h"
#include "story/activities/experiment_game_goo.h"
#include "support/game_event_recorder.h"
#include "support/runtime_fixture.h"

namespace {

using Corvo::Common::GameEvents::GameEventData;
using Corvo::Common::GameEvents::GameEventManager;
using engine::LogLevel;
using veyran::testing::GameEventRecorder;

constexpr float kSpeed = 0.5f;  // pipe units per second: a blob takes 2.1 s to leave
const engine::Color kCold{0, 0, 1, 1}, kWarm{1, 1, 0, 1}, kHot{1, 0, 0, 1};

// A pipe along +z with heating points at 0.3 (world z 3) and 0.7 (world z 7), a blob template
// with three colours, and burners placed by each test.
class ExperimentGameTest : public veyran::testing::RuntimeTest {
protected:
    ExperimentGame* Game(const std::function<void(ExperimentGame&)>& change = {}) {
        pipe = engine::GameObject::Create("Pipe");
        pipe->transform().SetPosition({0, 2, 0});
        std::vector<engine::Ref<engine::GameObject>> points;
        for (float z : {3.f, 7.f}) {
            engine::GameObject* point = engine::GameObject::Create("Heat point");
            point->transform().SetPosition({0, 0, z});
            points.emplace_back(point);
        }
        material = engine::Assets::Create<engine::Material>("Goo material");
        auto* game = engine::GameObject::Create("Experiment")->AddComponent<ExperimentGame>();
        game->SetGooPrefab(engine::Assets::Create<engine::Prefab>("Goo", [this](engine::GameObject& root) {
            auto* renderer = root.AddComponent<engine::Renderer>();
            renderer->SetSharedMaterial(material);
            auto* goo = root.AddComponent<ExperimentGame_Goo>();
            goo->SetGooRenderer(renderer);
            goo->SetGooWidth(0.2f);
            goo->SetGooSpeed(kSpeed);
            goo->SetGooColors(colours);
        }));
        game->SetGooParent(pipe);
        game->SetBurnPipeLocations({0.3f, 0.7f});
        game->SetBurnWorldLocations(points);
        game->SetScoreNeeded(2);
        game->SetExperimentOverEvent(over);
        game->SetEventsOnInitialize({initialized.Send()});
        game->SetEventsOnWin({won.Send()});
        if (change) change(*game);
        game->SetFlammables(burners);
        return game;
    }
    // A burner standing at `at`, lit for good when `lit`.
    Flammable* Burner(const engine::Vector3& at, bool lit = true) {
        engine::GameObject* object = engine::GameObject::Create("Burner");
        object->transform().SetPosition(at);
        auto* burner = object->AddComponent<Flammable>();
        burner->SetInfiniteBurnTime(true);
        burner->SetLightOnStart(lit);
        burners.emplace_back(burner);
        return burner;
    }
    ExperimentGame_Goo* OnlyGoo() const {
        std::vector<ExperimentGame_Goo*> goos;
        pipe->GetComponentsInChildren(goos);
        return goos.size() == 1 ? goos[0] : nullptr;
    }
    std::string Logged() const {
        std::string all;
        for (const engine::LogEntry& entry : log.entries()) all += entry.text + "\n";
        return all;
    }
    void EndExperiment() { GameEventManager::Invoke(over, {}); }

    // The burners look their shared light and put-out channels up here.
    GlobalReferences* globals = engine::Assets::Create<GlobalReferences>("GlobalReferences");
    engine::GameObject* pipe = nullptr;
    engine::Material* material = nullptr;
    std::vector<engine::Color> colours{kCold, kWarm, kHot};
    std::vector<engine::Ref<Flammable>> burners;
    GameEventData* over = engine::Assets::Create<GameEventData>("ExperimentOver");
    GameEventRecorder initialized{"ExperimentStarted"};
    GameEventRecorder won{"ExperimentWon"};
};

// The first blob comes 3 s in, shows as its clip of the pipe, is heated at both points and warms
// toward the hottest colour, scores 2 as it leaves; the end of the experiment at exactly the target
// wins, and the game goes on.
TEST_F(ExperimentGameTest, ABlobHeatedAtBothPointsScoresTwoAndTheTargetWins) {
    Burner({0.5f, 0, 3});
    Burner({0, 0, 7.5f});
    ExperimentGame* game = Game();
    StepSeconds(2.9f);
    EXPECT_EQ(initialized.count(), 1u);
    EXPECT_EQ(game->liveGoos(), 0);
    StepSeconds(0.2f);
    ASSERT_EQ(game->liveGoos(), 1);
    ExperimentGame_Goo* goo = OnlyGoo();
    ASSERT_NE(goo, nullptr);
    EXPECT_EQ(goo->transform().position(), engine::Vector3(0, 2, 0)) << "at the pipe's origin";
    StepSeconds(1.8f);  // past both points, not yet out
    ASSERT_EQ(game->liveGoos(), 1);
    EXPECT_EQ(goo->heatLevels(), 2);
    const engine::Material* shown = goo->GetComponent<engine::Renderer>()->material();
    EXPECT_NEAR(shown->GetFloat("_ClipEnd") - shown->GetFloat("_ClipStart"), 0.2f, 1e-4f);
    EXPECT_NEAR(shown->GetFloat("_ClipStart") + 0.1f, goo->gooPosition(), 1e-4f);
    EXPECT_GT(shown->GetColor("_Color").r, 0.5f) << "warming from blue toward red";
    EXPECT_EQ(game->score(), 0);
    StepSeconds(0.5f);
    EXPECT_EQ(game->liveGoos(), 0);
    EXPECT_EQ(game->score(), 2);

    EndExperiment();
    EXPECT_EQ(won.count(), 1u);
    EXPECT_EQ(initialized.count(), 1u) << "a win does not start over";
    EXPECT_EQ(game->score(), 2);
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << Logged();
}

// Below the target the end starts the game over: score 0, every blob gone, the initialise events
// again and the next blob 3 s later. An unheated blob costs a point, never below 0.
TEST_F(ExperimentGameTest, BelowTheTargetTheEndStartsOverAndAnUnheatedBlobCostsAPoint) {
    Flammable* near = Burner({0, 0, 3});
    ExperimentGame* game = Game();
    StepSeconds(3.1f + 2.2f);
    EXPECT_EQ(game->score(), 1);
    near->PutOutFire();
    StepSeconds(23);  // the second blob, cold, has come and gone
    EXPECT_EQ(game->score(), 0);
    StepSeconds(23);  // and a third: nothing below 0
    EXPECT_EQ(game->score(), 0);

    // Catch a blob inside the pipe, then end the experiment.
    for (int frame = 0; frame < 2000 && game->liveGoos() == 0; ++frame) StepFrames(1);
    ASSERT_EQ(game->liveGoos(), 1);
    EndExperiment();
    EXPECT_TRUE(won.empty());
    EXPECT_EQ(initialized.count(), 2u);
    StepFrames(1);
    EXPECT_EQ(game->liveGoos(), 0) << "the blob in the pipe went with the old game";
    EXPECT_EQ(OnlyGoo(), nullptr);
    StepSeconds(2.9f);
    EXPECT_EQ(game->liveGoos(), 0);
    StepSeconds(0.2f);
    EXPECT_EQ(game->liveGoos(), 1) << "the next blob 3 s after the restart";
}

struct HeatCase {
    const char* name;
    std::vector<engine::Vector3> lit;  // burners alight from the start
    int score;                         // the first blob's, from 0
    friend void PrintTo(const HeatCase& c, std::ostream* out) { *out << c.name; }
};

class ExperimentHeatTest : public ExperimentGameTest, public ::testing::WithParamInterface<HeatCase> {};

// Levels are per heating point: heated over many frames or by two burners, a point counts once;
// reach is 2 m on the ground plane, whatever the height.
TEST_P(ExperimentHeatTest, TheFirstBlobScoresOneLevelPerHeatedPoint) {
    for (const engine::Vector3& at : GetParam().lit) Burner(at);
    Burner({0, 0, 7}, false);  // unlit: heats nothing
    ExperimentGame* game = Game();
    StepSeconds(3.1f + 2.2f);
    EXPECT_EQ(game->liveGoos(), 0);
    EXPECT_EQ(game->score(), GetParam().score);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExperimentHeatTest,
    ::testing::Values(HeatCase{"NoneLit", {}, 0}, HeatCase{"TwoBurnersAtOnePoint", {{0, 0, 3}, {1, 0, 3}}, 1},
                      HeatCase{"HighAboveThePointStillReaches", {{1.9f, 8, 3}}, 1},
                      HeatCase{"JustOutOfReach", {{1.5f, 0, 4.5f}}, 0},
                      HeatCase{"OnEitherSideOfThePipe", {{0, 0, 3}, {-1, 0, 7}, {1, 0, 7}}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

struct AuthoringCase {
    const char* name;
    std::function<void(ExperimentGame&)> change;
    const char* logged;
    friend void PrintTo(const AuthoringCase& c, std::ostream* out) { *out << c.name; }
};

class ExperimentAuthoringTest : public ExperimentGameTest,
                                public ::testing::WithParamInterface<AuthoringCase> {};

// Each fault is logged once, and the game plays on with what it has, without failing.
TEST_P(ExperimentAuthoringTest, IsLoggedOnceAndTheGamePlaysOn) {
    Burner({0, 0, 3});
    Burner({0, 0, 7});
    Game(GetParam().change);
    StepSeconds(30);
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << Logged();
    EXPECT_TRUE(log.Contains(LogLevel::Error, GetParam().logged)) << Logged();
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ExperimentAuthoringTest,
    ::testing::Values(
        AuthoringCase{"NoTemplate", [](ExperimentGame& g) { g.SetGooPrefab(nullptr); }, "no goo template"},
        AuthoringCase{"TemplateWithoutGoo",
                      [](ExperimentGame& g) {
                          g.SetGooPrefab(
                              engine::Assets::Create<engine::Prefab>("Empty", [](engine::GameObject&) {}));
                      },
                      "has no ExperimentGame_Goo"},
        AuthoringCase{"UnpairedPoint",
                      [](ExperimentGame& g) {
                          g.SetBurnPipeLocations({0.3f, 0.7f, 0.9f});
                      },
                      "3 pipe positions for 2 world points"},
        AuthoringCase{"NoEndEvent", [](ExperimentGame& g) { g.SetExperimentOverEvent(nullptr); },
                      "no end-of-experiment event"}),
    [](const auto& info) { return std::string(info.param.name); });

// A blob with fewer colours than its heat levels keeps its hottest colour, logged once.
TEST_F(ExperimentGameTest, TooFewColoursHoldTheLastOneWithOneError) {
    colours = {kCold, kWarm};
    Burner({0, 0, 3});
    Burner({0, 0, 7});
    ExperimentGame* game = Game();
    StepSeconds(3.1f + 1.8f);
    ASSERT_EQ(game->liveGoos(), 1);
    EXPECT_NEAR(OnlyGoo()->currentGooColor().g, 1, 0.2f) << "toward the warm colour";
    StepSeconds(0.5f);
    EXPECT_EQ(game->score(), 2);
    EXPECT_EQ(log.Count(LogLevel::Error, "2 colours for 2 heat levels"), 1);
}

}  // namespace
