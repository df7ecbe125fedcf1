#pragma once

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "foundation/utility/distance_checker.h"

// The hunt's sign at its start: once the player has come within its distance, the symbol tag shows
// in place of the start point's tag, and they stay so. Without a checker it is refused with one error.
class SymbolHuntPromptController : public engine::Component {
public:
    void PlayerInRange();

    // ---- Authoring --------------------------------------------------------------------------------
    void SetDistanceChecker(DistanceChecker* checker) { _distanceChecker = checker; }
    void SetSymbolUITag(engine::GameObject* tag) { _symbolUITag = tag; }
    void SetStartPointUITag(engine::GameObject* tag) { _startPointUITag = tag; }
    void SetDistance(float metres) { _distance = metres; }

private:
    void Start() override;

    engine::Ref<DistanceChecker> _distanceChecker;
    engine::Ref<engine::GameObject> _symbolUITag;
    engine::Ref<engine::GameObject> _startPointUITag;
    float _distance = 10;  // metres
};
