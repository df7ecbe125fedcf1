/*
 * Runs the pipe game: Start hooks up the end event and resets, then each Update drops vanished
 * blobs, heats the live ones and counts down to the next spawn. Blobs move by themselves and call
 * ScoreGoo as they leave, while heat reaches them from here through AddHeat. The end event weighs
 * the score against the target and either runs the win triggers or resets. A blob destroys itself,
 * so entries of _goos can go empty and are checked before use.
 */
#include "story/activities/experiment_game.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "engine/scene/transform.h"
#include "forms/ability_objects/flammable.h"
#include "foundation/gameevents/game_event_info.h"
#include "foundation/gameevents/game_event_manager.h"
#include "story/activities/experiment_game_goo.h"

using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventManager;

void ExperimentGame::SetGooParent(engine::GameObject* pipe) {
    _gooParent = pipe;
}

int ExperimentGame::liveGoos() const {
    return static_cast<int>(
        std::count_if(_goos.begin(), _goos.end(), [](const auto& goo) { return goo.Get(); }));
}

void ExperimentGame::Start() {
    // Missing parts are reported but do not stop the start; the later steps skip what is absent.
    if (!_gooPrefab.Get())
        engine::Log::Error(
            "ExperimentGame on \"{}\" has no goo template, so nothing flows. Give it the blob.",
            gameObject().name());
    if (_burnPipeLocations.size() != _burnWorldLocations.size())
        engine::Log::Error(
            "ExperimentGame on \"{}\" has {} pipe positions for {} world points; only the first {} pairs "
            "heat. "
            "Give each heating point both.",
            gameObject().name(), _burnPipeLocations.size(), _burnWorldLocations.size(),
            std::min(_burnPipeLocations.size(), _burnWorldLocations.size()));
    if (Corvo::Common::GameEvents::GameEventData* over = _experimentOverEvent.Get()) {
        GameEventManager::AddListener(over, this, &ExperimentGame::ExperimentOverReceived);
        // Remembered so that OnDestroy removes the handler only if it was added.
        _listening = true;
    } else {
        engine::Log::Error(
            "ExperimentGame on \"{}\" has no end-of-experiment event, so it never ends. Give it one.",
            gameObject().name());
    }
    InitializeGame();
}

void ExperimentGame::OnDestroy() {
    if (Corvo::Common::GameEvents::GameEventData* over = _experimentOverEvent.Get(); over && _listening)
        GameEventManager::RemoveListener(
            over, GameEventManager::Handler(this, &ExperimentGame::ExperimentOverReceived));
}

// Serves both the first start and the restart after a loss. The triggers run last, so they meet a
// game that is already reset.
void ExperimentGame::InitializeGame() {
    _score = 0;
    _gooTimer = kFirstGooDelay;
    for (const auto& goo : _goos)
        if (ExperimentGame_Goo* live = goo.Get()) engine::Destroy(&live->gameObject());
    // Cleared at once, so the old blobs are no longer heated or counted here, even if their
    // destruction completes later.
    _goos.clear();
    GameEventManager::ExecuteTriggerList(_eventsOnInitialize);
}

void ExperimentGame::ExperimentOverReceived(const GameEventInfo&) {
    StopGame();
}

void ExperimentGame::StopGame() {
    // Reaching the target exactly is a win: with the default of 1, a score of 0 starts over and 1
    // wins.
    if (_score < _scoreNeeded)
        LoseGame();
    else
        WinGame();
}

void ExperimentGame::WinGame() {
    GameEventManager::ExecuteTriggerList(_eventsOnWin);
}

void ExperimentGame::LoseGame() {
    InitializeGame();
}

void ExperimentGame::ScoreGoo(int points) {
    // A cold blob's -1 at score 0 leaves 0, so the next blob has no debt to pay off.
    _score = std::max(0, _score + points);
}

void ExperimentGame::Update() {
    // Goes backwards so that an erase does not shift entries still to be visited. The index is
    // tested before it is lowered, which ends the loop at 0 and copes with an empty list.
    for (size_t i = _goos.size(); i-- > 0;)
        if (!_goos[i].Get()) _goos.erase(_goos.begin() + static_cast<std::ptrdiff_t>(i));
    // Must come before the timer, whose early return ends the frame while it counts down.
    HeatGoos();
    if (_gooTimer > 0) {
        // The frame that brings the timer to zero still returns; the blob comes in the next
        // Update.
        _gooTimer -= engine::Time::deltaTime();
        return;
    }
    SpawnGoo();
    // Drawn even when no blob could be made, so a faulty template is tried again after the usual
    // delay and not every frame.
    _gooTimer = engine::Random::Range(kGooDelayMin, kGooDelayMax);
}

// Matches each blob to the heating points within its span of the pipe, then each point to burning
// flammables near it in the world. The point's index serves as the heat level, so many frames over
// one point, or two burners beside it, still add one level.
void ExperimentGame::HeatGoos() {
    const size_t points = std::min(_burnPipeLocations.size(), _burnWorldLocations.size());
    for (const auto& handle : _goos) {
        ExperimentGame_Goo* goo = handle.Get();
        if (!goo) continue;
        // The span is centred on the position and includes its ends: at 0.5 with a width of 0.1 it
        // runs from 0.45 to 0.55.
        const float from = goo->gooPosition() - goo->gooWidth() / 2,
                    to = goo->gooPosition() + goo->gooWidth() / 2;
        for (size_t i = 0; i < points; ++i) {
            const engine::GameObject* point = _burnWorldLocations[i].Get();
            if (!point || _burnPipeLocations[i] < from || _burnPipeLocations[i] > to) continue;
            const engine::Vector3 at = point->transform().position();
            for (const auto& burner : _flammables) {
                const Flammable* flammable = burner.Get();
                if (!flammable || flammable->flammableState() != FlammableState::OnFire) continue;
                const engine::Vector3 offset = flammable->transform().position() - at;
                // Height is ignored, and squares are compared to avoid a root: offsets of 1 and
                // 1.5 give 3.25, which is within 4.
                if (offset.x * offset.x + offset.z * offset.z <= kBurnerReach * kBurnerReach)
                    goo->AddHeat(static_cast<int>(i));
            }
        }
    }
}

void ExperimentGame::SpawnGoo() {
    const engine::Prefab* prefab = _gooPrefab.Get();
    if (!prefab) return;
    engine::GameObject* pipe = _gooParent.Get();
    engine::GameObject* blob =
        engine::Instantiate(*prefab, {0, 0, 0}, {1, 0, 0, 0}, pipe ? &pipe->transform() : nullptr);
    if (!blob) return;
    // Set again once the parent is in place, so the blob starts at the pipe's origin whichever
    // space Instantiate takes its position in.
    blob->transform().SetLocalPosition({0, 0, 0});
    ExperimentGame_Goo* goo = blob->GetComponent<ExperimentGame_Goo>();
    if (!goo) {
        if (!_templateFaultLogged)
            engine::Log::Error(
                "ExperimentGame on \"{}\": its goo template \"{}\" has no ExperimentGame_Goo; the blob is "
                "removed.",
                gameObject().name(), prefab->name());
        _templateFaultLogged = true;
        engine::Destroy(blob);
        return;
    }
    _goos.emplace_back(goo);
    // Gives the blob its way back to this game; without it the blob would leave the pipe unscored.
    goo->Initialize(this);
}
