#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/manager_state.h"

namespace engine {

// One authored timeline (a cinematic's tracks), as far as a headless player needs it: its name and
// how long it runs.
struct TimelineDescription {
    std::string name{};
    double lengthSeconds = 0;
};

// What the timeline player knows: every timeline the game may play. The shipped world adds its own
// as it boots; a test adds the few it plays. A fresh runtime starts with none.
class Timelines {
public:
    // Adds a timeline. One without a name or with a negative length is refused with an error; a name
    // already known keeps its first length, with a warning.
    static void Add(TimelineDescription timeline);
    // The timeline of that name, or none.
    static const TimelineDescription* Find(std::string_view name);

private:
    struct State {
        std::vector<TimelineDescription> timelines;
    };
    static ManagerState<State> state;
};

}  // namespace engine
