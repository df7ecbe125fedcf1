#pragma once

#include <string>

#include "engine/render/mesh_renderer.h"
#include "engine/scene/game_object.h"
#include "foundation/events/secure_event.h"

namespace Corvo::Common::Platform {

// The target's own video player, which draws a movie onto a mesh in the scene. The registry holds
// one for the run (it may be none). Where `use` is false the splash videos take the platform's
// full-screen playback instead.
//
// Trap: a player in use must raise endReached exactly once when the movie is over; otherwise the
// splash sequence waits for ever.
class IPlatformVideoPlayer {
public:
    virtual ~IPlatformVideoPlayer() = default;

    // ---- In slot order ----------------------------------------------------------------------------
    virtual bool use() const = 0;  // this target's player plays the splash videos
    void AddEndReachedListener(const Utility::SecureEvent<>::Listener& call) {
        // Every add counts, as the same listener added by a second play must be called twice.
        _endReached.AddListener(call, false);
    }
    void RemoveEndReachedListener(const Utility::SecureEvent<>::Listener& call) {
        _endReached.RemoveListener(call);
    }
    // Plays `videoPath` onto `renderer`; `runner` is a scene object the player may run its routines on.
    virtual void Play(engine::GameObject* runner, engine::MeshRenderer* renderer,
                      const std::string& videoPath) = 0;

protected:
    void RaiseEndReached() { _endReached.Invoke(); }  // the target's playback, when the movie ends

private:
    Utility::SecureEvent<> _endReached;  // each player its own list
};

// The player of targets that show the splash videos full screen (the desktop and the phone): not in
// use, and its Play does nothing.
class PlatformVideoPlayer_Default final : public IPlatformVideoPlayer {
public:
    bool use() const override { return false; }
    void Play(engine::GameObject*, engine::MeshRenderer*, const std::string&) override {}
};

}  // namespace Corvo::Common::Platform
