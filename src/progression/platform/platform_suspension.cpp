/*
 * Keeps the suspended flag and announces each suspend and resume. The flag changes before the
 * event is raised, so listeners already read the new state, and a popup trigger fires only after
 * Suspend has returned.
 */
#include "progression/platform/platform_suspension.h"

#include "foundation/utility/global_references.h"

namespace Corvo::Common::Platform {

namespace {
// Any trigger may be left empty in the asset; an empty one shows nothing.
void FireIfSet(GameEvents::GameEventTrigger GlobalReferences::*trigger) {
    const GlobalReferences* globals = GlobalReferences::instance();
    if (!globals) return;
    const GameEvents::GameEventTrigger& preset = globals->*trigger;
    if (preset.gameEventData) preset.Trigger(true);
}
}  // namespace

void PlatformSuspension::Initialize() {
    // Set before the base call, which then raises the initialized event inside this call instead
    // of starting a wait.
    _initialized = true;
    PlatformFeature::Initialize();
}

void PlatformSuspension::Suspend() {
    _suspended = true;
    _platformSuspendedEvent.Invoke();
}

void PlatformSuspension::Resume(float) {
    _suspended = false;
    _platformResumedEvent.Invoke();
}

void PlatformSuspension::ControllerDisconnected() {
    Suspend();
    FireIfSet(&GlobalReferences::controllerDisconnectPopupTrigger);
}

void PlatformSuspension::GameSuspended() {
    Suspend();
    FireIfSet(&GlobalReferences::genericSuspendedPopupTrigger);
}

}  // namespace Corvo::Common::Platform
