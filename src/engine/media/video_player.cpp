#include "engine/media/video_player.h"

#include "engine/core/log.h"
#include "engine/media/detail/video_service.h"
#include "engine/scene/game_object.h"

namespace engine {
namespace {
VideoService& TheService() {
    return Runtime::Current().Get<VideoService>();
}
// Frames of a fixed delta add up to a little less than the clip in floating point.
constexpr double kEndTolerance = 1e-6;  // seconds
}  // namespace

double VideoPlayer::length() const {
    const VideoClipDescription* description = TheService().Find(clip_);
    return description ? description->lengthMs / 1000.0 : 0.0;
}

void VideoPlayer::Play() {
    if (!isActiveAndEnabled()) {
        Log::Error("VideoPlayer on \"{}\": cannot play \"{}\" while inactive or disabled; activate it first",
                   gameObject().name(), clip_);
        return;
    }
    const VideoClipDescription* description = TheService().Find(clip_);
    if (!description)
        Log::Error(
            "VideoPlayer on \"{}\": the clip \"{}\" is not in the video catalog; it plays as an empty "
            "clip and ends at once",
            gameObject().name(), clip_);
    length_ = description ? description->lengthMs / 1000.0 : 0.0;
    time_ = 0;
    skipped_ = false;
    playing_ = true;
    TheService().Add(*this);
}

void VideoPlayer::Stop() {
    if (!playing_) return;
    playing_ = false;
    time_ = 0;
    TheService().Remove(*this);
}

void VideoPlayer::Skip() {
    if (playing_) End(true);
}

void VideoPlayer::Advance(double seconds) {
    if (!playing_) return;
    time_ += seconds;
    if (time_ + kEndTolerance >= length_) {
        time_ = length_;
        End(false);
    }
}

void VideoPlayer::OnDisable() {
    Stop();
}

// Off the playing list before the handlers run, so that one may play this clip again.
void VideoPlayer::End(bool skipped) {
    playing_ = false;
    skipped_ = skipped;
    ++endCount_;
    TheService().Remove(*this);
    endReached_.Invoke(*this);
}

}  // namespace engine
