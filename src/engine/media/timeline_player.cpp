/*
 * Runs a playback clock: Play looks up the length and resets the time, Update advances it by the
 * frame's delta, and both Update and Stop end through Finish.
 */
#include "engine/media/timeline_player.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/media/timelines.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"

namespace engine {

void TimelinePlayer::Play() {
    const TimelineDescription* description = Timelines::Find(timeline_);
    if (!description) {
        Log::Error("TimelinePlayer on \"{}\": the timeline \"{}\" is not in the catalog; nothing plays.",
                   gameObject().name(), timeline_);
        return;
    }
    duration_ = description->lengthSeconds;
    time_ = 0;
    playing_ = true;
    ++plays_;
}

void TimelinePlayer::Stop() {
    if (playing_) Finish();
}

void TimelinePlayer::Update() {
    if (!playing_) return;
    // The clamp ends the time exactly on the length: 1.95 s plus a 0.1 s frame gives 2.0 of 2.0.
    time_ = std::min(duration_, time_ + static_cast<double>(Time::deltaTime()));
    if (time_ >= duration_) Finish();
}

void TimelinePlayer::Finish() {
    // Cleared before the listeners run, so a Play called from one of them is not undone.
    playing_ = false;
    stopped_.Invoke(*this);  // a listener may destroy this player; nothing of it is read after
}

}  // namespace engine
