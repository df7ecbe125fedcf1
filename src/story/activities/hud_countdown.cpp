/*
 * Reads the countdown of the running scooter race on each update and shows either a number or the
 * start word. The current minigame is found by a cast that gives null for another kind or for
 * none, and then nothing is displayed or changed.
 */
#include "story/activities/hud_countdown.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "story/activities/minigame_scoot.h"
#include "story/activities/minigames.h"

namespace {
constexpr int kHighestNumber = 4;
constexpr float kStartShownUntil = -1;  // countdown seconds

const Minigame_Scoot* RunningRace() {
    return dynamic_cast<const Minigame_Scoot*>(Minigames::currentMinigame());
}
}  // namespace

bool HUD_Countdown::CanDisplay() const {
    return RunningRace() != nullptr;
}

void HUD_Countdown::Update() {
    HUD_Element::Update();
    const Minigame_Scoot* race = RunningRace();
    if (!race) return;
    const float t = race->countdownTimer();
    engine::RichTextLabel* number = _numberText.Get();
    engine::GameObject* start = _startText.Get();
    if (t > 0) {
        // Rounding up holds each number for its full second: 2.3 shows 3 and 0.4 shows 1, while
        // 4.6 is capped from 5 to 4.
        if (number)
            number->SetText(std::to_string(std::clamp(static_cast<int>(std::ceil(t)), 0, kHighestNumber)));
        if (start) start->SetActive(false);
    } else {
        if (number) number->SetText("");
        if (start) start->SetActive(t > kStartShownUntil);
    }
}
