#pragma once

#include <memory>

#include "engine/runtime/manager_state.h"

#include "progression/platform/i_platform_video_player.h"
#include "progression/platform/platform_achievements.h"
#include "progression/platform/platform_serialization.h"
#include "progression/platform/platform_suspension.h"
#include "progression/platform/platform_user_engagement.h"

namespace Corvo::Common::Platform {

// The registry of platform features: one slot per kind, filled once at start-up (the first phase,
// before the key-value store and the save manager start) with the variant this build uses. A slot
// may be empty: callers test for null before use. The registry owns the features for the run.
class Platform {
public:
    // Slots
    static PlatformSerialization* serialization() { return state->_serialization.get(); }  // save back end
    static void SetSerialization(std::unique_ptr<PlatformSerialization> feature);
    static PlatformUserEngagement* userEngagement() { return state->_userEngagement.get(); }
    static void SetUserEngagement(std::unique_ptr<PlatformUserEngagement> feature);
    static PlatformSuspension* suspension() { return state->_suspension.get(); }  // suspend and resume
    static void SetSuspension(std::unique_ptr<PlatformSuspension> feature);
    static IPlatformVideoPlayer* videoPlayer() { return state->_videoPlayer.get(); }  // the splash videos
    static void SetVideoPlayer(std::unique_ptr<IPlatformVideoPlayer> player);
    static PlatformAchievements* achievements() { return state->_achievements.get(); }  // counters' service
    static void SetAchievements(std::unique_ptr<PlatformAchievements> feature);
    // Waits for PlatformRichPresence: the rich-presence slot (no variant on the desktop).
    // Waits for PlatformRumble: the rumble slot (no variant on the desktop), which Rumple hands its
    // vibrations to.

    // Start-up hook: fills the registry (the desktop back end for storage; the desktop user
    // engagement, ready at once; the suspension that nothing initialises; the video player that
    // leaves the splash videos to the full-screen playback; the achievements base, which logs).
    static void Initialize();

private:
    // Each new runtime starts with an empty registry. Owners of save chunks held in static storage
    // unsubscribe from the back end at program exit.
    struct State {
        std::unique_ptr<PlatformSerialization> _serialization;
        std::unique_ptr<PlatformUserEngagement> _userEngagement;
        std::unique_ptr<PlatformSuspension> _suspension;
        std::unique_ptr<IPlatformVideoPlayer> _videoPlayer;
        std::unique_ptr<PlatformAchievements> _achievements;
    };
    static engine::ManagerState<State> state;
};

}  // namespace Corvo::Common::Platform
