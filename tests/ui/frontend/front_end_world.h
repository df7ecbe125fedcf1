#pragma once

#include <string>

#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "engine/scenes/scenes.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "foundation/utility/global_references.h"
#include "support/runtime_fixture.h"

namespace ui_test {

// The splash and the legal screens' surroundings: global fast-fade triggers whose sends are counted,
// and empty scenes for every name the two sequences load.
class FrontEndWorld : public veyran::testing::RuntimeTest {
protected:
    using GameEventData = Corvo::Common::GameEvents::GameEventData;
    using GameEventInfo = Corvo::Common::GameEvents::GameEventInfo;

    FrontEndWorld() {
        auto* globals = engine::Assets::Create<GlobalReferences>("GlobalReferences");
        auto* toBlack = engine::Assets::Create<GameEventData>("FadeToBlackFast");
        auto* fromBlack = engine::Assets::Create<GameEventData>("FadeFromBlackFast");
        globals->fadeToBlackFastTrigger = Corvo::Common::GameEvents::GameEventTrigger(toBlack);
        globals->fadeFromBlackFastTrigger = Corvo::Common::GameEvents::GameEventTrigger(fromBlack);
        Corvo::Common::GameEvents::GameEventManager::AddListener(toBlack, [this](const GameEventInfo&) {
            ++fadesToBlack;
            fadeToBlackAt = engine::Time::unscaledTime();
        });
        Corvo::Common::GameEvents::GameEventManager::AddListener(
            fromBlack, [this](const GameEventInfo&) { ++fadesFromBlack; });
        for (const char* name : {"Legal", "MainMenu", "Overworld"})
            runtime->scenes().AddToCatalog(name, [](engine::Scene&) {});
    }

    static bool Loaded(const char* scene) { return engine::Scenes::GetSceneByName(scene) != nullptr; }
    std::string Active() const {
        const engine::Scene* scene = runtime->scenes().activeScene();
        return scene ? scene->name() : "";
    }
    // Frames until `done` holds, at most `seconds`; the real time it then reads, or -1.
    template <class Done>
    float TimeWhen(Done done, float seconds) {
        for (float waited = 0; waited <= seconds; waited += kFrame) {
            if (done()) return engine::Time::unscaledTime();
            StepFrames(1);
        }
        return -1;
    }

    int fadesToBlack = 0;
    int fadesFromBlack = 0;
    float fadeToBlackAt = -1;  // real seconds of the last fade to black
};

}  // namespace ui_test
