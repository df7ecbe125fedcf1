#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"

class ExperimentGame;
namespace engine {
class Renderer;
}

// One blob of goo in the experiment's pipe: it flows from 0 to the exit, takes a heat level from
// each heating point it is heated at (once each), shifts its colour toward the one for its level
// count, and scores as it leaves.
class ExperimentGame_Goo : public engine::Component {
public:
    static constexpr float kExit = 1.05f;    // position at which it leaves and scores
    static constexpr float kColourRate = 3;  // fraction of the gap closed per second

    // ---- Commands ---------------------------------------------------------------------------------
    void Initialize(ExperimentGame* game);  // takes the first colour
    void AddHeat(int level);                // each level counts once

    // ---- Queries ----------------------------------------------------------------------------------
    float gooPosition() const { return _gooPosition; }
    float gooWidth() const { return _gooWidth; }
    int heatLevels() const { return static_cast<int>(_heatLevelsApplied.size()); }
    const engine::Color& currentGooColor() const { return _currentGooColor; }

    // ---- Authoring --------------------------------------------------------------------------------
    void SetGooRenderer(engine::Renderer* renderer);      // its material shows the blob as a clip of the pipe
    void SetGooWidth(float width) { _gooWidth = width; }  // blob units
    void SetGooSpeed(float speed) { _gooSpeed = speed; }  // blob units per second
    // Entry n is the colour at n heat levels: one more entry than there are heating points.
    void SetGooColors(std::vector<engine::Color> colours) { _gooColors = std::move(colours); }

private:
    void Update() override;
    const engine::Color& TargetColour();

    engine::Ref<engine::Renderer> _gooRenderer;
    float _gooWidth = 0.1f;
    float _gooSpeed = 0.05f;
    std::vector<engine::Color> _gooColors;

    float _gooPosition = 0;
    std::vector<int> _heatLevelsApplied;  // distinct heating points, in the order they heated it
    engine::Color _currentGooColor{1, 1, 1, 1};
    engine::Ref<ExperimentGame> _parentExperimentGame;
    bool _scored = false;  // left the pipe: its destruction is under way
    bool _colourFaultLogged = false;
};
