#pragma once

// The minigame registry over the mission log: the shared minigame, peaceful-mode and timer events in
// the global references, the registry's and peaceful mode's start-up hooks run, and a journal into
// which probe minigames write what the registry asked of them.

#include <string>
#include <vector>

#include "combat/enemies/actor_enemy.h"
#include "combat/enemies/enemy_database.h"
#include "engine/scene/prefab.h"
#include "story/activities/minigame.h"
#include "story/activities/minigames.h"
#include "story/activities/peaceful_mode.h"
#include "story/missions/mission_fixture.h"

namespace activities_test {

using missions_test::GameEventData;
using missions_test::GameEventInfo;
using missions_test::GameEventManager;
using missions_test::GameEventTrigger;

// Writes "<object>.<call>" into the journal for every call of the registry.
class ProbeMinigame : public Minigame {
public:
    void Initialize() override {
        Minigame::Initialize();
        Write("Initialize");
    }
    void Cancel() override {
        Minigame::Cancel();
        Write("Cancel");
    }
    void Complete() override {
        Minigame::Complete();
        Write("Complete");
    }
    std::vector<std::string>* journal = nullptr;

private:
    void Write(const char* call) {
        if (journal) journal->push_back(gameObject().name() + "." + call);
    }
};

class ActivitiesTest : public missions_test::MissionsTest {
protected:
    void SetUp() override {
        MissionsTest::SetUp();
        for (GlobalReferences::Event* channel :
             {&globals->startMinigameEvent, &globals->completeMinigameEvent, &globals->cancelMinigameEvent,
              &globals->setPeacefulModeEvent, &globals->timerEvent, &globals->teleportPlayerToObjectEvent})
            *channel = engine::Assets::Create<GameEventData>("Channel");
        Minigames::Initialize();
        PeacefulMode::Initialize();
    }

    // A template whose root is a probe minigame named `name`, with one counted trigger per ending.
    engine::Prefab* ProbeTemplate(const std::string& name) {
        GameEventData* started = CountingEvent(name + " start triggers");
        GameEventData* cancelled = CountingEvent(name + " cancel triggers");
        GameEventData* completed = CountingEvent(name + " complete triggers");
        return engine::Assets::Create<engine::Prefab>(name, [=, this](engine::GameObject& root) {
            auto* probe = root.AddComponent<ProbeMinigame>();
            probe->journal = &journal;
            probe->_triggersOnStart.push_back(GameEventTrigger(started));
            probe->_triggersOnCancel.push_back(GameEventTrigger(cancelled));
            probe->_triggersOnComplete.push_back(GameEventTrigger(completed));
        });
    }

    void Send(const GlobalReferences::Event& channel, const GameEventInfo& payload = {}) {
        GameEventManager::Invoke(channel.Get(), payload);
    }
    void SendStart(const engine::Prefab* prefab) {
        GameEventInfo payload;
        payload.PutObject("MinigamePrefab", prefab);
        Send(globals->startMinigameEvent, payload);
    }

    // An enemy database with one kind in the city; every copy of its template is an actor enemy.
    void EnemyDatabaseWithGrunts() {
        auto* database = engine::Assets::Create<EnemyDatabase>("EnemyDatabase");
        auto* grunt = engine::Assets::Create<engine::Prefab>("Grunt", [](engine::GameObject& root) {
            Actor* actor = root.AddComponent<Actor>();
            actor->SetActorBehaviours({root.AddComponent<Actor_Enemy>()});
        });
        database->enemySets.push_back({EnemyType::Simple1, {{EnemyZone::City, grunt, grunt}}});
    }

    std::vector<std::string> journal;
};

}  // namespace activities_test
