/*
 * Puts on one object both a sender that works through a timed list of game events and the
 * receivers that answer them, so the log shows which events arrived and with what payload. The
 * list is filled first and moved into the sender; a receiver is then added for each event it
 * sends. Payload keys written into the triggers, such as "Text" and "SceneName", are read back by
 * name in the report lines, so both sides must change together. Without a GlobalReferences
 * instance, only the sandbox's own events are sent and answered.
 */
#include "content/sandbox/sandbox_director.h"

#include <string>
#include <utility>

#include <fmt/format.h>

#include "content/sandbox/sandbox_next_room.h"
#include "content/sandbox/sandbox_report.h"
#include "content/sandbox/sandbox_time_freeze.h"
#include "engine/runtime/runtime.h"
#include "foundation/gameevents/event_trigger_start_multiple.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "foundation/utility/global_references.h"
#include "foundation/utility/position_data.h"

namespace veyran::content {

using namespace Corvo::Common::GameEvents;

namespace {
// A copy of a shared fade preset with a delay of its own in the script.
GameEventTrigger Delayed(const GameEventTrigger& preset, float seconds) {
    // Works on a copy, since the preset is shared: writing the delay into the original would
    // change the fade for its other users. The event and payload come along as they were.
    GameEventTrigger trigger = preset;
    trigger.delay = seconds;
    trigger.delayType = TimeType::Unscaled;
    return trigger;
}

GameEventTrigger Freeze(GameEventData* event, bool frozen, float seconds) {
    // Unscaled for the thaw's sake: a delay in game time would not run down while the game clock
    // stands still, and the thaw would never be sent.
    GameEventTrigger trigger(event, seconds, TimeType::Unscaled);
    trigger.bools.push_back({"Frozen", frozen});
    return trigger;
}

template <class R>
R* AddReceiver(engine::GameObject& director, GameEventData* event) {
    // The component is added before its event is set, so this relies on the caller's CreationBatch
    // to hold back its waking; a receiver that woke inside AddComponent would subscribe without an
    // event.
    R* receiver = director.AddComponent<R>();
    receiver->SetGameEvent(event);
    return receiver;
}

void AddReport(engine::GameObject& director, GameEventData* event, SandboxReport::Line line) {
    AddReceiver<SandboxReport>(director, event)->SetLine(std::move(line));
}

std::string FadeLine(const char* what, const GameEventInfo& payload) {
    return fmt::format("{}{}; {}", what, payload.GetBool("Fast") ? " (fast)" : "", SandboxReport::Overlay());
}
}  // namespace

engine::GameObject* BuildSandboxDirector() {
    engine::CreationBatch batch;  // receivers subscribe as they wake
    engine::GameObject* director = engine::GameObject::Create("Director");
    auto* greet = engine::Assets::Create<GameEventData>("Sandbox/Greet");
    auto* timeFreeze = engine::Assets::Create<GameEventData>("Sandbox/TimeFreeze");
    auto* nextRoom = engine::Assets::Create<GameEventData>("Sandbox/NextRoom");
    auto* finished = engine::Assets::Create<GameEventData>("Sandbox/Finished");

    GameEventTriggerList script;
    GameEventTrigger greeting(greet, 0.5f, TimeType::Unscaled);
    greeting.strings.push_back({"Text", "Hello from a delayed trigger list"});
    greeting.ints.push_back({"Count", 1});
    script.push_back(std::move(greeting));
    const GlobalReferences* globals = GlobalReferences::instance();
    // Without the shared references the list holds five triggers instead of eight: greeting,
    // freeze, thaw, next room and finished, still in that order.
    if (globals) script.push_back(Delayed(globals->fadeToBlackFastTrigger, 0.3f));
    script.push_back(Freeze(timeFreeze, true, 0.2f));
    script.push_back(Freeze(timeFreeze, false, 1.0f));
    if (globals) script.push_back(Delayed(globals->fadeFromBlackFastTrigger, 0.2f));
    // Counted in game time, so this delay runs down only while the game clock moves, which needs
    // the thaw sent before it.
    GameEventTrigger room(nextRoom, 0.5f, TimeType::Scaled);
    room.strings.push_back({"SceneName", "SandboxRoom"});
    script.push_back(std::move(room));
    script.emplace_back(finished);
    // Once the hero has shown his moves, fallen off the ledge and been reset, the overworld comes in
    // around him through the world-scene change, which puts him in the forest clearing.
    if (globals) {
        GameEventTrigger overworld(globals->changeSceneEvent, 11.0f, TimeType::Unscaled);
        overworld.strings.push_back({"SceneName", "Overworld"});
        // The position asset is looked up now, while the list is built, and not when the trigger
        // is sent.
        overworld.objects.push_back(
            {"NewPosition", engine::Assets::Find<PositionData>("Overworld/ForestClearing")});
        script.push_back(std::move(overworld));
    }
    director->AddComponent<EventTrigger_StartMultiple>()->SetEventTriggers(std::move(script));

    AddReport(*director, greet, [](const GameEventInfo& payload) {
        return fmt::format("Game event: \"{}\", Count {}{}", payload.GetString("Text"),
                           payload.GetInt("Count"), SandboxReport::GameClock());
    });
    AddReceiver<SandboxTimeFreeze>(*director, timeFreeze);
    AddReceiver<SandboxNextRoom>(*director, nextRoom);
    AddReport(*director, finished,
              [](const GameEventInfo&) { return std::string("Sandbox script finished"); });
    if (globals) {
        AddReport(*director, globals->fadeToBlackFastTrigger.gameEventData.Get(),
                  [](const GameEventInfo& payload) { return FadeLine("Fade to black", payload); });
        AddReport(*director, globals->fadeFromBlackFastTrigger.gameEventData.Get(),
                  [](const GameEventInfo& payload) { return FadeLine("Fade from black", payload); });
        AddReport(*director, globals->changeSceneEvent.Get(), [](const GameEventInfo& payload) {
            return fmt::format("World-scene change to \"{}\" asked for", payload.GetString("SceneName"));
        });
        // The script sends neither pause nor unpause itself; these two lines show when something
        // else does.
        AddReport(*director, globals->pauseGameEvent.Get(),
                  [](const GameEventInfo&) { return "Game paused" + SandboxReport::GameClock(); });
        AddReport(*director, globals->unpauseGameEvent.Get(),
                  [](const GameEventInfo&) { return "Game unpaused" + SandboxReport::GameClock(); });
    }
    return director;
}

}  // namespace veyran::content
