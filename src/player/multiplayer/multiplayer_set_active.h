#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

// Shows objects in one mode only: each target is active exactly while two-player mode is what
// `_stateIfMultiplayer` says (true: shown only in two-player play; false: only in single play).
class Multiplayer_SetActive : public engine::Component {
public:
    void SetState();  // applies the rule now; runs at start and at every start and stop of the mode

    // ---- Authoring --------------------------------------------------------------------------------
    void SetTargets(bool stateIfMultiplayer, std::vector<engine::Ref<engine::GameObject>> targetObjects);

private:
    void Start() override;

    bool _stateIfMultiplayer = true;
    std::vector<engine::Ref<engine::GameObject>> _targetObjects;
};
