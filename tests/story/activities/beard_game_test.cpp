// The beard scene: frozen players, cursors steered by stick or mouse, a pour that grows the hairs
// within its brush, three camera stations and the end, and the hold given back also when the scene
// is removed midway.

#include "story/activities/beard_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "content/heroes/hero_builder.h"
#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/screen.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "engine/scene/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/rich_text_label.h"
#include "player/actor/actor.h"
#include "player/camera/actor_camera2.h"
#include "player/camera/camera_zone_static.h"
#include "player/input/input_device_data.h"
#include "player/input/input_system_character.h"
#include "player/movement/actor_movement.h"
#include "player/movement/gravity_freeze.h"
#include "player/movement/movement_source.h"
#include "player/movement/rotation_source.h"
#include "player/multiplayer/multiplayer.h"
#include "story/activities/cutscenes.h"
#include "support/game_event_recorder.h"
#include "support/runtime_fixture.h"
#include "ui/hud/hud.h"
#include "ui/hud/hud_extra_controls.h"

namespace {

using Corvo::Common::Input::InputButton;
using engine::LogLevel;
using veyran::testing::GameEventRecorder;

constexpr const char* kPourSound = "event:/Beard/Pour";
constexpr float kFull = 0.0333f;

struct Player {
    veyran::content::Hero hero;
    HUD_ExtraControls* controls = nullptr;
};

class BeardGameTest : public veyran::testing::RuntimeTest {
protected:
    void Players(int count) {
        for (int i = 0; i < count; ++i) {
            veyran::content::HeroOptions options;
            options.forms = false;
            options.name = i == 0 ? "Jory" : "Dax";
            options.position = {2.0f * static_cast<float>(i), 0, 0};
            Player& player = players.emplace_back();
            player.hero = veyran::content::BuildHero(options);
            player.controls = MakeHud(player.hero.actor);
        }
        if (count == 2) Multiplayer::BeginMultiplayer();
        StepFrames(2);
    }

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

    // The scene: three stations along +x, the camera zone at the first, a cursor template with its
    // pour effect, one beard part for one head joint, and the end triggers counted.
    BeardGame* Game(const std::function<void(BeardGame&)>& change = {}) {
        engine::GameObject* object = engine::GameObject::Create("Beard Scene");
        game = object->AddComponent<BeardGame>();
        for (float x : {0.f, 10.f, 20.f}) {
            engine::GameObject* station = engine::GameObject::Create("Station");
            station->transform().SetPosition({x, 5, 0});
            game->_cameraPositions.emplace_back(station);
        }
        game->_cameraZone = zone = engine::GameObject::Create("Zone")->AddComponent<CameraZone_Static>();
        game->_cursorPrefab = engine::Assets::Create<engine::Prefab>("Cursor", [](engine::GameObject& root) {
            engine::GameObject* effect = engine::GameObject::Create("Pour");
            effect->transform().SetParent(&root.transform(), false);
            effect->AddComponent<engine::ParticleSystem>();
        });
        beardPart = engine::GameObject::Create("Beard");
        headJoint = engine::GameObject::Create("Head");
        game->_beardParents.emplace_back(beardPart);
        game->_headJoints.emplace_back(headJoint);
        game->_endTriggers.push_back(ended.Send());
        if (change) change(*game);
        return game;
    }

    // A hair where the lead's game camera sees viewport point (x, y); it rides with the camera, so
    // it stays there wherever the rig goes.
    engine::GameObject* Hair(float x, float y) {
        engine::Camera* camera = players[0].hero.cameraRig->camera();
        engine::GameObject* hair = engine::GameObject::Create("Hair");
        hair->transform().SetPosition(camera->ViewportToWorldPoint({x, y, 3}));
        hair->transform().SetParent(&camera->transform(), true);
        game->_beardHairs.emplace_back(hair);
        return hair;
    }
    // `count` hairs right under the first cursor's pour: together they give `count` growth a second.
    void HairsUnderThePour(int count) {
        for (int i = 0; i < count; ++i) Hair(0.5f, 0.5f - BeardGame::kPourOffset);
    }

    static size_t Holds(const Player& player) {
        Actor_Movement* mover = player.hero.mover;
        auto tagged = [](const auto* request) { return request->tag() == BeardGame::kTag; };
        const auto& moves = mover->movementGroup().movementSources();
        const auto& yaws = mover->yawRotationGroup().rotationSources();
        const auto& freezes = mover->gravityFreezeGroup().gravityFreezes();
        return std::count_if(moves.begin(), moves.end(), tagged) +
               std::count_if(yaws.begin(), yaws.end(), tagged) +
               std::count_if(freezes.begin(), freezes.end(), tagged);
    }
    void ExpectHeld(bool held) {
        for (const Player& player : players) {
            EXPECT_EQ(Holds(player), held ? 3u : 0u) << player.hero.object->name();
        }
        EXPECT_EQ(Cutscenes::inCutscene(), held);
        if (players.size() == 2) {
            EXPECT_EQ(Multiplayer::cameraSplit(), !held);
        }
    }

    static void Press(InputButton& button) { button.UpdateButton(true); }
    void Tap(InputButton& button) {
        button.UpdateButton(true);
        StepFrames(1);
        button.UpdateButton(false);
        StepFrames(1);
    }
    InputSystem_Character& Input(size_t player) { return *players[player].hero.character; }

    // Pours with the lead's pad until the station offers the next control.
    void PourUntilNextIsOffered() {
        Press(Input(0).jump);
        for (int frame = 0; frame < 500 && !game->nextHUDControlActive(); ++frame) StepFrames(1);
        Input(0).jump.UpdateButton(false);
        StepFrames(1);
        ASSERT_TRUE(game->nextHUDControlActive());
    }

    std::string Logged() const {
        std::string all;
        for (const engine::LogEntry& entry : log.entries()) all += entry.text + "\n";
        return all;
    }

    std::vector<Player> players;
    BeardGame* game = nullptr;
    CameraZone_Static* zone = nullptr;
    engine::GameObject* beardPart = nullptr;
    engine::GameObject* headJoint = nullptr;
    GameEventRecorder ended{"BeardDone"};
};

// One player through the three stations: frozen from the start, the controls in his HUD, interact
// refused before the growth is reached, the camera zone carried to each station, and the end
// triggers once with everything given back.
TEST_F(BeardGameTest, OnePlayerGrowsThroughTheThreeStationsToTheEnd) {
    Players(1);
    Game();
    HairsUnderThePour(40);
    const engine::Vector3 feet = players[0].hero.position();
    StepFrames(1);

    ExpectHeld(true);
    EXPECT_EQ(&beardPart->transform().parent()->gameObject(), headJoint);
    EXPECT_EQ(players[0].controls->controls().size(), 2u);
    ASSERT_EQ(game->cursorPositions().size(), 1u);
    EXPECT_FLOAT_EQ(game->cursorPositions()[0].x, 0.5f);

    Tap(Input(0).interact);
    EXPECT_EQ(game->currentCameraPosition(), 0) << "interact before the growth is reached does nothing";

    for (int station = 0; station < BeardGame::kStations; ++station) {
        SCOPED_TRACE(station);
        PourUntilNextIsOffered();
        EXPECT_GT(game->totalGrowthAmount(), game->_requiredGrowthAmount);
        EXPECT_EQ(players[0].controls->controls().size(), 3u);
        EXPECT_EQ(ended.count(), 0u);
        Tap(Input(0).interact);
        if (station + 1 < BeardGame::kStations) {
            EXPECT_EQ(game->currentCameraPosition(), station + 1);
            EXPECT_EQ(game->totalGrowthAmount(), 0);
            EXPECT_EQ(players[0].controls->controls().size(), 2u);
            ExpectHeld(true);
            StepSeconds(2);
            EXPECT_NEAR(zone->transform().position().x, 10.0f * static_cast<float>(station + 1), 0.05f);
        }
    }
    EXPECT_TRUE(game->gameFinished());
    EXPECT_EQ(ended.count(), 1u);
    ExpectHeld(false);
    EXPECT_TRUE(players[0].controls->controls().empty());
    EXPECT_FALSE(game->cursors()[0]->activeSelf());
    EXPECT_LT(glm::length(players[0].hero.position() - feet), 0.05f) << "the player stood still throughout";
    for (const auto& size : game->beardHairSizes()) EXPECT_FLOAT_EQ(size.x, kFull);
    StepSeconds(1);
    EXPECT_EQ(ended.count(), 1u);
    EXPECT_EQ(Logged().find("BeardGame"), std::string::npos) << Logged();
}

// The brush: full strength within its minimum, half halfway, nothing at its maximum; a hair grows
// from nothing to full in the grow length under full strength and never past it.
TEST_F(BeardGameTest, ThePourGrowsEachHairByItsDistanceFromThePourPoint) {
    Players(1);
    Game();
    const float px = 0.5f, py = 0.5f - BeardGame::kPourOffset;
    struct Case {
        const char* what;
        float offset;     // viewport units from the pour point, along x
        float afterHalf;  // target size after half the grow length
        float afterLong;  // and after twice it
    };
    const std::vector<Case> cases{
        {"within the minimum", 0.02f, kFull / 2, kFull},
        {"halfway", 0.055f, kFull / 4, kFull},
        {"beyond the maximum", 0.071f, 0, 0},
    };
    for (size_t i = 0; i < cases.size(); ++i) Hair(px + (i == 1 ? -1.f : 1.f) * cases[i].offset, py);
    StepFrames(1);
    Press(Input(0).jump);
    StepSeconds(game->_growLength / 2);
    const float slack = kFull * RuntimeTest::kFrame / game->_growLength * 1.01f;
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_NEAR(game->beardHairSizes()[i].x, cases[i].afterHalf, slack) << cases[i].what;
    EXPECT_NEAR(game->totalGrowthAmount(), 1.5f * game->_growLength / 2, 0.05f);
    StepSeconds(2 * game->_growLength);
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_FLOAT_EQ(game->beardHairSizes()[i].x, cases[i].afterLong) << cases[i].what;
        EXPECT_NEAR(game->_beardHairs[i]->transform().localScale().y, cases[i].afterLong, 1e-4f)
            << cases[i].what;
    }
    EXPECT_TRUE(game->cursors()[0]->GetComponentInChildren<engine::ParticleSystem>()->isPlaying());
    Input(0).jump.UpdateButton(false);
    StepFrames(1);
    EXPECT_FALSE(game->cursors()[0]->GetComponentInChildren<engine::ParticleSystem>()->isPlaying());
}

// The stick moves the cursor by its value times the frame time, the mouse by its movement as it
// is, the vertical faster by the screen's aspect; neither leaves the band [0.1, 0.9].
TEST_F(BeardGameTest, CursorsFollowStickOrMouseAndStayInsideTheBand) {
    Players(1);
    auto* keyboard = engine::Assets::Create<Corvo::Common::Input::InputDeviceData>("Keyboard");
    Game([&](BeardGame& g) { g._keyboardData = keyboard; });
    StepFrames(1);

    Input(0).moveAxis.SetAxisRaw({1, 0});
    StepFrames(1);
    EXPECT_NEAR(game->cursorPositions()[0].x, 0.5f + BeardGame::kCursorSpeed * RuntimeTest::kFrame, 1e-5f);
    StepSeconds(5);
    EXPECT_FLOAT_EQ(game->cursorPositions()[0].x, BeardGame::kCursorMax);
    Input(0).moveAxis.SetAxisRaw({-1, -1});
    StepSeconds(10);
    EXPECT_FLOAT_EQ(game->cursorPositions()[0].x, BeardGame::kCursorMin);
    EXPECT_FLOAT_EQ(game->cursorPositions()[0].y, BeardGame::kCursorMin);
    Input(0).moveAxis.SetAxisRaw({0, 0});

    Input(0).SetInputDeviceData(keyboard);
    StepFrames(1);
    Input(0).mouseCameraAxis = {0.3f, 0.3f};
    StepFrames(1);
    Input(0).mouseCameraAxis = {0, 0};
    EXPECT_NEAR(game->cursorPositions()[0].x, 0.1f + BeardGame::kCursorSpeed * 0.3f, 1e-5f);
    EXPECT_NEAR(game->cursorPositions()[0].y,
                0.1f + engine::Screen::aspect() * BeardGame::kCursorSpeed * 0.3f, 1e-5f);
}

// Two players: both frozen on one joined screen, cursors side by side, and the second player's
// interact advances the station; removing the scene midway gives everyone back, sounds included.
TEST_F(BeardGameTest, TwoPlayersShareTheSceneAndRemovingItMidwayReleasesThem) {
    engine::AudioCatalog catalog;
    catalog.events.push_back({.path = kPourSound, .looping = true, .fadeOutMs = 100});
    engine::Audio::LoadCatalog(catalog);
    Players(2);
    ASSERT_TRUE(Multiplayer::cameraSplit());
    Game([](BeardGame& g) { g._pourEvent = kPourSound; });
    HairsUnderThePour(40);
    StepFrames(1);

    ExpectHeld(true);
    ASSERT_EQ(game->cursorPositions().size(), 2u);
    EXPECT_FLOAT_EQ(game->cursorPositions()[0].x, 0.5f);
    EXPECT_FLOAT_EQ(game->cursorPositions()[1].x, 0.6f);
    EXPECT_EQ(players[1].controls->controls().size(), 2u);

    PourUntilNextIsOffered();
    EXPECT_EQ(players[1].controls->controls().size(), 3u);
    Tap(Input(1).interact);
    EXPECT_EQ(game->currentCameraPosition(), 1);

    Press(Input(0).jump);
    StepFrames(2);
    ASSERT_GT(engine::Audio::SoundingCount(kPourSound), 0);
    engine::Destroy(&game->gameObject());
    StepFrames(1);
    ExpectHeld(false);
    EXPECT_EQ(ended.count(), 0u) << "a removed scene is not a finished one";
    for (const Player& player : players) EXPECT_TRUE(player.controls->controls().empty());
    for (const engine::AudioInstanceRecord* sound : engine::Audio::InstancesOf(kPourSound))
        EXPECT_TRUE(sound->released);
}

// A scene that cannot be played says why once and holds nobody.
struct AuthoringCase {
    const char* name;
    std::function<void(BeardGame&)> fault;
    const char* logged;
};

class BeardAuthoringTest : public BeardGameTest, public ::testing::WithParamInterface<AuthoringCase> {};

TEST_P(BeardAuthoringTest, IsLoggedOnceAndHoldsNobody) {
    Players(1);
    Game(GetParam().fault);
    StepFrames(5);
    const std::string logged = Logged();
    const size_t first = logged.find("BeardGame on");
    EXPECT_NE(first, std::string::npos) << logged;
    EXPECT_EQ(logged.find("BeardGame on", first + 1), std::string::npos) << logged;
    EXPECT_TRUE(log.Contains(LogLevel::Error, GetParam().logged)) << logged;
    ExpectHeld(false);
    EXPECT_TRUE(players[0].controls->controls().empty());
    EXPECT_TRUE(game->cursors().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BeardAuthoringTest,
    ::testing::Values(
        AuthoringCase{"TwoStations", [](BeardGame& g) { g._cameraPositions.pop_back(); },
                      "three camera stations"},
        AuthoringCase{"NoZone", [](BeardGame& g) { g._cameraZone = nullptr; }, "no camera zone"},
        AuthoringCase{"NoCursor", [](BeardGame& g) { g._cursorPrefab = nullptr; }, "no cursor template"},
        AuthoringCase{"UnpairedBeard", [](BeardGame& g) { g._headJoints.clear(); }, "different counts"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
