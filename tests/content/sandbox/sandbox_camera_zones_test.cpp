/*
 * Plays a shipped walk through two overlapping camera zones and checks the order of the changes,
 * the shots held after each one and the state at the end. The fixture sets the script playing and
 * then boots the scene; the test steps to a fixed time, searches the log forward from match to
 * match, and last reads the hero's camera rig itself.
 */
#include "content/sandbox/sandbox_camera_zones.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "player/actor/actor.h"
#include "player/camera/actor_camera2.h"
#include "sandbox_fixture.h"

namespace {

using engine::LogLevel;

class SandboxCameraZonesTest : public sandbox_test::ScriptedSandboxTest {
protected:
    void SetUp() override {
        ScriptedSandboxTest::SetUp();
        PlayShippedScript("camera_zones.input");
        runtime->Boot(veyran::content::kCameraZonesSceneName);
    }
};

TEST_F(SandboxCameraZonesTest, TheWalkNorthPassesIntoAndOutOfBothOverlappingZonesInOrder) {
    PlayTo(4.8f);
    const std::string logged = Logged();
    // Each change on its own line, with the shots his camera holds after it, in the order of the walk.
    const std::vector<std::pair<std::string, std::string>> steps = {
        {"Jory enters camera zone \"Overlook\" at z ", "1 shot on his camera, \"Overlook\" on top"},
        {"Jory enters camera zone \"Stone Circle\" at z ", "2 shots on his camera, \"Stone Circle\" on top"},
        {"Jory leaves camera zone \"Overlook\" at z ", "1 shot on his camera, \"Stone Circle\" on top"},
        {"Jory leaves camera zone \"Stone Circle\" at z ", "his own camera again"},
    };
    // Find begins one past the index it is given, so -1 makes the first search start at entry 0.
    int previous = -1;
    for (const auto& [change, shots] : steps) {
        const int at = Find(change, previous);
        // Find returns -1 for a missing line, which is never above previous, so the test stops
        // here before a negative index reaches the entries below.
        ASSERT_GT(at, previous) << change << "\n" << logged;
        EXPECT_NE(log.entries()[static_cast<size_t>(at)].text.find(shots), std::string::npos)
            << change << shots << "\n"
            << logged;
        previous = at;
    }
    // The forward search passes over repeats; these counts catch a zone entered or left more than
    // once.
    for (const char* line : {"enters camera zone \"Overlook\"", "leaves camera zone \"Overlook\"",
                             "enters camera zone \"Stone Circle\"", "leaves camera zone \"Stone Circle\""})
        EXPECT_EQ(log.Count(LogLevel::Message, line), 1) << line << "\n" << logged;
    EXPECT_EQ(log.Count(LogLevel::Error, ""), 0) << logged;
    EXPECT_EQ(log.Count(LogLevel::Warning, ""), 0) << logged;

    // Past both zones, his camera is his own again once the fades have ended.
    engine::GameObject* hero = engine::GameObject::Find(veyran::content::kCameraZonesHeroName);
    ASSERT_NE(hero, nullptr);
    const Actor_Camera2* rig = hero->GetComponent<Actor>()->GetBehaviour<Actor_Camera2>();
    ASSERT_NE(rig, nullptr);
    // A rig with no sources passes this loop too; only a source still tagged as a zone's fails it.
    for (const CameraSource* source : rig->cameraSources()) EXPECT_NE(source->tag, "CameraZone");
    EXPECT_GT(hero->transform().position().z, 19.5f);
}

}  // namespace
