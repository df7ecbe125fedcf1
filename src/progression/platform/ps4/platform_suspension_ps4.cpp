/*
 * Ties the suspension to a game event of the global references, whose arrival resumes play. The
 * event in use is kept in _resumedEvent, so removal reaches the same one even if the global
 * references have changed since.
 */
#include "progression/platform/ps4/platform_suspension_ps4.h"

#include "foundation/gameevents/game_event_manager.h"
#include "foundation/utility/global_references.h"

namespace Corvo::Common::Platform {

using GameEvents::GameEventManager;

PlatformSuspension_PS4::PlatformSuspension_PS4() {
    // During construction virtual calls stop at this class, so the Subscribe reached from here is
    // the one below.
    Initialize();
}

// The bus would otherwise keep calling a feature that is gone.
PlatformSuspension_PS4::~PlatformSuspension_PS4() {
    PlatformSuspension_PS4::Unsubscribe();
}

void PlatformSuspension_PS4::Subscribe() {
    PlatformSuspension::Subscribe();
    const GlobalReferences* globals = GlobalReferences::instance();
    GameEvents::GameEventData* resumed = globals ? globals->platformResumedEvent.Get() : nullptr;
    // A repeated Initialize does not add the same event twice, and a missing event leaves the
    // current subscription as it is.
    if (!resumed || _resumedEvent.Get() == resumed) return;
    RemoveResumedListener();
    _resumedEvent = resumed;
    GameEventManager::AddListener(resumed, this, &PlatformSuspension_PS4::PlatformResumedReceived);
}

void PlatformSuspension_PS4::Unsubscribe() {
    PlatformSuspension::Unsubscribe();
    RemoveResumedListener();
}

void PlatformSuspension_PS4::RemoveResumedListener() {
    if (GameEvents::GameEventData* resumed = _resumedEvent.Get())
        GameEventManager::RemoveListener(
            resumed, GameEventManager::Handler(this, &PlatformSuspension_PS4::PlatformResumedReceived));
    _resumedEvent = nullptr;
}

void PlatformSuspension_PS4::PlatformResumedReceived(const GameEvents::GameEventInfo&) {
    Resume(0);
}

}  // namespace Corvo::Common::Platform
