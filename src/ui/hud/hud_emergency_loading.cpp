/*
 * Looks through the current game-time freezes for one whose tag matches kFreezeTag, passing over
 * null entries.
 */
#include "ui/hud/hud_emergency_loading.h"

#include "foundation/flow/game_time.h"

bool HUD_EmergencyLoading::CanDisplay() const {
    for (const GameTimeFreeze* freeze : GameTime::timeFreezes())
        if (freeze && freeze->tag() == kFreezeTag) return true;
    return false;
}
