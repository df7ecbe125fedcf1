#pragma once

#include "foundation/events/secure_event.h"
#include "progression/platform/platform_feature.h"

namespace Corvo::Common::Platform {

// Tells the game when play must stop for a platform reason (the system suspends the game, or the
// active controller is lost) and when it may go on. Popups on screen listen to the suspended event;
// the two platform reasons also fire the matching popup trigger of the global references.
//
// Trap: suspending twice raises the suspended event twice; nothing counts the calls.
class PlatformSuspension : public PlatformFeature {
public:
    PlatformSuspension() = default;

    // ---- Lifecycle --------------------------------------------------------------------------------
    using PlatformFeature::Initialize;
    void Initialize() override;  // ready at once: marks itself ready, then the base initialisation

    // ---- Commands, in slot order ------------------------------------------------------------------
    virtual void Suspend();                       // suspended, then platformSuspendedEvent
    virtual void Resume(float secondsSuspended);  // not suspended, then platformResumedEvent; seconds unread
    virtual void ControllerDisconnected();        // Suspend, then the controller-lost popup trigger when set
    virtual void GameSuspended();  // Suspend, then the generic suspended popup trigger when set

    // The platform popup host's developer buttons.
    void SuspendTest() { ControllerDisconnected(); }
    void ResumeTest() { Resume(0); }

    // ---- Queries ----------------------------------------------------------------------------------
    bool isSuspended() const { return _suspended; }
    Utility::SecureEvent<>& platformSuspendedEvent() { return _platformSuspendedEvent; }
    Utility::SecureEvent<>& platformResumedEvent() { return _platformResumedEvent; }

protected:
    void Initialized() override {}

    bool _suspended = false;

private:
    Utility::SecureEvent<> _platformSuspendedEvent;
    Utility::SecureEvent<> _platformResumedEvent;
};

}  // namespace Corvo::Common::Platform
