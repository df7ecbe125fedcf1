// The cat sandbox's script follows the stray to the fountain's rim, where it waits for the hero,
// watches it hop home, then walks up the lane, where the shy cat bolts twice and leaves its bell.

#include "content/sandbox/sandbox_cats.h"

#include <gtest/gtest.h>

#include <string>

#include "content/overworld/city_cats.h"
#include "engine/audio/audio.h"
#include "sandbox_fixture.h"

namespace {

using engine::LogLevel;

class SandboxCatsTest : public sandbox_test::ScriptedSandboxTest {
protected:
    void SetUp() override {
        ScriptedSandboxTest::SetUp();
        PlayShippedScript("cats.input");
        runtime->Boot(veyran::content::kCatsSceneName);
    }
};

TEST_F(SandboxCatsTest, FollowingTheStrayReleasesItFromTheRimToItsHomeAndTheLaneSendsTheShyCatOffTwice) {
    PlayTo(14);
    ExpectLoggedInOrder({"City cat: hops to ledge 2", "City cat: hops to ledge 3",
                         "City cat: waits on the fountain's rim for the hero",
                         "City cat: the hero is near; it hops on", "City cat: hops to ledge 4",
                         "City cat: hops to ledge 5", "City cat: curls up at home",
                         "Shy cat: bolts along \"City Shy Cat Escape 1\"", "Shy cat: stops and looks back",
                         "Shy cat: bolts along \"City Shy Cat Escape 2\"", "Shy cat: stops and looks back",
                         "Shy cat: left its bell behind"});
    const std::string logged = Logged();
    EXPECT_EQ(log.Count(LogLevel::Message, "City cat: curls up at home"), 1) << logged;
    EXPECT_EQ(log.Count(LogLevel::Message, "Shy cat: bolts"), 2) << logged;
    int hisses = 0;
    for (const engine::AudioInstanceRecord* played :
         engine::Audio::InstancesOf(veyran::content::kCatFleeSound))
        hisses += played->oneShot;
    EXPECT_EQ(hisses, 2);
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << logged;
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << logged;
}

}  // namespace
