/*
 * Pins down how a button turns a stream of pressed values into levels and one-step edges, with its
 * four read-outs gathered into one comparable value. The early tests drive a free-standing button
 * through UpdateButton and Toggle. The later ones tie a button to an input set and show that
 * disabling the set masks what is read while updates are still recorded.
 */
#include "player/input/input_button.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/game_object.h"
#include "player/input/input_system.h"
#include "support/runtime_fixture.h"

namespace {

using Corvo::Common::Input::InputButton;
using Corvo::Common::Input::InputSystem;

// The expectations below are positional brace lists, so the order onDown, down, onUp, up must stay
// as it is.
struct Flags {
    bool onDown, down, onUp, up;
    friend bool operator==(const Flags&, const Flags&) = default;
};

Flags Read(const InputButton& button) {
    return {button.onDown(), button.down(), button.onUp(), button.up()};
}

void PrintTo(const Flags& f, std::ostream* os) {
    *os << "{onDown " << f.onDown << ", down " << f.down << ", onUp " << f.onUp << ", up " << f.up << "}";
}

TEST(InputButton, IsBuiltReleased) {
    EXPECT_EQ(Read(InputButton()), (Flags{false, false, false, true}));
}

TEST(InputButton, ShowsEachEdgeForExactlyOneUpdate) {
    InputButton button;
    std::vector<Flags> seen;
    // Press, two holds, release, rest. On the fourth step onUp and up are both true, because the
    // edge accompanies the new level.
    for (bool pressed : {true, true, true, false, false}) {
        button.UpdateButton(pressed);
        seen.push_back(Read(button));
    }
    EXPECT_EQ(seen, (std::vector<Flags>{{true, true, false, false},
                                        {false, true, false, false},
                                        {false, true, false, false},
                                        {false, false, true, true},
                                        {false, false, false, true}}));
}

TEST(InputButton, KeepsItsEdgesUntilTheNextUpdate) {
    InputButton button;
    button.UpdateButton(true);
    EXPECT_TRUE(button.onDown());
    EXPECT_TRUE(button.onDown());  // reading does not consume the edge
}

TEST(InputButton, ToggleReleasesAHeldButtonAndPressesAReleasedOne) {
    InputButton button;
    button.Toggle();
    EXPECT_EQ(Read(button), (Flags{true, true, false, false}));
    button.Toggle();
    EXPECT_EQ(Read(button), (Flags{false, false, true, true}));
}

class InputButtonParent : public veyran::testing::RuntimeTest {
protected:
    InputSystem* set = engine::GameObject::Create("Set")->AddComponent<InputSystem>();
};

TEST_F(InputButtonParent, ADisabledSetReadsReleasedWithoutEdgesAndKeepsTheStateUnderneath) {
    InputButton button(set);
    set->SetDisabled(true);
    // The down edge belongs to this masked update. The second update spends it, so enabling the
    // set afterwards uncovers only the hold.
    button.UpdateButton(true);
    EXPECT_EQ(Read(button), (Flags{false, false, false, true}));
    button.UpdateButton(true);
    set->SetDisabled(false);
    EXPECT_EQ(Read(button), (Flags{false, true, false, false}));  // held, but its down edge has passed
}

TEST_F(InputButtonParent, ACopyThatOutlivesItsSetReadsAsEnabled) {
    InputButton button(set);
    button.UpdateButton(true);
    set->SetDisabled(true);
    // The set is destroyed while still disabled, so a true reading below means its mask ended with
    // it.
    engine::DestroyImmediate(&set->gameObject());
    EXPECT_TRUE(button.down());
}

}  // namespace
