/*
 * Keeps the known clips by name and the list of playing players, and drives those players twice a
 * frame. OnInput skips players on a fresh press and OnEndOfFrame advances them by unscaled time.
 * Both walk the list with `stepping_` set, because a player may be added or removed during the
 * walk; Remove then only blanks the slot, and the pass erases blank slots when it is done.
 */
#include "engine/media/detail/video_service.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/media/video_player.h"

namespace engine {

VideoService::VideoService() {
    players_.reserve(8);
}

// ---- Catalog -------------------------------------------------------------------------------------

void VideoService::Load(const VideoCatalog& catalog) {
    for (const VideoClipDescription& clip : catalog.clips) {
        if (clip.name.empty() || clip.lengthMs < 0) {
            Log::Error(
                "Video catalog: the clip \"{}\" of {} ms is refused; a clip needs a name and a length of 0 "
                "or more",
                clip.name, clip.lengthMs);
            continue;
        }
        // emplace leaves an existing entry alone, so loading a further catalog adds clips without
        // replacing known ones.
        if (!clips_.emplace(clip.name, clip).second)
            Log::Warning("Video catalog: the clip \"{}\" is already known; its first description is kept",
                         clip.name);
    }
}

const VideoClipDescription* VideoService::Find(std::string_view name) const {
    const auto found = clips_.find(std::string(name));
    // The pointer leads into the map and stays valid when more clips are loaded, as an
    // unordered_map does not move its elements on a rehash.
    return found == clips_.end() ? nullptr : &found->second;
}

// ---- Players -------------------------------------------------------------------------------------

void VideoService::Add(VideoPlayer& player) {
    if (std::find(players_.begin(), players_.end(), &player) == players_.end()) players_.push_back(&player);
}

void VideoService::Remove(VideoPlayer& player) {
    const auto found = std::find(players_.begin(), players_.end(), &player);
    if (found == players_.end()) return;
    // Erasing during a pass would shift the later players down: with A, B and C, removing A at
    // index 0 would move B there and the loop would go on with C.
    if (stepping_)
        *found = nullptr;
    else
        players_.erase(found);
}

std::vector<const VideoPlayer*> VideoService::playing() const {
    std::vector<const VideoPlayer*> result;
    for (const VideoPlayer* player : players_)
        if (player) result.push_back(player);
    return result;
}

// ---- Frame ---------------------------------------------------------------------------------------

bool VideoService::FreshPress() {
    // Goes through every device without an early return, since each held state must be stored for
    // the next call to compare with.
    bool pressed = false;
    for (int key = 0; key < kKeyCodeCount; ++key) {
        const bool held = Input::GetKey(static_cast<KeyCode>(key));
        pressed |= held && !keysHeld_[key];
        keysHeld_[key] = held;
    }
    for (int button = 0; button < Input::kMouseButtonCount; ++button) {
        const bool held = Input::GetMouseButton(button);
        pressed |= held && !mouseHeld_[button];
        mouseHeld_[button] = held;
    }
    for (int pad = 0; pad < Input::kGamepadCount; ++pad) {
        const uint16_t held = Input::GetGamepad(pad).buttons;
        // Keeps the bits that are set now and were clear before: 0110 after 0010 leaves 0100, a
        // fresh press.
        pressed |= (held & ~padsHeld_[pad]) != 0;
        padsHeld_[pad] = held;
    }
    return pressed;
}

// The held state is tracked every frame, so that a button held down before a clip starts does not
// skip it.
void VideoService::OnInput() {
    if (!FreshPress()) return;
    stepping_ = true;
    const size_t count = players_.size();  // a clip started by an end handler waits for the next press
    // Walks by index because an added player can make the vector reallocate, which would
    // invalidate iterators.
    for (size_t i = 0; i < count; ++i)
        if (VideoPlayer* player = players_[i]; player && player->skippable()) player->Skip();
    stepping_ = false;
    std::erase(players_, nullptr);
}

void VideoService::OnEndOfFrame() {
    if (players_.empty()) return;
    const double seconds = Runtime::Current().time().unscaledDeltaTime;
    stepping_ = true;
    const size_t count = players_.size();  // a clip started by an end handler runs from the next frame
    for (size_t i = 0; i < count; ++i)
        if (VideoPlayer* player = players_[i]) player->Advance(seconds);
    stepping_ = false;
    std::erase(players_, nullptr);
}

}  // namespace engine
