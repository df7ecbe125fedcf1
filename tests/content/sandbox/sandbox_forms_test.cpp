/*
 * Boots the real game into the forms sandbox, feeds it a timed script of keys and mouse moves, and
 * judges the run chiefly by its log. The test takes handles to the scene's objects before the
 * play, because two of them are destroyed on the way. It then walks two ordered lists of messages
 * through the same log, each search starting after the last hit, and ends with the state of the
 * objects, the hero's form and the count of errors and warnings. Booting, looking up, playing and
 * checking have to stay in that order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/damage/actor_health_and_death.h"
#include "content/sandbox/sandbox_forms.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "forms/ability_objects/flammable.h"
#include "forms/ability_objects/heavy_pick_up.h"
#include "forms/ability_objects/smashable.h"
#include "forms/transformation/actor_transformation.h"
#include "player/actor/actor_player.h"
#include "progression/saving/save_system_fixture.h"

namespace {

using engine::LogLevel;

// app/forms.input, line for line.
constexpr const char* kScript =
    "at 0.5   tap key Tab\n"
    "at 1.00  mouse-move 1 0.8\n"
    "at 1.02  mouse-move 1 0.8\n"
    "at 1.04  mouse-move 1 0.8\n"
    "at 1.06  mouse-move 1 0.8\n"
    "at 1.08  mouse-move 1 0.8\n"
    "at 1.10  mouse-move 1 0.8\n"
    "at 1.4   tap key Space\n"
    "at 2.6   press key Q\n"
    "at 3.4   release key Q\n"
    "at 5.0   tap key Tab\n"
    "at 5.50  mouse-move 1 -0.23\n"
    "at 5.52  mouse-move 1 -0.23\n"
    "at 5.54  mouse-move 1 -0.23\n"
    "at 5.56  mouse-move 1 -0.23\n"
    "at 5.58  mouse-move 1 -0.23\n"
    "at 5.60  mouse-move 1 -0.23\n"
    "at 5.9   tap key Space\n"
    "at 6.3   press key W\n"
    "at 8.0   release key W\n"
    "at 8.2   tap key Q\n"
    "at 8.8   tap key Space\n"
    "at 8.9   tap key Space\n"
    "at 9.0   tap key Space\n"
    "at 9.1   tap key Space\n"
    "at 9.2   tap key Space\n"
    "at 9.3   tap key Space\n"
    "at 9.4   tap key Space\n"
    "at 9.5   tap key Space\n"
    "at 9.6   tap key Space\n"
    "at 9.7   tap key Space\n"
    "at 9.8   tap key Space\n"
    "at 9.9   tap key Space\n"
    "at 10.0  tap key Space\n"
    "at 10.1  tap key Space\n"
    "at 10.2  tap key Space\n"
    "at 12.5  tap key R\n"
    "at 13.5  tap key R\n"
    "at 15.5  press key A\n"
    "at 15.6  tap key LeftControl\n"
    "at 16.2  release key A\n";

// The real start-up with the shipped content, first scene the forms sandbox.
class SandboxFormsTest : public veyran::testing::SaveSystemTest {
protected:
    void SetUp() override {
        SaveSystemTest::SetUp();
        runtime->Boot("SandboxForms");
    }
    // Replaces the input with the parsed script and steps frames until the game clock reads
    // `seconds`, which is a point on that clock and not a duration. Unscaled time is used so that
    // a freeze or slow motion in the game does not stretch the run. The half frame absorbs
    // rounding: for 18 the loop ends at the first frame reading at least 18 minus half a frame, so
    // a sum a hair under 18 costs no extra frame.
    void PlayTo(const std::string& text, float seconds) {
        engine::InputScript script;
        engine::InputScriptError error;
        ASSERT_TRUE(engine::InputScript::Parse(text, "test", script, error));
        // The script is moved from here, so it must not be read after this line.
        engine::Input::PlayScript(std::move(script));
        while (engine::Time::unscaledTime() < seconds - kFrame / 2) StepFrames(1);
    }
    // A snapshot in one string, one entry to a line, for failure messages. Entries logged after
    // the call are not in it.
    std::string Logged() const {
        std::string all;
        for (const engine::LogEntry& entry : log.entries()) all += entry.text + "\n";
        return all;
    }
    // Where `text` is first logged after entry `from`, or -1.
    int Find(const std::string& text, int from) const {
        const auto& entries = log.entries();
        // Starting one past `from` makes -1 mean the whole log, and keeps the entry of the last
        // hit from matching again when that hit is passed back in.
        for (int i = from + 1; i < static_cast<int>(entries.size()); ++i)
            if (entries[static_cast<size_t>(i)].text.find(text) != std::string::npos) return i;
        return -1;
    }
    // Shares its name with the log search, but is chosen by its explicit type and single argument.
    // Null means that either the object or the component is missing.
    template <class T>
    static T* Find(const char* object) {
        engine::GameObject* found = engine::GameObject::Find(object);
        return found ? found->GetComponent<T>() : nullptr;
    }
};

TEST_F(SandboxFormsTest, TheWheelFireStreamSmashThrowAndDodgePlayOutInTurn) {
    // Held across the run: the crate and the rock are destroyed on the way.
    const engine::Ref<Flammable> crate = Find<Flammable>("Crate");
    const engine::Ref<HeavyPickUp> rock = Find<HeavyPickUp>("Rock");
    // Plain pointers will do for the wall and the grunt, which are still read after the play: the
    // wall is smashed but stays as an object, and the grunt survives the hit.
    Smashable* wall = Find<Smashable>("Wall");
    auto* grunt = Find<Actor_HealthAndDeath>("Grunt");
    ASSERT_TRUE(crate && rock && wall && grunt);

    // The script's last line is at 16.2, so 18 leaves the dodge time to end. Its Space taps from
    // 8.8 to 10.2, a tenth of a second apart, are the 15 blows the log must report.
    PlayTo(kScript, 18);
    const std::string logged = Logged();
    // Each step only once the one before it has happened.
    const std::vector<std::string> steps = {
        "Form wheel: open",
        "Form wheel: pointing at Cinderjaw",
        "Form wheel: closed",
        "Jory takes the form Cinderjaw",
        "Jory breathes his fire stream",
        "The crate catches fire",
        "Jory stops his fire stream",
        "The crate burns up",
        "The crate is gone",
        "Form wheel: open",
        "Form wheel: pointing at Brawnox",
        "Form wheel: closed",
        "Jory takes the form Brawnox",
        "The grunt at (0.0, 1.1, 14.0) aggroes on Jory",
        "Jory steps up to the wall to smash it",
        "Jory pounds the wall: 15 blows",
        "The wall is smashed",
        "Jory steps back",
        "Jory lifts the rock",
        "Jory throws the rock from",
        "The rock flies toward (0.0, 1.1, 14.0)",
        "The grunt is hurt: 2 of 5 health left",
        "The rock breaks",
        "Jory dodges toward (-1.0, 0.0, -0.1)",
        "Jory ends his dodge at",
    };
    int at = -1;
    for (const std::string& step : steps) {
        // The wheel opens twice in the list. The second "Form wheel: open" is looked for only
        // after "The crate is gone", so the first opening cannot stand in for it.
        const int found = Find(step, at);
        // A miss has to end the test, because carrying on with -1 would restart the search at the
        // top of the log.
        ASSERT_GE(found, 0) << "\"" << step << "\" is not logged after the step before it\n" << logged;
        at = found;
    }

    // His model through the same play: the device on the wheel, the fire form's stream, the strong
    // form's smash, lift and throw.
    const std::vector<std::string> model = {
        "Jory's model plays Jory/VeyranOpen",    "Jory's model plays Jory/VeyranSlap",
        "Jory takes the form Cinderjaw",         "Jory's model: Cinderjaw/Shooting on",
        "Jory's model: Cinderjaw/Shooting off",  "Jory takes the form Brawnox",
        "Jory's model plays Brawnox/SmashStart", "Jory's model plays Brawnox/SmashSmash",
        "Jory's model plays Brawnox/Reset",      "Jory's model plays Brawnox/PickUp",
        "Jory's model plays Brawnox/Throw",
    };
    // Back to the top, since these messages are interleaved with the steps above and both lists
    // name the two form changes.
    at = -1;
    for (const std::string& step : model) {
        const int found = Find(step, at);
        ASSERT_GE(found, 0) << "\"" << step << "\" is not logged after the step before it\n" << logged;
        at = found;
    }

    // The reference reads false once its object is destroyed, which a plain pointer could not
    // show.
    EXPECT_FALSE(crate) << "burnt up and gone";
    EXPECT_EQ(wall->currentState(), Smashable::SmashableState::Smashed);
    EXPECT_FALSE(wall->transform().GetChild(0)->gameObject().activeSelf()) << "its bricks are gone";
    EXPECT_FALSE(rock) << "broken on the grunt";
    // Agrees with the logged "2 of 5 health left": 5 less a hit of 3.
    EXPECT_FLOAT_EQ(grunt->currentHealth(), veyran::content::kFormsGruntHealth - HeavyPickUp::kHitDamage);
    EXPECT_FALSE(grunt->dead());
    const Actor* lead = Actor_Player::leadPlayer();
    ASSERT_NE(lead, nullptr);
    const auto* forms = lead->GetBehaviour<Actor_Transformation>();
    ASSERT_NE(forms, nullptr);
    // Brawnox was the last form picked on the wheel, and nothing later in the play may change it
    // back.
    EXPECT_EQ(forms->currentAlien()->alienID(), "Brawnox");
    EXPECT_FALSE(forms->selectionWheelOpen());
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << logged;
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << logged;
}

}  // namespace
