/*
 * Fires the user-changed trigger on request, but does nothing while the splash scene is loaded,
 * without global references or when the trigger has no event data.
 */
#include "progression/platform/platform_user_engagement.h"

#include "engine/scenes/scenes.h"
#include "foundation/utility/global_references.h"

namespace Corvo::Common::Platform {

void PlatformUserEngagement::ReturnToMainMenu() {
    if (engine::Scenes::GetSceneByName("Splash")) return;
    const GlobalReferences* globals = GlobalReferences::instance();
    if (globals && globals->userChangedAccountsTrigger.gameEventData)
        globals->userChangedAccountsTrigger.Trigger(true);
}

}  // namespace Corvo::Common::Platform
