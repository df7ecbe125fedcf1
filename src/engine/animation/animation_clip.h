#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/data_asset.h"

namespace engine {

// A named moment of a clip. The animator hands it to every AnimationEventReceiver on its object
// when the play head passes `time`; the receiver picks its handler by `functionName`.
struct AnimationEvent {
    float time = 0;               // seconds from the start of the clip, in [0, length]
    std::string functionName;     // the receiver's handler, compared exactly
    std::string stringParameter;  // empty when the event carries no text
    int intParameter = 0;
};

// An animation clip as data: its length, whether it loops, and its events. Nothing is posed.
class AnimationClip final : public DataAsset {
public:
    explicit AnimationClip(std::string name = {}, float length = 0, bool loop = false);

    // ---- Settings ---------------------------------------------------------------------------------
    float length() const { return length_; }  // seconds; 0 for a single-frame clip
    void SetLength(float seconds);            // finite and not negative, else logged and refused
    bool isLooping() const { return loop_; }  // a looping clip of length 0 plays once
    void SetLooping(bool loop) { loop_ = loop; }

    // ---- Events -----------------------------------------------------------------------------------
    // Kept in time order (events at one time in the order added). A time outside [0, length] is
    // logged and the event is not added.
    void AddEvent(AnimationEvent event);
    void AddEvent(float time, std::string functionName, std::string stringParameter = {});
    const std::vector<AnimationEvent>& events() const { return events_; }
    void ClearEvents() { events_.clear(); }

private:
    float length_ = 0;
    bool loop_ = false;
    std::vector<AnimationEvent> events_;  // by time
};

}  // namespace engine
