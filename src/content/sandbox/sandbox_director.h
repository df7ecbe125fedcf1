#pragma once

#include <memory>

#include "engine/scene/component.h"
#include "foundation/flow/game_time_freeze.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_info.h"
#include "foundation/gameevents/game_event_trigger.h"

namespace veyran::content {

// Plays the sandbox's little script through the designer-wired machinery: on start it runs a
// trigger list whose sends greet, fade the screen to black (the shared fast fade), freeze game
// time, thaw it, fade back in (real-time delays) and, after half a game second, ask the scene queue
// for the next room. It reports the fade overlay's state as the fades go.
class SandboxDirector : public engine::Component {
public:
    // Authoring: the four events the list sends, in order.
    void SetEvents(Corvo::Common::GameEvents::GameEventData* greet,
                   Corvo::Common::GameEvents::GameEventData* freeze,
                   Corvo::Common::GameEvents::GameEventData* thaw,
                   Corvo::Common::GameEvents::GameEventData* nextRoom);

private:
    void Start() override;
    void OnDestroy() override;

    void GreetReceived(const Corvo::Common::GameEvents::GameEventInfo& payload);
    void FreezeReceived(const Corvo::Common::GameEvents::GameEventInfo& payload);
    void ThawReceived(const Corvo::Common::GameEvents::GameEventInfo& payload);
    void NextRoomReceived(const Corvo::Common::GameEvents::GameEventInfo& payload);
    void FadeToBlackReceived(const Corvo::Common::GameEvents::GameEventInfo& payload);
    void FadeFromBlackReceived(const Corvo::Common::GameEvents::GameEventInfo& payload);

    Corvo::Common::GameEvents::GameEventTriggerList _script;
    std::unique_ptr<GameTimeFreeze> freeze_;  // held between the freeze and the thaw
};

}  // namespace veyran::content
