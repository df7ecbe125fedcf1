#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "progression/saving/save_system_fixture.h"
#include "support/shipped_script.h"

namespace sandbox_test {

// The real start-up with the shipped content on a save folder of the test's own, first scene the
// sandbox; nothing drives the input unless the test does.
class SandboxTest : public veyran::testing::SaveSystemTest {
protected:
    void SetUp() override {
        SaveSystemTest::SetUp();
        runtime->Boot("Sandbox");
    }
    // Steps frames until `done` holds, at most `seconds` of real time; false when it never did.
    template <class Done>
    bool StepUntil(Done done, float seconds) {
        for (float waited = 0; waited < seconds; waited += kFrame) {
            if (done()) return true;
            StepFrames(1);
        }
        return done();
    }
};

// The real start-up with the shipped content on a save folder of the test's own, for a sandbox played
// by one of the shipped input scripts; the test reads what the play logged.
class ScriptedSandboxTest : public veyran::testing::SaveSystemTest {
protected:
    // Plays app/<name> on the input devices from the next frame on.
    void PlayShippedScript(const std::string& name) {
        veyran::testing::PlayScriptText(veyran::testing::ShippedScriptText(name), name);
    }
    // Steps frames until `seconds` of real time have passed since the boot.
    void PlayTo(float seconds) {
        while (engine::Time::unscaledTime() < seconds - kFrame / 2) StepFrames(1);
    }
    std::string Logged() const {
        std::string all;
        for (const engine::LogEntry& entry : log.entries()) all += entry.text + "\n";
        return all;
    }
    // Where the first message holding `fragment` stands in the log; -1 when none does.
    int IndexOf(const std::string& fragment) const {
        const std::vector<engine::LogEntry>& entries = log.entries();
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].level == engine::LogLevel::Message &&
                entries[i].text.find(fragment) != std::string::npos)
                return static_cast<int>(i);
        return -1;
    }
    // Each of `steps` logged, at any level, after the one before it; a failure names the first missing.
    void ExpectLoggedInOrder(const std::vector<std::string>& steps) const {
        int previous = -1;
        for (const std::string& step : steps) {
            const int at = Find(step, previous);
            EXPECT_GT(at, previous) << "\"" << step << "\" after the step before it\n" << Logged();
            if (at > previous) previous = at;
        }
    }
    // Where `text` is first logged, at any level, after entry `from`; -1 when it is not.
    int Find(const std::string& text, int from) const {
        const std::vector<engine::LogEntry>& entries = log.entries();
        for (int i = from + 1; i < static_cast<int>(entries.size()); ++i)
            if (entries[static_cast<size_t>(i)].text.find(text) != std::string::npos) return i;
        return -1;
    }
};

}  // namespace sandbox_test
