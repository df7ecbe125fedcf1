#pragma once

#include <string>
#include <utility>

#include "engine/render/render_callback_list.h"
#include "engine/scene/component.h"

namespace engine {

// A scene component that shows one clip of the video catalog full screen. Designers name the clip;
// code plays and stops it. The clip's time runs in real seconds (a paused or slowed game does not
// slow a video), advanced at the end of each frame; when it reaches the clip's length, or the clip
// is skipped, the player stops and raises its end once for that play.
//
// A clip the catalog lacks plays as an empty clip: the error names the object and the clip, and the
// end follows at the end of the frame, so that whatever waits for the end goes on.
class VideoPlayer : public Component {
public:
    // Called with the player whose clip ended; tied to an owner (see RenderCallbackList).
    using EndCallbacks = RenderCallbackList<VideoPlayer&>;

    // ---- Settings ---------------------------------------------------------------------------------
    const std::string& clip() const { return clip_; }
    void SetClip(std::string name) { clip_ = std::move(name); }  // takes effect at the next Play
    // A press of any key, mouse button or pad button while the clip plays skips it (what a player
    // expects of an intro video). Off by default: only Skip ends the clip early.
    bool skippable() const { return skippable_; }
    void SetSkippable(bool skippable) { skippable_ = skippable; }

    // ---- Commands ---------------------------------------------------------------------------------
    // From the top, also while playing (that play then ends without an end event). Refused with an
    // error on an inactive or disabled component, which cannot show anything.
    void Play();
    void Stop();  // at once, back to the top; raises no end
    void Skip();  // while playing: stops at once and raises the end now; otherwise nothing

    // ---- Queries ----------------------------------------------------------------------------------
    bool isPlaying() const { return playing_; }
    double time() const { return time_; }  // seconds into the clip; kept after the end until the next Play
    double length() const;                 // seconds; 0 for a clip the catalog lacks
    bool skipped() const { return skipped_; }   // the last end came from a skip
    int endCount() const { return endCount_; }  // ends raised since the component was made

    // ---- Events -----------------------------------------------------------------------------------
    EndCallbacks& endReached() { return endReached_; }

    // The service's clock (engine side).
    void Advance(double seconds);

private:
    void OnDisable() override;
    void End(bool skipped);

    std::string clip_;
    bool skippable_ = false;
    bool playing_ = false;
    bool skipped_ = false;
    double time_ = 0;    // seconds
    double length_ = 0;  // seconds, of the clip as it was when played
    int endCount_ = 0;
    EndCallbacks endReached_;
};

}  // namespace engine
