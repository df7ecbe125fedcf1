#include "ui/frontend/splash_screen_controller.h"

#include <utility>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "foundation/events/secure_event.h"
#include "foundation/flow/scene_transition.h"
#include "foundation/utility/global_references.h"
#include "progression/platform/platform_video_player.h"

namespace {

using Corvo::Common::Platform::PlatformVideoPlayer;
using Corvo::Common::Utility::SceneTransition;
using Corvo::Common::Utility::SceneTransitionRequest;

constexpr float kFadeSeconds = 0.25f;  // the fast fade to black before the legal screens

}  // namespace

void SplashScreenController::SetVideoPlayers(const std::vector<engine::VideoPlayer*>& players) {
    // The running sequence counts through the list and listens to the playing video's end: a new
    // list would leave both pointing at what is no longer there.
    if (hasStarted()) {
        engine::Log::Error(
            "SplashScreenController on \"{}\": SetVideoPlayers after the sequence started is refused; it "
            "plays on through the {} videos it started with.",
            gameObject().name(), _videoPlayers.size());
        return;
    }
    _videoPlayers.assign(players.begin(), players.end());
}

void SplashScreenController::Start() {
    if (_fmodAudios.size() > _videoPlayers.size())
        engine::Log::Warning(
            "SplashScreenController on \"{}\": {} audio paths for {} videos; the extra paths are never "
            "played",
            gameObject().name(), _fmodAudios.size(), _videoPlayers.size());
    if (_videoPlayers.empty()) {
        // Nothing to show must not leave the run on a black splash for ever.
        engine::Log::Error(
            "SplashScreenController on \"{}\": no splash videos are set; it goes straight to the "
            "legal screens",
            gameObject().name());
        StartRoutine(Finish());
        return;
    }
    StartNextVideo();
}

void SplashScreenController::StartNextVideo() {
    const auto index = static_cast<size_t>(_currentVideoIndex);
    engine::VideoPlayer* video = _videoPlayers[index].Get();
    if (!video) {
        engine::Log::Error("SplashScreenController on \"{}\": splash video {} is missing; it is passed over",
                           gameObject().name(), index + 1);
        _endListener = 0;
        ++_currentVideoIndex;
        if (static_cast<size_t>(_currentVideoIndex) < _videoPlayers.size())
            StartNextVideo();
        else
            StartRoutine(Finish());
        return;
    }
    PlatformVideoPlayer* target = video->GetComponent<PlatformVideoPlayer>();
    if (target && PlatformVideoPlayer::canUse()) {
        target->endReachedevent().AddListener(this, &SplashScreenController::EndOfTargetVideo);
        engine::Camera* camera = _camera.Get();
        target->Play(camera ? &camera->gameObject() : nullptr);
    } else {
        _endListener =
            video->endReached().Add(this, [this](engine::VideoPlayer& ended) { EndOfVideoReached(ended); });
        video->Play();
    }
    const std::string& sound = index < _fmodAudios.size() ? _fmodAudios[index] : std::string();
    if (!sound.empty()) {
        _fmodEventInstance = engine::Audio::CreateInstance(sound);
        _fmodEventInstance.Start();
    }
}

// The target's end event is the component's and lasts for the run, so the splash leaves it bare
// before moving on: a later end of the same player must not advance the sequence again.
void SplashScreenController::EndOfTargetVideo() {
    engine::VideoPlayer* video = _videoPlayers[static_cast<size_t>(_currentVideoIndex)].Get();
    if (PlatformVideoPlayer* target = video ? video->GetComponent<PlatformVideoPlayer>() : nullptr)
        target->endReachedevent().RemoveAllListeners();
    if (video) EndOfVideoReached(*video);
}

void SplashScreenController::EndOfVideoReached(engine::VideoPlayer&) {
    _fmodEventInstance.Stop(engine::AudioStopMode::Immediate);
    _fmodEventInstance.Release();
    // Released handles stay invalid; dropping it keeps a silent next video from naming the old sound.
    _fmodEventInstance = {};
    if (engine::VideoPlayer* current = _videoPlayers[static_cast<size_t>(_currentVideoIndex)].Get()) {
        if (_endListener != 0) current->endReached().Remove(_endListener);
        current->Stop();
    }
    _endListener = 0;
    ++_currentVideoIndex;
    if (static_cast<size_t>(_currentVideoIndex) < _videoPlayers.size())
        StartNextVideo();
    else
        StartRoutine(Finish());
}

engine::Routine SplashScreenController::Finish() {
    if (const GlobalReferences* globals = GlobalReferences::instance())
        globals->fadeToBlackFastTrigger.Trigger(true);
    co_await engine::WaitRealSeconds{kFadeSeconds};
    SceneTransitionRequest request;
    request.unloadScenes = {"Splash"};
    request.loadScenes = {"Legal"};
    request.useLoadingScreen = false;
    request.loadingScreenDelay = 0;
    SceneTransition::Transition(std::move(request));
}
