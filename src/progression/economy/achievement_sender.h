#pragma once

#include <cstdint>
#include <string_view>

// The one call by which game code reports achievement progress: it raises the shared progress event
// with the achievement's asset, which the achievements service counts. Stateless.
class AchievementSender {
public:
    // An id the achievement table lacks sends nothing and is written to the development log under
    // "Achievements".
    void Send(std::string_view id, int32_t amount) const;
};
