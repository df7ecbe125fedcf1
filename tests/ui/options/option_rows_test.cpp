/*
 * Checks the rows of the options menu: sliders, toggles and scrollers. A test makes a row under a
 * savable id, steps one frame so that it takes up its setting, and then sends it the inputs the
 * menu would send. Results are read from three sides: the row itself, the live setting with the
 * engine state behind it, and the values that Save writes and Load takes back. The fixture
 * supplies the audio buses, the slider pips and the log in which warnings are looked up.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/render/quality_settings.h"
#include "engine/render/screen.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rich_text_label.h"
#include "foundation/localisation/lingva.h"
#include "support/runtime_fixture.h"
#include "ui/options/options_element_actions.h"
#include "ui/options/options_element_quality.h"
#include "ui/options/options_element_resolution.h"
#include "ui/options/options_element_setting_sliders.h"
#include "ui/options/options_element_toggles.h"
#include "ui/options/quality.h"
#include "ui/options/settings.h"

namespace {

using engine::LogLevel;
using Values = SaveChunk::SavableValues;

class OptionRowsTest : public veyran::testing::RuntimeTest {
public:
    // The buses the volume rows drive are loaded before a test body runs, so that Bus can find
    // them by path.
    OptionRowsTest() {
        engine::AudioCatalog catalog;
        catalog.buses = {"vca:/SFX", "vca:/Music", "vca:/Dialog"};
        engine::Audio::LoadCatalog(catalog);
    }
    static float Bus(const char* path) {
        // No real volume is negative, so a read that fails cannot pass for a valid level.
        float volume = -1;
        EXPECT_TRUE(engine::Audio::GetBus(path).GetVolume(&volume)) << path;
        return volume;
    }
    template <class Row>
    Row* Make(const std::string& id) {
        engine::GameObject* object = engine::GameObject::Create(id + " row");
        Row* row = object->template AddComponent<Row>();
        row->SetSavableValuesId(id);
        return row;
    }
    // A slider with its ten pips (or `maximum` + 1).
    template <class Row>
    Row* Slider(const std::string& id, int maximum = 9) {
        Row* row = Make<Row>(id);
        row->SetMaxValue(maximum);
        row->SetSprites(on, off);
        // A slider from 0 to maximum needs maximum + 1 pips, since value 0 lights one as well. The
        // list is handed over again after each new pip, and the last pass gives the row all of
        // them.
        for (int p = 0; p <= maximum; ++p) {
            // The pips gather in the fixture and are not cleared, so a second slider in the same
            // test would be given the first one's pips too, and Lit would count both.
            pips.push_back(engine::GameObject::Create("Pip")->AddComponent<engine::Image>());
            row->SetSliderImages({pips.begin(), pips.end()});
        }
        return row;
    }
    int Lit() const {
        int lit = 0;
        // Compares sprite identity, so a pip counts as lit only when it shows the very "Lit" asset
        // given to the row.
        for (const engine::Ref<engine::Image>& pip : pips) lit += pip->sprite().Get() == on ? 1 : 0;
        return lit;
    }
    Corvo::Lingva::LingvaData* Name(const std::string& text) {
        return engine::Assets::Create<Corvo::Lingva::LingvaData>(
            text, std::vector<Corvo::Lingva::LingvaLine>{{Corvo::Lingva::LingvaLanguage::English, text}});
    }

    engine::Sprite* on = engine::Assets::Create<engine::Sprite>("Lit");
    engine::Sprite* off = engine::Assets::Create<engine::Sprite>("Unlit");
    std::vector<engine::Ref<engine::Image>> pips;
};

// ---- sliders -------------------------------------------------------------------------------------

struct SliderCase {
    const char* name;
    // Builds the row and may set the setting beforehand. It must leave the setting at the row's
    // maximum, because the test counts on starting there.
    std::function<OptionsElement_Slider*(OptionRowsTest&)> make;
    // Reads the setting itself, not the row, to show that a press reached it.
    std::function<int()> live;
    std::function<void(OptionRowsTest&, int)> expectApplied;  // beyond the live setting
};

class SliderRowTest : public OptionRowsTest, public ::testing::WithParamInterface<SliderCase> {};

// Each slider row takes its setting at start, moves it one step per press within 0..max, stores the
// value under its id and takes a stored one back, applying it to the setting (and the buses).
TEST_P(SliderRowTest, ChangesStoresAndLoadsItsSetting) {
    const SliderCase& c = GetParam();
    OptionsElement_Slider* row = c.make(*this);
    // Read after make, which may change the setting, and before the first frame, in which the row
    // takes it over.
    const int startValue = c.live();
    StepFrames(1);
    EXPECT_EQ(row->currentValue(), startValue);
    EXPECT_EQ(Lit(), startValue + 1);

    row->ReceiveLeft();
    EXPECT_EQ(c.live(), startValue - 1);
    c.expectApplied(*this, startValue - 1);
    // Stored one step below the maximum, so that the later Load has a visible change to make.
    Values values;
    row->Save(values);
    EXPECT_EQ(values.GetInt(row->savableValuesId()), startValue - 1);

    // With a maximum of 9 the row goes from 8 to 9, and the second press leaves it at 9. The
    // stored 8 then comes back through Load and lights nine pips. For the camera sensitivity, with
    // a maximum of 4, the same path is 3, 4, 4 and back to 3, with four pips lit.
    row->ReceiveRight();
    row->ReceiveRight();
    EXPECT_EQ(c.live(), startValue) << "at the maximum it stays";
    EXPECT_EQ(Lit(), row->maxValue() + 1);

    row->Load(values);
    EXPECT_EQ(row->currentValue(), startValue - 1);
    EXPECT_EQ(c.live(), startValue - 1);
    c.expectApplied(*this, startValue - 1);
    EXPECT_EQ(Lit(), startValue);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SliderRowTest,
    ::testing::Values(
        SliderCase{"Brightness",
                   [](OptionRowsTest& t) {
                       // Puts the setting at the maximum the test starts from.
                       Settings::SetBrightness(9);
                       return t.Slider<OptionsElement_Brightness>("brightness");
                   },
                   [] { return Settings::brightness(); }, [](OptionRowsTest&, int) {}},
        SliderCase{
            "CameraSensitivity",
            [](OptionRowsTest& t) { return t.Slider<OptionsElement_CameraSensitivity>("sensitivity", 4); },
            [] { return Settings::cameraSensitivity(); }, [](OptionRowsTest&, int) {}},
        SliderCase{"Music", [](OptionRowsTest& t) { return t.Slider<OptionsElement_Music>("music"); },
                   [] { return Settings::musicVolume(); },
                   [](OptionRowsTest&, int value) {
                       // The volume is the value's share of nine steps: after one press to the
                       // left it is 8 / 9, about 0.89.
                       EXPECT_FLOAT_EQ(OptionRowsTest::Bus("vca:/Music"), value / 9.0f);
                   }},
        SliderCase{"SoundFX", [](OptionRowsTest& t) { return t.Slider<OptionsElement_SoundFX>("sfx"); },
                   [] { return Settings::soundFXVolume(); },
                   [](OptionRowsTest&, int value) {
                       // One setting drives two buses, effects and dialog. The music bus must stay
                       // at full volume, which shows that the row does not reach beyond its own.
                       EXPECT_FLOAT_EQ(OptionRowsTest::Bus("vca:/SFX"), value / 9.0f);
                       EXPECT_FLOAT_EQ(OptionRowsTest::Bus("vca:/Dialog"), value / 9.0f);
                       EXPECT_FLOAT_EQ(OptionRowsTest::Bus("vca:/Music"), 1.0f);
                   }}),
    [](const ::testing::TestParamInfo<SliderCase>& info) { return info.param.name; });

TEST_F(OptionRowsTest, ASliderAtZeroStaysThereAndStillReappliesAndLightsOnePip) {
    Settings::SetMusicVolume(0);
    OptionsElement_Music* row = Slider<OptionsElement_Music>("music");
    StepFrames(1);
    // The setting stays at 0 while the bus is moved to 0.5, so a bus back at 0 can only come from
    // the press applying the value again, even though the value did not change.
    engine::Audio::GetBus("vca:/Music").SetVolume(0.5f);  // someone else moved the bus
    row->ReceiveLeft();
    EXPECT_EQ(row->currentValue(), 0);
    EXPECT_FLOAT_EQ(OptionRowsTest::Bus("vca:/Music"), 0);
    EXPECT_EQ(Lit(), 1);
}

TEST_F(OptionRowsTest, TheBrightnessRowAtFourLightsFivePips) {
    Settings::SetBrightness(4);
    Slider<OptionsElement_Brightness>("brightness");
    StepFrames(1);
    EXPECT_EQ(Lit(), 5);
}

// A damaged or old chunk may hold a value past the row's range: it is clamped, never read past the
// pips or handed on as a bus volume above full.
TEST_F(OptionRowsTest, AStoredSliderValueOutsideItsRangeIsClampedAndWarned) {
    OptionsElement_Music* row = Slider<OptionsElement_Music>("music");
    StepFrames(1);
    Values values;
    // 40 is clamped to 9, which gives the bus 9 / 9 = 1; unclamped it would be asked for more than
    // four times full volume.
    values.SetInt("music", 40);
    row->Load(values);
    EXPECT_EQ(row->currentValue(), 9);
    EXPECT_EQ(Settings::musicVolume(), 9);
    EXPECT_FLOAT_EQ(OptionRowsTest::Bus("vca:/Music"), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"music\" is 40, above 9; 9 is loaded instead"));
    // Replaces the 40 under the same id, so the second load meets the lower bound.
    values.SetInt("music", -3);
    row->Load(values);
    EXPECT_EQ(row->currentValue(), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"music\" is -3, below 0; 0 is loaded instead"));
}

// ---- toggles -------------------------------------------------------------------------------------

TEST_F(OptionRowsTest, TheRumbleRowChangesStoresAndLoadsTheSettingAndHidesTheRumbleWording) {
    engine::GameObject* wording = engine::GameObject::Create("RumbleWording");
    engine::GameObject* rumbleText = engine::GameObject::Create("Rumble");
    // The row is given the child text, yet the check below looks at the parent: the row has to
    // switch off the whole wording around the text, not just the text.
    rumbleText->transform().SetParent(&wording->transform(), false);
    auto* row = Make<OptionsElement_Rumble>("rumble");
    row->SetTexts(rumbleText, engine::GameObject::Create("Vibration"));
    StepFrames(1);
    EXPECT_TRUE(row->toggleIsActive());
    EXPECT_FALSE(wording->activeSelf());

    row->ReceiveSelect();
    EXPECT_FALSE(Settings::rumple());
    Values values;
    row->Save(values);
    EXPECT_FALSE(values.GetBool("rumble"));
    // On a toggle, left flips the state just as select does. It does not mean "off": the row was
    // off and is now on.
    row->ReceiveLeft();
    EXPECT_TRUE(Settings::rumple());

    // The values still hold the false saved before the last flip, so loading turns the setting off
    // again.
    row->Load(values);
    EXPECT_FALSE(Settings::rumple());
    EXPECT_FALSE(row->toggleIsActive());
}

// The trailer camera follows the lead player: with none (the main menu) the row refuses to spawn it
// and stays off, whether switched by hand or by a load.
TEST_F(OptionRowsTest, TheCameraModeRowSpawnsNothingWithoutAPlayer) {
    auto* row = Make<OptionsElement_CameraMode>("cameraMode");
    StepFrames(1);
    row->ReceiveSelect();
    EXPECT_FALSE(row->toggleIsActive());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "there is none; it is not spawned"));
    Values values;
    values.SetBool("cameraMode", true);
    row->Load(values);
    EXPECT_FALSE(row->toggleIsActive());
    // One warning for the press and one for the load. The count also shows that merely starting
    // the row logs none.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

// ---- scrollers -----------------------------------------------------------------------------------

TEST_F(OptionRowsTest, TheQualityRowChangesStoresAndLoadsTheLevelAndFollowsTheLanguage) {
    auto* row = Make<OptionsElement_Quality>("quality");
    auto* label = row->gameObject().AddComponent<engine::RichTextLabel>();
    row->SetText(label);
    // Has a second language so that the label can be seen to change with the language; the other
    // two names are English only.
    auto* high = engine::Assets::Create<Corvo::Lingva::LingvaData>(
        "High", std::vector<Corvo::Lingva::LingvaLine>{{Corvo::Lingva::LingvaLanguage::English, "High"},
                                                       {Corvo::Lingva::LingvaLanguage::French, "Haute"}});
    // The order gives the row's positions: High is 0, Medium 1 and Low 2.
    row->SetLingvas({{high}, {Name("Medium")}, {Name("Low")}});
    StepFrames(1);
    EXPECT_EQ(label->text(), "High");

    row->ReceiveLeft();  // wraps to Low
    EXPECT_EQ(label->text(), "Low");
    EXPECT_EQ(Settings::quality(), 2);
    EXPECT_EQ(Quality::qualityLevel(), Quality::QualityLevel::Low);
    // The two scales differ: Low is 2 for the row and the stored setting but 0 for the engine, so
    // a row position must not be handed to the engine unconverted.
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 0);
    Values values;
    row->Save(values);
    EXPECT_EQ(values.GetInt("quality"), 2);

    row->ReceiveRight();  // wraps to High
    EXPECT_EQ(Quality::qualityLevel(), Quality::QualityLevel::High);
    // The label changes at once, with no frame step or press in between.
    Corvo::Lingva::Lingva::SetLanguage(Corvo::Lingva::LingvaLanguage::French);
    EXPECT_EQ(label->text(), "Haute");

    row->Load(values);
    EXPECT_EQ(Quality::qualityLevel(), Quality::QualityLevel::Low);
    values.SetInt("quality", 7);  // past Low: clamped, never read past the names
    row->Load(values);
    EXPECT_EQ(row->index(), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"quality\" is 7, above 2; 2 is loaded instead"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(OptionRowsTest, TheResolutionRowOffersTheFirstRefreshRateAndAppliesOnlyWhenSelectedOrLeft) {
    // Five modes but three sizes: each size is offered once, which puts 1280x720 at 0, 1920x1080
    // at 1 and 2560x1440 at 2. The modes and the size in use are set before the row's first frame,
    // where it builds the list and finds its position.
    engine::Screen::SetDisplayModes(
        {{1280, 720, 60}, {1280, 720, 144}, {1920, 1080, 60}, {1920, 1080, 144}, {2560, 1440, 60}});
    engine::Screen::SetResolution(1920, 1080);
    auto* row = Make<OptionsElement_Resolution>("resolution");
    auto* label = row->gameObject().AddComponent<engine::RichTextLabel>();
    row->SetText(label);
    StepFrames(1);
    ASSERT_EQ(row->resolutions().size(), 3u);
    EXPECT_EQ(row->index(), 1);
    EXPECT_EQ(label->text(), "1920x1080");
    // Applying a choice also switches to full screen, as seen below, so a window that is still not
    // full screen shows that the start applied nothing.
    EXPECT_FALSE(engine::Screen::fullScreen()) << "the size in use is not set again";

    row->ReceiveLeft();
    EXPECT_EQ(label->text(), "1280x720");
    EXPECT_EQ(engine::Screen::width(), 1920) << "moving only moves the choice";
    // Leaving the row applies the pending choice, so it is not lost when the player moves on
    // without selecting.
    row->LoseHover();
    EXPECT_EQ(engine::Screen::size(), (engine::PixelSize{1280, 720}));
    EXPECT_TRUE(engine::Screen::fullScreen());

    Values values;
    row->Save(values);
    EXPECT_EQ(values.GetInt("resolution"), 0);
    values.SetInt("resolution", 5);  // a position of another machine's longer list
    // Position 5 does not exist in a list of three and is clamped to the last, 2. The label
    // follows at once, the screen does not.
    row->Load(values);
    EXPECT_EQ(row->index(), 2);
    EXPECT_EQ(label->text(), "2560x1440");
    EXPECT_EQ(engine::Screen::width(), 1280) << "a load changes the screen only at the next apply";
    row->ReceiveSelect();
    EXPECT_EQ(engine::Screen::size(), (engine::PixelSize{2560, 1440}));
}

// ---- the back row --------------------------------------------------------------------------------

TEST_F(OptionRowsTest, ARowWithoutAnEditorIdIsNeitherStoredNorLoaded) {
    auto* row = Slider<OptionsElement_Brightness>("");
    StepFrames(1);
    Values values;
    row->Save(values);
    // The list of stored ids is empty, so Save wrote no entry at all rather than one with a
    // default value.
    EXPECT_TRUE(values.intIDs().empty());
    values.SetInt("", 0);
    row->Load(values);
    EXPECT_EQ(row->currentValue(), Settings::brightness());
}

}  // namespace
