#pragma once

#include "progression/platform/platform_feature.h"

namespace Corvo::Common::Platform {

// The platform feature that knows which platform user plays: it reacts when that user signs out,
// changes or loses the controller, and offers a user change from the title menu where the target
// allows one. On most targets a stub that is ready at once; the Xbox One variant is the hub of the
// signed-in user.
class PlatformUserEngagement : public PlatformFeature {
public:
    // ---- Target operations (nothing in the base) --------------------------------------------------
    virtual void Engage() {}
    virtual void ChangeUser() {}
    virtual void UserChanged() {}
    virtual bool CanChangeUserMidGame() { return false; }  // the title menu's pause button may ChangeUser

    // ---- Commands ---------------------------------------------------------------------------------
    // Fires the global references' user-changed trigger (when set), except during the splash videos
    // (while the scene "Splash" is loaded).
    void ReturnToMainMenu();
    void Test_ReturnToMainMenu() { ReturnToMainMenu(); }  // the developer button of the popup host

protected:
    void Initialized() override {}
};

}  // namespace Corvo::Common::Platform
