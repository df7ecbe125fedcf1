// A designer-wired send against the typed event it is carried by.
//
//   BM_TypedEvent:        SecureEvent<GameEventInfo>::Invoke of a ready 6-value payload to 10 listeners.
//   BM_GameEventInvoke:   GameEventManager::Invoke of the same payload to the same 10 listeners: adds the
//                         bus's look-up of the event asset.
//   BM_GameEventTrigger:  GameEventTrigger::Trigger with 6 pairs (one of each kind) to the same 10
//                         listeners: adds building the payload, as every designer-wired send does.
// Each listener reads one value of the payload, as receivers do.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "foundation/events/secure_event.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_info.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/gameevents/game_event_trigger.h"

namespace {

using Corvo::Common::GameEvents::GameEventData;
using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventManager;
using Corvo::Common::GameEvents::GameEventTrigger;

constexpr int kListeners = 10;

class Receiver {
public:
    void Received(const GameEventInfo& info) {
        count_ += info.GetInt("Count");
        benchmark::DoNotOptimize(count_);
    }

private:
    int64_t count_ = 0;
};

struct Fixture {
    Fixture() : runtime(std::make_unique<engine::Runtime>()), receivers(kListeners) {
        event = engine::Assets::Create<GameEventData>("GainItem");
        subject = engine::GameObject::Create("Pickup");
        for (Receiver& r : receivers) {
            typed.AddListener(&r, &Receiver::Received);
            GameEventManager::AddListener(event, &r, &Receiver::Received);
        }
        trigger.gameEventData = event;
        trigger.bools = {{"Enable", true}};
        trigger.ints = {{"Count", 3}};
        trigger.floats = {{"Distance", 2.5f}};
        trigger.strings = {{"SceneName", "Overworld"}};
        trigger.objects = {{"PositionObject", subject}};
        trigger.fmodEvents = {{"Sound", "event:/SFX/Pickup/Coin"}};
        trigger.BuildPayload(payload);
    }

    std::unique_ptr<engine::Runtime> runtime;
    std::vector<Receiver> receivers;
    Corvo::Common::Utility::SecureEvent<GameEventInfo> typed;
    GameEventData* event = nullptr;
    engine::GameObject* subject = nullptr;
    GameEventTrigger trigger;
    GameEventInfo payload;
};

void BM_TypedEvent(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) f.typed.Invoke(f.payload);
}
BENCHMARK(BM_TypedEvent);

void BM_GameEventInvoke(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) GameEventManager::Invoke(f.event, f.payload);
}
BENCHMARK(BM_GameEventInvoke);

void BM_GameEventTrigger(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) f.trigger.Trigger(true);
}
BENCHMARK(BM_GameEventTrigger);

}  // namespace

BENCHMARK_MAIN();
