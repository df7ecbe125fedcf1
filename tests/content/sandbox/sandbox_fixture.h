#pragma once

#include "engine/runtime/runtime.h"
#include "progression/saving/save_system_fixture.h"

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

}  // namespace sandbox_test
