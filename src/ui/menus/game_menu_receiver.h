#pragma once

#include <memory>

#include "engine/runtime/routine.h"
#include "foundation/flow/game_time_freeze.h"
#include "foundation/gameevents/game_event_receiver.h"

// Answers the game-menu event by opening the pause menu: behind a fast fade (with game time held by
// its own "GameMenuReceiver" freeze) it loads the scene "GameMenu" additively over the game, then
// fades back in; the "Pause" freeze keeps the game still from there. A request while the menu is
// opening, open or closing is ignored.
class GameMenuReceiver : public GameEventReceiver {
public:
    static constexpr const char* kSceneName = "GameMenu";

    void ReceiveEvent(const Corvo::Common::GameEvents::GameEventInfo& payload) override;  // payload ignored

protected:
    virtual engine::Routine PauseGameRoutine();

private:
    std::unique_ptr<GameTimeFreeze> _timeFreeze;  // held while the menu's scene comes in
};
