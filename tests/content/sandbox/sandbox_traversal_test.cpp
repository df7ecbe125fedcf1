/*
 * Plays a whole traversal course from an input script held in the code, then checks it once at the
 * end: first the logged steps in order, then the state in which the hero and the course are left.
 * The fixture builds on the save system's fixture and brings its own helpers to play a script,
 * search the log and reach the hero's components. Nothing is checked midway, so what happened
 * during the run is known only from the log and from what the behaviours remember.
 */
#include "content/sandbox/sandbox_traversal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "player/actor/actor_water.h"
#include "player/traversal/actor_free_running.h"
#include "player/traversal/actor_ledge_grab.h"
#include "player/traversal/free_run_element.h"
#include "progression/saving/save_system_fixture.h"

namespace {

using engine::LogLevel;

// The text of app/traversal.input.
constexpr const char* kScript =
    "at 1.0  tap key Space\n"
    "at 2.0  tap key D\n"
    "at 3.0  tap key Space\n"
    "at 4.0  tap key Space\n"
    "at 5.0  press key W\n"
    "at 7.4  release key W\n";

class SandboxTraversalTest : public veyran::testing::SaveSystemTest {
protected:
    void SetUp() override {
        SaveSystemTest::SetUp();
        runtime->Boot(veyran::content::kTraversalSceneName);
    }
    // Starts the script and steps whole frames until the unscaled clock reaches `seconds`. The
    // loop stops within half a frame of the target, so rounding in the summed time cannot add an
    // extra frame. A parse failure ends this helper before any frame is stepped, but not the test
    // that called it.
    void PlayTo(const std::string& text, float seconds) {
        engine::InputScript script;
        engine::InputScriptError error;
        ASSERT_TRUE(engine::InputScript::Parse(text, "test", script, error));
        engine::Input::PlayScript(std::move(script));
        while (engine::Time::unscaledTime() < seconds - kFrame / 2) StepFrames(1);
    }
    // Entries of every level go in, so a failed check prints the errors and warnings between the
    // steps too.
    std::string Logged() const {
        std::string all;
        for (const engine::LogEntry& entry : log.entries()) all += entry.text + "\n";
        return all;
    }
    // Where the first message holding `fragment` stands in the log; -1 when none does.
    int IndexOf(const std::string& fragment) const {
        const std::vector<engine::LogEntry>& entries = log.entries();
        // Only messages can match, but the index counts entries of all levels; it serves to
        // compare positions, not to number messages.
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].level == LogLevel::Message && entries[i].text.find(fragment) != std::string::npos)
                return static_cast<int>(i);
        return -1;
    }
    // Looks the hero up anew at each call and gives null when he or the component is missing.
    template <class T>
    T* OnHero() const {
        engine::GameObject* hero = engine::GameObject::Find(veyran::content::kTraversalHeroName);
        return hero ? hero->GetComponent<T>() : nullptr;
    }
};

TEST_F(SandboxTraversalTest, TheHeroFreeRunsOntoThePlatformCatchesTheLedgeAndIsSentBackFromThePool) {
    // The last input comes at 7.4, which leaves 2.6 seconds without input for the hero to come to
    // rest before the checks.
    PlayTo(kScript, 10);
    const std::string logged = Logged();

    // Each step once, in the order of the course.
    const std::vector<std::string> steps = {
        "Jory leaps onto Wall Point A and starts free running",
        "Jory arrives on Wall Point A at (0.00, 2.00, 2.80)",
        "Jory moves from Wall Point A to Wall Point B",  // the stick, to the right
        "Jory arrives on Wall Point B at (2.50, 2.00, 2.80)",
        "Jory moves from Wall Point B to Balance Pole",  // the jump link
        "Jory arrives on Balance Pole at (5.00, 2.50, 1.50)",
        "Jory jumps off toward Landing Point",
        "Jory arrives on Landing Point at (9.00, 3.00, 2.00)",
        "Jory drops off Landing Point and stops free running",
        "Jory catches a ledge at (9.00, ",
        "Jory lands on the ledge's top at (9.00, ",
        "Jory falls into deep water at (9.00, ",
        "Jory is teleported to (9.00, ",
        "Jory is back on safe land at (9.00, ",
    };
    int previous = -1;
    for (const std::string& step : steps) {
        const int at = IndexOf(step);
        // Strictly later, so two steps cannot share an entry, and the -1 of a missing step fails
        // as well.
        EXPECT_GT(at, previous) << step << "\n" << logged;
        EXPECT_EQ(log.Count(LogLevel::Message, step), 1) << step;
        // After a missing step this is -1 again, so the next step is not blamed for the gap.
        previous = at;
    }
    // The fragment leaves out the element's name, so a second start on any other element would be
    // counted too.
    EXPECT_EQ(log.Count(LogLevel::Message, "starts free running"), 1);  // never again after the drop

    // He caught the block's face below its top, in his fall from the platform.
    const Actor_LedgeGrab* ledge = OnHero<Actor_LedgeGrab>();
    ASSERT_NE(ledge, nullptr);
    // Half a unit of margin, so a catch right at the top edge does not pass.
    EXPECT_LT(ledge->grabPoint().y, veyran::content::kLedgeTop - 0.5f);
    // The grab is on the near side of the face, while the feet must end beyond it: together the
    // two show that he got from hanging to standing on the block.
    EXPECT_LT(ledge->grabPoint().z, veyran::content::kLedgeFace);
    EXPECT_FALSE(ledge->grabbing());

    // And stands again on the block's top, short of the pool, with nothing held.
    engine::GameObject* hero = engine::GameObject::Find(veyran::content::kTraversalHeroName);
    ASSERT_NE(hero, nullptr);
    const engine::Vector3 feet = hero->transform().position();
    EXPECT_NEAR(feet.y, veyran::content::kLedgeTop, 0.05f);
    EXPECT_GT(feet.z, veyran::content::kLedgeFace);
    EXPECT_LT(feet.z, veyran::content::kPoolNearEdge);
    const Actor_FreeRunning* running = OnHero<Actor_FreeRunning>();
    ASSERT_NE(running, nullptr);
    EXPECT_FALSE(running->freeRunning());
    // Checked besides the flag, because a movement source could be left behind even when free
    // running reports that it has ended.
    EXPECT_EQ(running->movementSource(), nullptr);
    const Actor_Water* water = OnHero<Actor_Water>();
    ASSERT_NE(water, nullptr);
    EXPECT_FALSE(water->resetting());
    EXPECT_FALSE(water->inWater());
    // Each of the four was stood on in turn, so each is asked whether it was given up, not just
    // the last one.
    for (const char* name : {"Wall Point A", "Wall Point B", "Balance Pole", "Landing Point"}) {
        engine::GameObject* element = engine::GameObject::Find(name);
        ASSERT_NE(element, nullptr) << name;
        EXPECT_FALSE(element->GetComponent<FreeRunElement>()->occupied()) << name;
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << logged;
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << logged;  // the mission reminder found its HUD
}

}  // namespace
