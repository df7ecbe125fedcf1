#pragma once

#include <functional>

#include "engine/runtime/routine.h"
#include "foundation/events/secure_event.h"

namespace Corvo::Common::Platform {

// Base of every platform feature (save storage, achievements, suspension, ...): one start-up
// contract for all of them. Initialize subscribes the feature and waits on the shared routine host
// until the feature's readiness condition holds, tested once per frame; then initializedEvent is
// raised (the feature's own Initialized step is one of its listeners) and only after that does
// initialized read true.
//
// Trap: the event is not replayed. A caller that may come after readiness tests initialized first.
class PlatformFeature {
public:
    PlatformFeature();
    virtual ~PlatformFeature();  // stops a wait still running
    PlatformFeature(const PlatformFeature&) = delete;
    PlatformFeature& operator=(const PlatformFeature&) = delete;

    // Lifecycle
    virtual void Dispose();                   // unsubscribes only
    virtual void Initialize(bool immediate);  // immediate: ready inside the call, no wait
    virtual void Initialize();                // subscribe; then wait, or announce at once when ready

    // Queries
    bool initialized() const { return _initialized; }
    Utility::SecureEvent<>& initializedEvent() { return _initializedEvent; }
    bool waiting() const;  // a readiness wait is running

protected:
    virtual void Initialized() = 0;  // the feature's work on becoming ready
    // Waits while the condition fails (or the feature is already ready), then announces readiness.
    virtual engine::Routine WaitForInitialization();
    virtual void Subscribe();    // Initialized becomes a listener of initializedEvent
    virtual void Unsubscribe();  // and stops being one

    bool _initialized = false;             // readiness announced (or skipped by an immediate start)
    std::function<bool()> _initPredicate;  // the readiness condition; the base one always answers false

private:
    engine::RoutineHandle _intializeRoutine;  // the running wait, empty when none
    Utility::SecureEvent<> _initializedEvent;
};

}  // namespace Corvo::Common::Platform
