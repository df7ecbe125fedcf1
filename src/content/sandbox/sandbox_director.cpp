#include "content/sandbox/sandbox_director.h"

#include <cstdio>
#include <string>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/runtime/time.h"
#include "foundation/flow/game_time.h"
#include "foundation/flow/scene_transition.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/utility/global_references.h"
#include "player/camera/camera_fade_ui.h"

namespace veyran::content {

using namespace Corvo::Common::GameEvents;

namespace {
std::string GameClock() {
    return fmt::format(" (game time {:f} s)", engine::Time::time());
}

std::string Overlay() {
    const CameraFadeUI* overlay = CameraFadeUI::instance();
    if (!overlay) return "the fade overlay has not started";
    char text[96];
    std::snprintf(text, sizeof text, "fast overlays at %.2f and %.2f, slow fade %s",
                  overlay->fastFaderCurrentP1(), overlay->fastFaderCurrentP2(),
                  overlay->fadedToBlack() ? "black" : "clear");
    return text;
}

// A copy of a shared fade preset with a delay of its own in the script.
GameEventTrigger Delayed(const GameEventTrigger& preset, float seconds) {
    GameEventTrigger trigger = preset;
    trigger.delay = seconds;
    trigger.delayType = TimeType::Unscaled;
    return trigger;
}
}  // namespace

void SandboxDirector::SetEvents(GameEventData* greet, GameEventData* freeze, GameEventData* thaw,
                                GameEventData* nextRoom) {
    _script.clear();
    GameEventTrigger greeting(greet, 0.5f, TimeType::Unscaled);
    greeting.strings.push_back({"Text", "Hello from a delayed trigger list"});
    greeting.ints.push_back({"Count", 1});
    _script.push_back(std::move(greeting));
    const GlobalReferences* globals = GlobalReferences::instance();
    if (globals) _script.push_back(Delayed(globals->fadeToBlackFastTrigger, 0.3f));
    _script.emplace_back(freeze, 0.2f, TimeType::Unscaled);
    _script.emplace_back(thaw, 1.0f, TimeType::Unscaled);
    if (globals) _script.push_back(Delayed(globals->fadeFromBlackFastTrigger, 0.2f));
    _script.emplace_back(nextRoom, 0.5f, TimeType::Scaled);
    GameEventManager::AddListener(greet, this, &SandboxDirector::GreetReceived);
    GameEventManager::AddListener(freeze, this, &SandboxDirector::FreezeReceived);
    GameEventManager::AddListener(thaw, this, &SandboxDirector::ThawReceived);
    GameEventManager::AddListener(nextRoom, this, &SandboxDirector::NextRoomReceived);
    if (globals) {
        GameEventManager::AddListener(globals->fadeToBlackFastTrigger.gameEventData.Get(), this,
                                      &SandboxDirector::FadeToBlackReceived);
        GameEventManager::AddListener(globals->fadeFromBlackFastTrigger.gameEventData.Get(), this,
                                      &SandboxDirector::FadeFromBlackReceived);
    }
}

void SandboxDirector::Start() {
    GameEventManager::ExecuteTriggerList(_script, [] { engine::Log::Message("Sandbox script finished"); });
}

void SandboxDirector::OnDestroy() {
    if (freeze_) freeze_->Destroy();
}

void SandboxDirector::GreetReceived(const GameEventInfo& payload) {
    engine::Log::Message("Game event: \"{}\", Count {}{}", payload.GetString("Text"), payload.GetInt("Count"),
                         GameClock());
}

void SandboxDirector::FreezeReceived(const GameEventInfo&) {
    freeze_ = std::make_unique<GameTimeFreeze>("Sandbox");
    GameTime::AddTimeFreeze(*freeze_);
    engine::Log::Message("Freeze token \"Sandbox\" taken{}", GameClock());
}

void SandboxDirector::ThawReceived(const GameEventInfo&) {
    engine::Log::Message("Freeze token \"Sandbox\" released{}; {}", GameClock(), Overlay());
    if (freeze_) freeze_->Destroy();
    freeze_.reset();
}

void SandboxDirector::FadeToBlackReceived(const GameEventInfo& payload) {
    engine::Log::Message("Fade to black{}; {}", payload.GetBool("Fast") ? " (fast)" : "", Overlay());
}

void SandboxDirector::FadeFromBlackReceived(const GameEventInfo& payload) {
    engine::Log::Message("Fade from black{}; {}", payload.GetBool("Fast") ? " (fast)" : "", Overlay());
}

void SandboxDirector::NextRoomReceived(const GameEventInfo&) {
    engine::Log::Message("Asking the scene queue for \"SandboxRoom\"{}; {}", GameClock(), Overlay());
    Corvo::Common::Utility::SceneTransition::Transition({{}, {"SandboxRoom"}, false, 0, "SandboxRoom"});
}

}  // namespace veyran::content
