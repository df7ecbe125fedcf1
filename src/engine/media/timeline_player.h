#pragma once

#include <string>

#include "engine/render/render_callback_list.h"
#include "engine/scene/component.h"

namespace engine {

// Plays one timeline of the catalog (Timelines) on its object. Nothing is shown: the player is a
// clock that runs from 0 to the timeline's catalogued length in game seconds, stops there by itself
// and tells its listeners, and tests read its state back.
//
// Stopping, whether at the end or by Stop(), raises `stopped` once with the player; a player that is
// not playing does not raise it again. A timeline the catalog lacks plays nothing and is logged:
// the player stays stopped and raises nothing, since nothing started.
class TimelinePlayer : public Component {
public:
    using StoppedCallbacks = RenderCallbackList<TimelinePlayer&>;

    // ---- Settings ---------------------------------------------------------------------------------
    void SetTimeline(std::string name) { timeline_ = std::move(name); }
    const std::string& timeline() const { return timeline_; }

    // ---- Commands ---------------------------------------------------------------------------------
    // From the start, also while already playing (no stop is raised then).
    void Play();
    // Holds the time where it is and raises `stopped`, when playing; otherwise does nothing.
    void Stop();

    // ---- Queries ----------------------------------------------------------------------------------
    bool playing() const { return playing_; }
    double time() const { return time_; }          // game seconds from the start, at most duration()
    double duration() const { return duration_; }  // the catalogued length; 0 until a Play found it
    int plays() const { return plays_; }           // Play calls that started the timeline

    // A callback tied to an owner is dropped once the owner is destroyed.
    StoppedCallbacks& stopped() { return stopped_; }

private:
    void Update() override;
    void Finish();

    std::string timeline_;
    bool playing_ = false;
    double time_ = 0;
    double duration_ = 0;
    int plays_ = 0;
    StoppedCallbacks stopped_;
};

}  // namespace engine
