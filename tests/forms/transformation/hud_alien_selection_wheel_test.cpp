/*
 * Follows the selection wheel from the stick to the change of form: pointing hovers an element, a
 * button acts on the hovered one, and the outcome is read from the wheel, its art and the player's
 * Actor_Transformation. SetUp makes one player; all tests but the last then call Open, which also
 * waits until the stick is read. Tests that press a button wait a further kInputBlockFrames, or
 * the press would be swallowed. Elements follow the form list, so 0 degrees is jory, 90 cinderjaw,
 * 180 brawnox and 270 grolt.
 */
#include "forms/transformation/hud_alien_selection_wheel.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/runtime/time.h"
#include "support/event_recorder.h"
#include "support/gameplay_states.h"
#include "support/printers.h"
#include "wheel_world.h"

namespace forms_test {
namespace {

using veyran::testing::EventRecorder;
using veyran::testing::PrintTo;

class WheelTest : public WheelWorld {
public:
    void SetUp() override {
        p = MakeWheelPlayer();
        StepFrames(2);
    }
    // Presses the wheel button and waits out the input block the press leaves: the stick is not read
    // meanwhile.
    void Open() {
        veyran::testing::SetSelectionWheelOpen(*p.transformation, true);
        StepFrames(Actor_Transformation::kWheelInputBlockFrames);
    }
    WheelPlayer p;
};

// ---- pointing ---------------------------------------------------------------------------------------

struct AngleCase {
    const char* name;
    // Measured clockwise from straight up, so 90 points right and 270 left.
    float degrees;
    int hovered;
};

class WheelAngleTest : public WheelTest, public ::testing::WithParamInterface<AngleCase> {};

// Each of the four elements covers 90 degrees around its own direction, without the lower bound
// and with the upper one. Element 0 therefore holds everything above 315 through 0 up to 45: 45
// still hovers it, 45.5 goes to element 1, and 315 belongs to element 3.
TEST_P(WheelAngleTest, TheStickAngleHoversTheElementWhoseRangeHoldsIt) {
    Open();
    Point(p, GetParam().degrees);
    EXPECT_EQ(p.wheel->hoverIndex(), GetParam().hovered);
    // The wheel reports angles from 0 up to 360, so the case of -10 must read back as 350.
    EXPECT_NEAR(p.wheel->currentAngle(),
                GetParam().degrees < 0 ? GetParam().degrees + 360 : GetParam().degrees, 1e-3f);
    // Checks all four, so a highlight left behind on another element fails as well as a missing
    // one.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(p.wheel->wheelElements()[i].highlighted(), i == GetParam().hovered) << i;
}

INSTANTIATE_TEST_SUITE_P(
    Angles, WheelAngleTest,
    ::testing::Values(AngleCase{"StraightUp", 0, 0}, AngleCase{"JustLeftOfUp", 359, 0},
                      AngleCase{"LeftOfUpAsANegativeAngle", -10, 0}, AngleCase{"TenDegrees", 10, 0},
                      AngleCase{"TheUpperBoundOfTheFirst", 45, 0}, AngleCase{"JustPastIt", 45.5f, 1},
                      AngleCase{"Right", 90, 1}, AngleCase{"Down", 180, 2}, AngleCase{"Left", 270, 3},
                      AngleCase{"TheLowerBoundOfTheFirstIsNotIn", 315, 3}, AngleCase{"JustAboveIt", 316, 0}),
    veyran::testing::CaseName());

TEST_F(WheelTest, AShortStickChangesNeitherTheHoverNorTheRing) {
    Open();
    // The last argument is how far the stick is pushed. Half way is too short to point, so the
    // hover keeps the -1 that stands for no element.
    Point(p, 90, 0.5f);
    EXPECT_EQ(p.wheel->hoverIndex(), -1);
    const engine::Color before = ring.selectionRing->color();
    Point(p, 90);
    ASSERT_EQ(p.wheel->hoverIndex(), 1);
    // The ring turns clockwise while z angles grow anticlockwise; pointing at 90 gives -90, which
    // reads back as 270.
    EXPECT_NEAR(ring.selectionRing->transform().localEulerAngles().z, 270, 1e-2f);  // z = -90
    EXPECT_EQ(ring.selectionRing->color(), kSelected);
    EXPECT_NE(before, kSelected);  // the ring waited for a hover to take a colour

    Point(p, 180, 0.85f);  // exactly the threshold does not point
    EXPECT_EQ(p.wheel->hoverIndex(), 1);
    // The angle is still 90 and not 180, so a short push is dropped before it can change anything,
    // not just kept from moving the hover.
    EXPECT_NEAR(p.wheel->currentAngle(), 90, 1e-3f);
    Point(p, 0, 0);  // let go: the hover stays
    EXPECT_EQ(p.wheel->hoverIndex(), 1);
}

TEST_F(WheelTest, TheRingTakesTheLockedColourOverALockedForm) {
    p.transformation->LockAlien(grolt);
    Open();
    Point(p, 270);
    EXPECT_EQ(ring.selectionRing->color(), kLocked);
    // Going back to an unlocked form shows that the colour is chosen again with each new hover and
    // that the locked colour does not stick.
    Point(p, 90);
    EXPECT_EQ(ring.selectionRing->color(), kSelected);
}

// ---- opening, closing and the animations ------------------------------------------------------------

TEST_F(WheelTest, OpeningShowsTheWheelFadesItInAndClosingHidesIt) {
    EventRecorder<> opens(p.wheel->alienWheelOpenEvent());
    EventRecorder<> closes(p.wheel->alienWheelCloseEvent());
    // The wheel shows and hides its first child, so that child's active state is what tells
    // whether anything is on screen.
    engine::GameObject* shown = &p.wheel->transform().GetChild(0)->gameObject();
    EXPECT_FALSE(shown->activeSelf());
    Open();
    EXPECT_TRUE(p.wheel->wheelOpen());
    EXPECT_EQ(opens.count(), 1u);
    StepFrames(1);
    EXPECT_TRUE(shown->activeSelf());
    // The rings need 1 / 4 = 0.25 s. The last of the four elements starts after 3 * 0.025 = 0.075
    // s and needs another 0.1 s, so it ends at 0.175 s. After 0.3 s everything must stand at its
    // final value.
    StepSeconds(0.3f);  // rings 4 per second; elements staggered 0.025 s, 10 per second
    EXPECT_FLOAT_EQ(p.wheel->fadeInTimer(), 1);
    EXPECT_FLOAT_EQ(ring.ringsGroup->alpha(), 1);
    EXPECT_NEAR(ring.ringsInner->transform().localScale().x, 1, 1e-5f);
    EXPECT_NEAR(ring.ringsOuter->transform().localScale().x, 1, 1e-5f);
    for (const ElementArt& a : elementArt) {
        EXPECT_FLOAT_EQ(a.group->alpha(), 1);
        EXPECT_NEAR(a.parent->transform().localScale().x, 1, 1e-5f);
    }

    veyran::testing::SetSelectionWheelOpen(*p.transformation, false);
    EXPECT_FALSE(p.wheel->wheelOpen());
    EXPECT_EQ(closes.count(), 1u);
    // The close came in the press's frame, which has used one frame of the block.
    EXPECT_EQ(p.input->characterInputDisabledFrames(), HUD_AlienSelectionWheel::kInputBlockFrames - 1);
    // The flag and the event are checked right at the press, the child's visibility one frame
    // later, as on opening.
    StepFrames(1);
    EXPECT_FALSE(shown->activeSelf());
    StepFrames(HUD_AlienSelectionWheel::kInputBlockFrames);  // a press during the block is ignored

    // And again: the second opening starts from the beginning.
    veyran::testing::SetSelectionWheelOpen(*p.transformation, true);
    EXPECT_EQ(opens.count(), 2u);
    EXPECT_EQ(p.wheel->hoverIndex(), -1);
    EXPECT_LT(p.wheel->fadeInTimer(), 0.1f);
    // The last element waits 0.075 s for its turn, so its alpha must be 0 here. It ended the first
    // opening at 1, so this fails if the second opening does not reset it.
    EXPECT_FLOAT_EQ(elementArt[3].group->alpha(), 0);
}

TEST_F(WheelTest, TheHoveredElementGrowsAndShrinksBackWhenLeft) {
    Open();
    // The opening animation drives the same parent scale as the hover, so it has to finish before
    // the growth can be measured.
    StepSeconds(0.3f);
    Point(p, 90);
    // At that rate a full growth takes 1 / 15, about 0.067 s, so 0.2 s leaves plenty of room. The
    // picture grows more than its element: 1.25 against 1.1.
    StepSeconds(0.2f);  // 15 per game second
    EXPECT_NEAR(elementArt[1].parent->transform().localScale().x, 1.1f, 1e-4f);
    EXPECT_NEAR(elementArt[1].pictureRect->transform().localScale().x, 1.25f, 1e-4f);
    EXPECT_EQ(elementArt[1].background->sprite().Get(), SpriteNamed("HighlightedBG"));
    EXPECT_NEAR(elementArt[2].parent->transform().localScale().x, 1, 1e-4f);

    // One move of the stick starts two animations: element 1 shrinks back while element 2 grows.
    Point(p, 180);
    StepSeconds(0.2f);
    EXPECT_NEAR(elementArt[1].parent->transform().localScale().x, 1, 1e-4f);
    EXPECT_EQ(elementArt[1].background->sprite().Get(), SpriteNamed("NormalBG"));
    EXPECT_NEAR(elementArt[2].parent->transform().localScale().x, 1.1f, 1e-4f);

    Point(p, 90);  // back again: one more growth
    StepSeconds(0.2f);
    EXPECT_NEAR(elementArt[1].parent->transform().localScale().x, 1.1f, 1e-4f);
}

TEST_F(WheelTest, ALockedFormShowsLockedAndOnlyTwitchesWhenHovered) {
    p.transformation->LockAlien(grolt);
    Open();
    // Element 3 belongs to grolt, the last form in the list. Element 1 is checked below as the
    // unlocked counterpart, so a wheel that drew every form as locked would fail.
    const WheelElement& locked = p.wheel->wheelElements()[3];
    EXPECT_FALSE(locked.unlocked());
    EXPECT_EQ(elementArt[3].picture->sprite().Get(), SpriteNamed("LockedPicture"));
    EXPECT_EQ(elementArt[3].picture->color(), kLocked);
    EXPECT_EQ(elementArt[3].frame->sprite().Get(), SpriteNamed("LockedFrame"));
    EXPECT_EQ(elementArt[1].picture->sprite().Get(), SpriteNamed("Picture"));
    StepSeconds(0.3f);
    Point(p, 270);
    StepSeconds(0.3f);  // up to 0.75, then down to 0.25
    EXPECT_NEAR(locked.highlightTimer(), 0.25f, 1e-4f);
    // The scale follows the timer: a full highlight adds 0.1, so a timer of 0.25 gives 1 + 0.25 *
    // 0.1 = 1.025.
    EXPECT_NEAR(elementArt[3].parent->transform().localScale().x, 1.025f, 1e-4f);
}

// ---- choosing ---------------------------------------------------------------------------------------

TEST_F(WheelTest, FromTheHumanFormTheSwitchWaitsSevenTenthsOfARealSecondBehindAHiddenWheel) {
    EventRecorder<> selected(p.wheel->alienWheelSelectedEvent());
    EventRecorder<> closes(p.wheel->alienWheelCloseEvent());
    Open();
    StepFrames(HUD_AlienSelectionWheel::kInputBlockFrames);  // the open button's own block
    Point(p, 90);
    // Game time at half speed: the wait is in real seconds all the same.
    engine::Time::SetTimeScale(0.5f);
    Press(p.character->selectAlienOnWheel);
    // Two flags part ways here. The wheel counts as closed at once, while the player's
    // selectionWheelOpen stays set until the delayed switch is done.
    EXPECT_FALSE(p.wheel->wheelOpen());
    EXPECT_FALSE(p.wheel->CanDisplay());
    EXPECT_EQ(selected.count(), 1u);
    EXPECT_TRUE(p.transformation->selectionWheelOpen()) << "he stands still meanwhile";
    StepSeconds(0.6f);
    EXPECT_EQ(p.transformation->currentAlien(), jory);
    // This completes 0.6 + 0.1 = 0.7 s of real time. Counted in game time at half speed it would
    // be only 0.35 s, and the form would still be jory.
    StepSeconds(0.1f);
    EXPECT_EQ(p.transformation->currentAlien(), cinderjaw);
    EXPECT_FALSE(p.transformation->selectionWheelOpen());
    EXPECT_TRUE(p.transformation->lastUseParticles());
    // A successful choice raises the selected event instead of the close event, so listeners can
    // tell the two endings apart.
    EXPECT_EQ(closes.count(), 0u);
    // The time scale is global, so it must be put back before the second half measures anything.
    engine::Time::SetTimeScale(1);

    // From another form at once.
    Open();
    StepFrames(HUD_AlienSelectionWheel::kInputBlockFrames);
    Point(p, 180);
    // Only one frame lies between the button going down and the check, so a switch that waited
    // even briefly would fail here.
    p.character->selectAlienOnWheel.UpdateButton(true);
    StepFrames(1);
    p.character->selectAlienOnWheel.UpdateButton(false);
    EXPECT_EQ(p.transformation->currentAlien(), brawnox);
    EXPECT_EQ(selected.count(), 2u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

// Each case brings a form into a state in which it cannot be chosen. The step is a function of the
// fixture because the player and the events do not exist yet when the table is built.
struct RefusedCase {
    const char* name;
    std::function<void(WheelTest&)> setUp;
};

class WheelRefusedTest : public WheelTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(WheelRefusedTest, AFormThatCannotBeChosenPulsesRedTwiceThenTheWheelCloses) {
    // Runs before Open, so the wheel already finds the form locked or disabled when it opens.
    GetParam().setUp(*this);
    EventRecorder<> closes(p.wheel->alienWheelCloseEvent());
    Open();
    StepFrames(HUD_AlienSelectionWheel::kInputBlockFrames);
    Point(p, 270);
    p.character->selectAlienOnWheel.UpdateButton(true);
    StepFrames(1);
    p.character->selectAlienOnWheel.UpdateButton(false);
    StepSeconds(0.06f);  // about half way through the first pulse: red
    EXPECT_GT(elementArt[3].picture->color().r, 0.8f);
    EXPECT_GT(elementArt[3].frame->color().r, 0.8f);
    // Low green is what tells the red pulse from a white picture, whose red would be high too.
    EXPECT_LT(elementArt[3].picture->color().g, 0.1f);
    EXPECT_TRUE(p.wheel->wheelOpen());
    StepSeconds(0.25f);  // into the second
    EXPECT_TRUE(p.wheel->wheelOpen());
    EXPECT_EQ(closes.count(), 0u);
    // Makes 0.06 + 0.25 + 0.2 = 0.51 s since the press. The wheel was still open at 0.31 s, so the
    // two pulses have to end somewhere between the two checks.
    StepSeconds(0.2f);
    EXPECT_FALSE(p.wheel->wheelOpen());
    EXPECT_EQ(closes.count(), 1u);
    EXPECT_FALSE(p.transformation->selectionWheelOpen());
    EXPECT_EQ(p.transformation->currentAlien(), jory);
}

// A lock is set directly on the player and a disabling arrives as an event, yet the wheel must
// refuse both in the same way.
INSTANTIATE_TEST_SUITE_P(
    Forms, WheelRefusedTest,
    ::testing::Values(
        RefusedCase{"Locked", [](WheelTest& t) { t.p.transformation->LockAlien(t.grolt); }},
        RefusedCase{"Disabled", [](WheelTest& t) { WheelTest::Send(t.events.disableEvent.Get(), t.grolt); }}),
    veyran::testing::CaseName());

TEST_F(WheelTest, ConfirmingTheCurrentFormOrNothingClosesWithoutASwitch) {
    EventRecorder<> closes(p.wheel->alienWheelCloseEvent());
    EventRecorder<Transformation*> switches(p.transformation->transformationEvent());
    Open();
    StepFrames(HUD_AlienSelectionWheel::kInputBlockFrames);
    Press(p.character->selectAlienOnWheel);  // nothing hovered
    EXPECT_FALSE(p.wheel->wheelOpen());
    EXPECT_EQ(closes.count(), 1u);

    Open();
    StepFrames(HUD_AlienSelectionWheel::kInputBlockFrames + 1);
    Point(p, 0);  // the human form, his current one
    Press(p.character->selectAlienOnWheel);
    EXPECT_FALSE(p.wheel->wheelOpen());
    EXPECT_EQ(closes.count(), 2u);
    // A full second is longer than the 0.7 s wait of a switch from the human form, so a switch
    // that was only postponed would be counted here.
    StepSeconds(1);
    EXPECT_EQ(switches.count(), 0u);
    EXPECT_FALSE(p.transformation->selectionWheelOpen());
}

TEST_F(WheelTest, TheBackButtonClosesTheWheel) {
    EventRecorder<> closes(p.wheel->alienWheelCloseEvent());
    Open();
    StepFrames(HUD_AlienSelectionWheel::kInputBlockFrames);
    // Back belongs to the menu input while confirm belongs to the character input, so the open
    // wheel has to listen to both.
    Press(p.menu->back);
    EXPECT_FALSE(p.wheel->wheelOpen());
    EXPECT_EQ(closes.count(), 1u);
    EXPECT_FALSE(p.transformation->selectionWheelOpen());
}

TEST_F(WheelTest, ASlotButtonFillsTheSlotWithAChoosableFormAndTheWheelStaysOpen) {
    Open();
    StepFrames(HUD_AlienSelectionWheel::kInputBlockFrames);
    Point(p, 180);
    // While the wheel is open, a slot button stores the hovered form in that slot.
    Press(p.character->favoriteUp);
    EXPECT_EQ(p.transformation->upFavorite(), brawnox);
    EXPECT_TRUE(p.wheel->wheelOpen());

    // Over a locked form nothing happens.
    p.transformation->LockAlien(grolt);
    // Remembered and compared later, so the test does not depend on which form the left slot holds
    // at the start.
    AlienData* left = p.transformation->leftFavorite();
    Point(p, 270);
    Press(p.character->favoriteLeft);
    EXPECT_EQ(p.transformation->leftFavorite(), left);
    EXPECT_TRUE(p.wheel->wheelOpen());
}

// The switch refuses a form without this hero's template: the wheel flag must not stay set behind
// the hidden wheel, or he would stand frozen until he opened and closed it again.
TEST_F(WheelTest, ARefusedSwitchStillClearsTheWheelFlag) {
    // Only the first hero's template is taken away, and this player is that hero. The form stays
    // unlocked, so the wheel accepts it and the refusal comes later, from the switch.
    cinderjaw->transformationPrefab = nullptr;
    Open();
    StepFrames(HUD_AlienSelectionWheel::kInputBlockFrames);
    Point(p, 90);
    Press(p.character->selectAlienOnWheel);
    // Just past the 0.7 s wait, so the switch has been tried and turned down by now.
    StepSeconds(0.8f);
    EXPECT_EQ(p.transformation->currentAlien(), jory);
    EXPECT_FALSE(p.transformation->selectionWheelOpen());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no template"));
}

TEST_F(WheelTest, MoreElementsThanFormsIsAnErrorAndChoosesNothing) {
    // Two forms remain for four elements. Pointing at 270 hovers element 3, while the last valid
    // index is 1, so confirming must end in the logged error and not in a read past the list.
    p.transformation->SetAliens(jory, {jory, cinderjaw});
    Open();
    StepFrames(HUD_AlienSelectionWheel::kInputBlockFrames);
    Point(p, 270);
    Press(p.character->selectAlienOnWheel);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "form list has 2 forms"));
    EXPECT_FALSE(p.wheel->wheelOpen());
    EXPECT_EQ(p.transformation->currentAlien(), jory);
}

TEST_F(WheelTest, AWheelWithoutAFormSwitchDoesNothing) {
    // From here on p.transformation and the player's other component pointers dangle; the rest of
    // the test goes through the wheel alone.
    engine::Destroy(&p.transformation->gameObject());  // the whole hero: the HUD keeps running
    StepFrames(2);
    // Makes the wheel look up its player again once the object is gone, so it works with nothing
    // found rather than with an old reference.
    p.wheel->AssignActorBehaviours();
    p.wheel->OpenWheel();
    StepFrames(3);
    EXPECT_EQ(p.wheel->hoverIndex(), -1);
    // Called directly, since no button can reach the wheel without a player. It has to cope with a
    // missing form switch and a hover of -1 together.
    p.wheel->SelectAlien();
    EXPECT_FALSE(p.wheel->wheelOpen());
}

}  // namespace
}  // namespace forms_test
