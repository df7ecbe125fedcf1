#include "content/sandbox/sandbox_director.h"

#include <string>

#include "engine/core/log.h"
#include "engine/runtime/time.h"
#include "foundation/flow/game_time.h"
#include "foundation/flow/scene_transition.h"
#include "foundation/gameevents/game_event_manager.h"

namespace veyran::content {

using namespace Corvo::Common::GameEvents;

namespace {
std::string GameClock() { return " (game time " + std::to_string(engine::Time::time()) + " s)"; }
}  // namespace

void SandboxDirector::SetEvents(GameEventData* greet, GameEventData* freeze, GameEventData* thaw,
                                GameEventData* nextRoom) {
    _script.clear();
    GameEventTrigger greeting(greet, 0.5f, TimeType::Unscaled);
    greeting.strings.push_back({"Text", "Hello from a delayed trigger list"});
    greeting.ints.push_back({"Count", 1});
    _script.push_back(std::move(greeting));
    _script.emplace_back(freeze, 0.5f, TimeType::Unscaled);
    _script.emplace_back(thaw, 1.0f, TimeType::Unscaled);
    _script.emplace_back(nextRoom, 0.5f, TimeType::Scaled);
    GameEventManager::AddListener(greet, this, &SandboxDirector::GreetReceived);
    GameEventManager::AddListener(freeze, this, &SandboxDirector::FreezeReceived);
    GameEventManager::AddListener(thaw, this, &SandboxDirector::ThawReceived);
    GameEventManager::AddListener(nextRoom, this, &SandboxDirector::NextRoomReceived);
}

void SandboxDirector::Start() {
    GameEventManager::ExecuteTriggerList(_script, [] { engine::Log::Message("Sandbox script finished"); });
}

void SandboxDirector::OnDestroy() {
    if (freeze_) freeze_->Destroy();
}

void SandboxDirector::GreetReceived(const GameEventInfo& payload) {
    engine::Log::Message("Game event: \"" + payload.GetString("Text") + "\", Count " +
                         std::to_string(payload.GetInt("Count")) + GameClock());
}

void SandboxDirector::FreezeReceived(const GameEventInfo&) {
    freeze_ = std::make_unique<GameTimeFreeze>("Sandbox");
    GameTime::AddTimeFreeze(*freeze_);
    engine::Log::Message("Freeze token \"Sandbox\" taken" + GameClock());
}

void SandboxDirector::ThawReceived(const GameEventInfo&) {
    engine::Log::Message("Freeze token \"Sandbox\" released" + GameClock());
    if (freeze_) freeze_->Destroy();
    freeze_.reset();
}

void SandboxDirector::NextRoomReceived(const GameEventInfo&) {
    engine::Log::Message("Asking the scene queue for \"SandboxRoom\"" + GameClock());
    Corvo::Common::Utility::SceneTransition::Transition({{}, {"SandboxRoom"}, false, 0, "SandboxRoom"});
}

}  // namespace veyran::content
