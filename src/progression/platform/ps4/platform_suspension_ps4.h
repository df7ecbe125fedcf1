#pragma once

#include "engine/core/object.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_info.h"
#include "progression/platform/platform_suspension.h"

namespace Corvo::Common::Platform {

// Initialised by its own constructor; the global references' platform-resumed game event also
// resumes it.
class PlatformSuspension_PS4 : public PlatformSuspension {
public:
    PlatformSuspension_PS4();
    ~PlatformSuspension_PS4() override;

protected:
    void Subscribe() override;    // the base's, plus the platform-resumed game event
    void Unsubscribe() override;  // and off it again

private:
    void PlatformResumedReceived(const GameEvents::GameEventInfo& payload);  // Resume with 0
    void RemoveResumedListener();

    engine::Ref<GameEvents::GameEventData> _resumedEvent;  // the event subscribed to, while subscribed
    bool _isShowingP2Disconnect = false;                   // kept for the target's own layer; not read
};

}  // namespace Corvo::Common::Platform
