/*
 * Keeps the catalog as a flat list in state shared by the static functions: Add checks an entry
 * and appends it, Find scans by name.
 */
#include "engine/media/timelines.h"

#include <utility>

#include "engine/core/log.h"

namespace engine {

ManagerState<Timelines::State> Timelines::state;

void Timelines::Add(TimelineDescription timeline) {
    if (timeline.name.empty()) {
        Log::Error("Timelines: a timeline without a name was added; it is left out of the catalog.");
        return;
    }
    // Negated so that a NaN length, which fails every ordered comparison, is refused too.
    if (!(timeline.lengthSeconds >= 0)) {
        Log::Error(
            "Timelines: \"{}\" has the length {} s; a length must be 0 or more, so it is left out "
            "of the catalog.",
            timeline.name, timeline.lengthSeconds);
        return;
    }
    if (const TimelineDescription* known = Find(timeline.name)) {
        Log::Warning("Timelines: \"{}\" is already in the catalog ({} s); the second one ({} s) is ignored.",
                     timeline.name, known->lengthSeconds, timeline.lengthSeconds);
        return;
    }
    // Appending may reallocate the vector, so a pointer from an earlier Find must not be kept
    // across an Add.
    state->timelines.push_back(std::move(timeline));
}

const TimelineDescription* Timelines::Find(std::string_view name) {
    for (const TimelineDescription& timeline : state->timelines)
        if (timeline.name == name) return &timeline;
    return nullptr;
}

}  // namespace engine
