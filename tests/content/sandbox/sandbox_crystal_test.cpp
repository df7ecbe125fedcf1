#include "content/sandbox/sandbox_crystal.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/scene/game_object.h"
#include "forms/abilities/actor_crystal_bridge.h"
#include "forms/abilities/actor_crystal_encasable.h"
#include "player/actor/actor.h"
#include "sandbox_fixture.h"

namespace {

using engine::LogLevel;

class SandboxCrystalTest : public sandbox_test::ScriptedSandboxTest {
protected:
    void SetUp() override {
        ScriptedSandboxTest::SetUp();
        PlayShippedScript("crystal.input");
        runtime->Boot(veyran::content::kCrystalSceneName);
    }
    static Actor* Find(const char* name) {
        engine::GameObject* object = engine::GameObject::Find(name);
        return object ? object->GetComponent<Actor>() : nullptr;
    }
};

TEST_F(SandboxCrystalTest, TheCrystalFormCrossesTheGapWallsOffTheTurretsFireAndEncasesIt) {
    PlayTo(15);
    const std::string logged = Logged();
    // Each step in the order of the play.
    const std::vector<std::string> steps = {
        "Jory is shown the ability hint: Glasshorn",
        "Jory takes the form Glasshorn",
        "Jory jumps and bridges from (0.0, ",
        "Jory stops bridging at (",
        "Jory stands across the gap at (",
        "Jory raises a crystal wall",
        "Jory's crystal wall is struck at ",
        "Jory's crystal wall breaks",
        "Turret is encased in crystal and stops firing",
    };
    ExpectLoggedInOrder(steps);
    EXPECT_LT(IndexOf("Turret opens fire on Jory"), IndexOf("Jory raises a crystal wall")) << logged;
    // The wall's button is the stream's too: the wall comes with a moment's stream, the stream with a
    // new wall.
    EXPECT_EQ(log.Count(LogLevel::Message, "Jory streams crystals"), 2) << logged;
    EXPECT_GE(log.Count(LogLevel::Message, "Jory's crystal wall is struck at "), 3) << logged;
    EXPECT_EQ(log.Count(LogLevel::Error, ""), 0) << logged;
    EXPECT_EQ(log.Count(LogLevel::Warning, ""), 0) << logged;

    // Across the gap on the far ledge, not down in the pit; the turret still in its crystal.
    const Actor* hero = Find(veyran::content::kCrystalHeroName);
    ASSERT_NE(hero, nullptr);
    EXPECT_GT(hero->transform().position().z, veyran::content::kCrystalGapEndZ);
    EXPECT_GT(hero->transform().position().y, -0.5f);
    const Actor* turret = Find(veyran::content::kCrystalTurretName);
    ASSERT_NE(turret, nullptr);
    EXPECT_TRUE(turret->GetBehaviour<Actor_CrystalEncasable>()->encased());
}

}  // namespace
