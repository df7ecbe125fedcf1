/*
 * Moves one blob along the pipe, draws it and reports its score. The game calls Initialize once
 * and AddHeat while the blob is over a lit point; Update advances the position, blends the colour,
 * passes both to the material, and at the exit scores and destroys the object.
 */
#include "story/activities/experiment_game_goo.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "story/activities/experiment_game.h"

void ExperimentGame_Goo::SetGooRenderer(engine::Renderer* renderer) {
    _gooRenderer = renderer;
}

void ExperimentGame_Goo::Initialize(ExperimentGame* game) {
    _parentExperimentGame = game;
    // Starting on the unheated colour avoids a fade from the default white.
    if (!_gooColors.empty()) _currentGooColor = _gooColors[0];
}

// The list's length is both the score and the colour index, so a repeated level must not lengthen
// it.
void ExperimentGame_Goo::AddHeat(int level) {
    if (std::find(_heatLevelsApplied.begin(), _heatLevelsApplied.end(), level) == _heatLevelsApplied.end())
        _heatLevelsApplied.push_back(level);
}

const engine::Color& ExperimentGame_Goo::TargetColour() {
    // Static because the function returns a reference to it.
    static const engine::Color kWhite{1, 1, 1, 1};
    if (_gooColors.empty()) return kWhite;
    const size_t wanted = _heatLevelsApplied.size();
    // Three colours cover 0, 1 and 2 levels; a third level falls through to the last colour.
    if (wanted < _gooColors.size()) return _gooColors[wanted];
    // Fewer colours than levels: the hottest colour stands for the rest rather than reading past the list.
    if (!_colourFaultLogged) {
        _colourFaultLogged = true;
        engine::Log::Error(
            "ExperimentGame_Goo on \"{}\" has {} colours for {} heat levels; give it one per level and "
            "one for none.",
            gameObject().name(), _gooColors.size(), wanted);
    }
    return _gooColors.back();
}

void ExperimentGame_Goo::Update() {
    if (_scored) return;
    const float delta = engine::Time::deltaTime();
    _gooPosition += _gooSpeed * delta;
    // The clamp keeps a long frame from overshooting: 0.1 s closes 0.3 of the gap, while 0.5 s
    // would give 1.5 and is held at 1.
    const float fraction = std::clamp(kColourRate * delta, 0.f, 1.f);
    _currentGooColor += (TargetColour() - _currentGooColor) * fraction;
    if (engine::Renderer* renderer = _gooRenderer.Get())
        if (engine::Material* material = renderer->material()) {
            // The same edges that HeatGoos tests, so the drawn span and the heated span agree.
            material->SetFloat("_ClipStart", _gooPosition - _gooWidth / 2);
            material->SetFloat("_ClipEnd", _gooPosition + _gooWidth / 2);
            material->SetColor("_Color", _currentGooColor);
        }
    if (_gooPosition < kExit) return;
    // Set before scoring, so an Update that still arrives before the destruction cannot score
    // again.
    _scored = true;
    if (ExperimentGame* game = _parentExperimentGame.Get())
        game->ScoreGoo(_heatLevelsApplied.empty() ? -1 : static_cast<int>(_heatLevelsApplied.size()));
    engine::Destroy(&gameObject());
}
