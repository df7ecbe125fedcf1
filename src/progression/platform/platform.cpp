/*
 * Holds the platform services in one shared state, each in its own owning slot. The start-up hook
 * fills every slot with a default, and the setters can swap in another implementation afterwards.
 */
#include "progression/platform/platform.h"

#include <utility>

#include "engine/runtime/startup.h"
#include "progression/platform/pc/platform_serialization_pc.h"
#include "progression/platform/pc/platform_user_engagement_pc.h"
#include "progression/platform/switch/platform_suspension_switch.h"

namespace Corvo::Common::Platform {

engine::ManagerState<Platform::State> Platform::state;

namespace {
const engine::StartupHook kHook(engine::StartupPhase::SubsystemRegistration, "Platform.Initialize",
                                &Platform::Initialize);
}  // namespace

void Platform::SetSerialization(std::unique_ptr<PlatformSerialization> feature) {
    // Takes ownership and destroys the service held before, so a raw pointer to the old one must
    // not be used after this call. The other setters work the same way.
    state->_serialization = std::move(feature);
}

void Platform::SetUserEngagement(std::unique_ptr<PlatformUserEngagement> feature) {
    state->_userEngagement = std::move(feature);
}

void Platform::SetSuspension(std::unique_ptr<PlatformSuspension> feature) {
    state->_suspension = std::move(feature);
}

void Platform::SetVideoPlayer(std::unique_ptr<IPlatformVideoPlayer> player) {
    state->_videoPlayer = std::move(player);
}

void Platform::SetAchievements(std::unique_ptr<PlatformAchievements> feature) {
    state->_achievements = std::move(feature);
}

// Assigns all five slots unconditionally, so a service set before this runs is replaced; call the
// setters afterwards.
void Platform::Initialize() {
    // Initialize is not called on it here; its wait for readiness begins with that call.
    state->_serialization = std::make_unique<PlatformSerialization_PC>();
    // Needs no further call, as its constructor already makes it ready.
    state->_userEngagement = std::make_unique<PlatformUserEngagement_PC>();
    state->_suspension = std::make_unique<PlatformSuspension_Switch>();
    // Its use() is false, which sends the splash videos to full-screen playback.
    state->_videoPlayer = std::make_unique<PlatformVideoPlayer_Default>();
    // Waits for PlatformAchievements_PC: the desktop variant (ready once the store client is); until
    // then the base takes the counters and logs them.
    state->_achievements = std::make_unique<PlatformAchievements>();
}

}  // namespace Corvo::Common::Platform
