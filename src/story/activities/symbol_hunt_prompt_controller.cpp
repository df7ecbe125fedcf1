/*
 * Swaps two tags when the distance checker reports the player in range; nothing here swaps them
 * back.
 */
#include "story/activities/symbol_hunt_prompt_controller.h"

#include "engine/core/log.h"
#include "foundation/utility/distance_checker.h"

void SymbolHuntPromptController::Start() {
    DistanceChecker* checker = _distanceChecker.Get();
    if (!checker) {
        engine::Log::Error(
            "SymbolHuntPromptController on \"{}\": it has no distance checker; its tags never change.",
            gameObject().name());
        return;
    }
    // The listener is added before Init hands over the distance, so a report made during Init
    // would already be heard.
    checker->InRange().AddListener(this, &SymbolHuntPromptController::PlayerInRange);
    checker->Init(_distance);
}

void SymbolHuntPromptController::PlayerInRange() {
    if (engine::GameObject* tag = _symbolUITag.Get()) tag->SetActive(true);
    if (engine::GameObject* tag = _startPointUITag.Get()) tag->SetActive(false);
}
