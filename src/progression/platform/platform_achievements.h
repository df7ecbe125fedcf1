#pragma once

#include <memory>
#include <vector>

#include "foundation/events/secure_event.h"
#include "progression/platform/platform_feature.h"

class Achievement;

namespace Corvo::Common::Platform {

// The platform feature through which the game's achievement counters reach the target's
// achievement or trophy service. It is handed every counter change, ready or not, and announces the
// progress it read from its service as a list of counters on loadedEvent. This base reaches no
// service: it is never ready and only writes the handed counters to the log.
class PlatformAchievements : public PlatformFeature {
public:
    using AchievementList = std::vector<Achievement>;

    PlatformAchievements() = default;

    virtual void Load() {}  // reads the service's progress and raises loadedEvent; nothing here
    // Called for every progress report, ready or not.
    virtual void UpdateAchievement(const Achievement& achievement);

    Utility::SecureEvent<std::shared_ptr<AchievementList>>& loadedEvent() { return _loadedEvent; }

protected:
    void Initialized() override {}

private:
    Utility::SecureEvent<std::shared_ptr<AchievementList>> _loadedEvent;
};

}  // namespace Corvo::Common::Platform
