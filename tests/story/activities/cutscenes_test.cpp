/*
 * Checks that the cutscene flag, which goes up with the letterbox, comes down whenever the
 * quit-to-menu event is invoked. The fixture creates two assets and runs the flag's start-up hook
 * by hand; the test then plays two rounds of showing the letterbox and quitting.
 */
#include "story/activities/cutscenes.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/runtime/startup.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "foundation/flow/quitting.h"
#include "foundation/utility/global_references.h"
#include "progression/application_config_data.h"
#include "support/runtime_fixture.h"
#include "ui/hud/hud_letterbox.h"

namespace {

// The flag with its start-up hook run from the phase it registered for, as the boot runs it.
class CutscenesTest : public veyran::testing::RuntimeTest {
protected:
    void SetUp() override {
        engine::Assets::Create<ApplicationConfigData>("ApplicationConfig");
        engine::Assets::Create<GlobalReferences>("GlobalReferences");
        bool found = false;
        for (const engine::StartupHookEntry& hook :
             engine::StartupHooks::InPhase(engine::StartupPhase::AfterSceneLoad))
            if (std::string(hook.name) == "Cutscenes.Initialize") {
                // The hook is picked by its registered name within one phase, so renaming it or
                // moving it to another phase fails the assertion below.
                hook.function();
                found = true;
            }
        ASSERT_TRUE(found) << "the flag's hook runs after the first scene has loaded";
    }
};

TEST_F(CutscenesTest, ReturningToTheMainMenuDuringALetterboxedSceneClearsTheFlagEachTime) {
    HUD_Letterbox* letterbox = engine::GameObject::Create("Letterbox")->AddComponent<HUD_Letterbox>();
    letterbox->SetBars(engine::GameObject::Create("Top")->AddComponent<engine::Image>(),
                       engine::GameObject::Create("Bottom")->AddComponent<engine::Image>());
    StepFrames(1);
    letterbox->EnableLetterbox();
    ASSERT_TRUE(Cutscenes::inCutscene());
    // The flag is read right after the call with no frame between, so the event has to clear it
    // directly.
    Quitting::quitToMenuEvent().Invoke();
    EXPECT_FALSE(Cutscenes::inCutscene());

    // The second scripted scene of the run, and the second return.
    letterbox->DisableLetterbox();
    // Raising the flag a second time catches a listener that answers just the first quit.
    letterbox->EnableLetterbox();
    ASSERT_TRUE(Cutscenes::inCutscene());
    Quitting::quitToMenuEvent().Invoke();
    EXPECT_FALSE(Cutscenes::inCutscene());
}

}  // namespace
