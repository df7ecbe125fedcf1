#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_event_instance.h"
#include "engine/core/object.h"
#include "engine/media/video_player.h"
#include "engine/render/camera.h"
#include "engine/runtime/routine.h"
#include "engine/scene/component.h"

// The first scene's splash: plays its videos one after another, each with its sound when it has
// one, then fades out and hands over to the scene "Legal". A video whose object carries a
// `PlatformVideoPlayer` the target can use plays through the target's player; any other plays full
// screen. It takes no input of its own (a full-screen video may be skippable by the platform).
class SplashScreenController : public engine::Component {
public:
    // ---- Designers' settings (before the component starts) ----------------------------------------
    void SetCamera(engine::Camera* camera) { _camera = camera; }
    void SetVideoPlayers(
        const std::vector<engine::VideoPlayer*>& players);  // in playing order; not once started
    void SetFmodAudios(std::vector<std::string> paths) {
        _fmodAudios = std::move(paths);
    }  // per video; "" for none

    // ---- Queries ----------------------------------------------------------------------------------
    int currentVideoIndex() const { return _currentVideoIndex; }
    const engine::AudioEventInstance& fmodEventInstance() const { return _fmodEventInstance; }

    // ---- Steps ------------------------------------------------------------------------------------
    void StartNextVideo();
    void EndOfVideoReached(engine::VideoPlayer& player);

private:
    void Start() override;
    engine::Routine Finish();  // real time
    void EndOfTargetVideo();   // the target player's end of the current video

    engine::Ref<engine::Camera> _camera;
    std::vector<engine::Ref<engine::VideoPlayer>> _videoPlayers;
    std::vector<std::string> _fmodAudios;           // audio event path per video
    int _currentVideoIndex = 0;                     // the video now playing
    engine::AudioEventInstance _fmodEventInstance;  // the current video's sound
    int _endListener = 0;                           // on the current full-screen player; 0 none
};
