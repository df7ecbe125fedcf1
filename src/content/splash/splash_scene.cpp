// The "Splash" scene: the studio's and the game's videos, the second with its sting; any press skips
// a video. A line in the log tells each video as it starts and how it ended.

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/media/video_player.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scenes/scene_manager.h"
#include "progression/platform/platform_video_player.h"
#include "ui/frontend/splash_screen_controller.h"

namespace veyran::content {
namespace {

struct SplashVideo {
    const char* object;
    const char* clip;
    const char* sound;  // "" for none
};
constexpr SplashVideo kVideos[] = {
    {"StudioVideo", "Splash_Studio", ""},
    {"VeyranVideo", "Splash_Veyran", "event:/UI/Splash/Sting"},
};

// Tells the run's log what the splash shows.
class SplashReport : public engine::Component {
public:
    void Watch(const std::vector<engine::VideoPlayer*>& videos) {
        for (engine::VideoPlayer* video : videos) {
            _videos.emplace_back(video);
            video->endReached().Add(this, [](engine::VideoPlayer& ended) {
                if (ended.skipped())
                    engine::Log::Message("Splash: the video \"{}\" was skipped at {:.2f} s", ended.clip(),
                                         ended.time());
                else
                    engine::Log::Message("Splash: the video \"{}\" ended", ended.clip());
            });
        }
        _started.assign(videos.size(), false);
    }

private:
    void LateUpdate() override {
        for (size_t i = 0; i < _videos.size(); ++i) {
            const engine::VideoPlayer* video = _videos[i].Get();
            if (!video || !video->isPlaying() || _started[i]) continue;
            _started[i] = true;
            engine::Log::Message("Splash: the video \"{}\" plays ({:.1f} s; any press skips it)",
                                 video->clip(), video->length());
        }
    }

    std::vector<engine::Ref<engine::VideoPlayer>> _videos;
    std::vector<bool> _started;
};

void BuildSplash(engine::Scene&) {
    engine::CreationBatch batch;  // settings in place before they wake
    auto* camera = engine::GameObject::Create("SplashCamera")->AddComponent<engine::Camera>();
    // Where a target's own player would draw the movie; hidden until it does.
    auto* screen = engine::GameObject::Create("VideoScreen")->AddComponent<engine::MeshRenderer>();

    std::vector<engine::VideoPlayer*> videos;
    std::vector<std::string> sounds;
    for (const SplashVideo& entry : kVideos) {
        engine::GameObject* object = engine::GameObject::Create(entry.object);
        auto* video = object->AddComponent<engine::VideoPlayer>();
        video->SetClip(entry.clip);
        video->SetSkippable(true);
        auto* target = object->AddComponent<Corvo::Common::Platform::PlatformVideoPlayer>();
        target->SetVideoName(entry.clip);
        target->SetRenderTextureObject(screen);
        videos.push_back(video);
        sounds.emplace_back(entry.sound);
    }

    engine::GameObject* root = engine::GameObject::Create("SplashScreenController");
    root->AddComponent<SplashReport>()->Watch(videos);
    auto* splash = root->AddComponent<SplashScreenController>();
    splash->SetCamera(camera);
    splash->SetVideoPlayers(videos);
    splash->SetFmodAudios(std::move(sounds));
}

const engine::SceneRegistrar kSplash("Splash", &BuildSplash);

}  // namespace
}  // namespace veyran::content
