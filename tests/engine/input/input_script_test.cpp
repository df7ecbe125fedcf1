/*
 * Covers a timed input script from its text to its effect on the devices. Parse turns text into
 * events or into an error that carries a line number, the line and a reason; Load does the same
 * for a file, after refusing what is not a regular file or is too large. The playback tests hand a
 * parsed script to Input and step frames to see when each line takes effect. Parsing is all or
 * nothing: after a failure the script is empty.
 */
#include "engine/input/input_script.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <utility>

#include "engine/input/input.h"
#include "support/printers.h"
#include "support/runtime_fixture.h"

namespace {

using engine::GamepadButton;
using engine::Input;
using engine::InputScript;
using engine::InputScriptError;
using engine::InputScriptEvent;
using engine::KeyCode;

// The first two lines give no event but still count, so event i comes from line i + 3. The text
// also covers a trailing comment, a doubled space, a leading tab, a carriage return before the
// newline and a last line without a newline.
TEST(InputScriptParse, ReadsEveryCommandAndSkipsCommentsAndBlankLines) {
    const char* text =
        "# a comment\n"
        "\n"
        "at 0 press key Space   # trailing comment\n"
        "at 0.5 release key Space\n"
        "at 1 tap pad 2 DPadUp\n"
        "at 1 press mouse right\n"
        "at 1.25 press touch Bottom_Button\n"
        "at 2 stick 1 right -0.5 1\n"
        "at 2 trigger 0 left 0.75\n"
        "at 3 mouse-move 12 -3\n"
        "at 3 touch-axis Vertical_Dpad -1\n"
        "at 3 touch-axis  Mouse X  0.5\n"
        "at 3 pointer 640 360\n"
        "at 3 touches 2\n"
        "\tat 4 connect 3\r\n"
        "at 4 disconnect 3";
    InputScript script;
    InputScriptError error;
    ASSERT_TRUE(InputScript::Parse(text, "test.input", script, error)) << error.Describe();
    const auto& events = script.events();
    // The fatal check stops the test here on a wrong count, since the indexing below would
    // otherwise read past the end.
    ASSERT_EQ(events.size(), 14u);

    EXPECT_EQ(events[0].action, InputScriptEvent::Action::Press);
    EXPECT_EQ(events[0].control.key, KeyCode::Space);
    EXPECT_EQ(events[0].line, 3);
    // The kept text has lost its trailing comment and the spaces before it.
    EXPECT_EQ(events[0].text, "at 0 press key Space");
    EXPECT_EQ(events[2].action, InputScriptEvent::Action::Tap);
    EXPECT_EQ(events[2].control.kind, engine::InputControl::Kind::PadButton);
    EXPECT_EQ(events[2].control.index, 2);
    EXPECT_EQ(events[2].control.padButton, GamepadButton::DPadUp);
    EXPECT_EQ(events[3].control.index, 1);  // right mouse button
    EXPECT_EQ(events[5].side, engine::GamepadSide::Right);
    EXPECT_EQ(events[5].value, engine::Vector2(-0.5f, 1));
    // A trigger has one value, which is stored in x; touch axes do the same.
    EXPECT_FLOAT_EQ(events[6].value.x, 0.75f);
    EXPECT_EQ(events[7].value, engine::Vector2(12, -3));
    EXPECT_EQ(events[8].touchAxis, 3);
    EXPECT_EQ(events[9].touchAxis, 4);  // "Mouse X": the name may hold a space
    EXPECT_FLOAT_EQ(events[9].value.x, 0.5f);
    EXPECT_EQ(events[10].value, engine::Vector2(640, 360));
    // The finger count shares the field that holds the pad index for other commands, so its
    // meaning depends on the action.
    EXPECT_EQ(events[11].pad, 2);  // fingers
    EXPECT_EQ(events[12].action, InputScriptEvent::Action::Connect);
    EXPECT_EQ(events[12].line, 15);
    EXPECT_EQ(events[13].action, InputScriptEvent::Action::Disconnect);
}

// One malformed line and a fragment of the reason expected for it. The fragment is searched for,
// so the rest of the wording may change freely.
struct BadLine {
    const char* line;
    const char* message;
};

// Lives in the same namespace as BadLine so that GoogleTest finds it by argument-dependent lookup
// and names a failing case by its quoted line.
void PrintTo(const BadLine& c, std::ostream* os) {
    *os << veyran::testing::Quoted(c.line);
}

class InputScriptRejects : public ::testing::TestWithParam<BadLine> {};

TEST_P(InputScriptRejects, AMalformedLineWithItsNumberTextAndReason) {
    // The bad line is always the third: a valid line and a comment come before it, which shows
    // that comments are counted. The 0.75 on the first line is what makes the "at 0.5" case run
    // backwards in time.
    const std::string text =
        std::string("at 0.75 press key A\n# fine so far\n") + GetParam().line + "\nat 9 press key B\n";
    InputScript script;
    InputScriptError error;
    ASSERT_FALSE(InputScript::Parse(text, "play.input", script, error));
    EXPECT_EQ(error.line, 3);
    EXPECT_EQ(error.text, GetParam().line);
    EXPECT_NE(error.message.find(GetParam().message), std::string::npos) << error.message;
    // Finding the prefix at position 0 is a starts-with test: the description opens with source,
    // line number and a colon.
    EXPECT_EQ(error.Describe().rfind("play.input:3: ", 0), 0u) << error.Describe();
    // The valid first line must not survive as a partial script.
    EXPECT_TRUE(script.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InputScriptRejects,
    ::testing::Values(BadLine{"press key A", "a line starts with \"at <seconds>\""},
                      BadLine{"at soon press key A", "time \"soon\" is not a number"},
                      BadLine{"at -1 press key A", "is outside"},
                      BadLine{"at 1 press key Spce", "unknown key \"Spce\""},
                      BadLine{"at 1 press pad 4 A", "pad index \"4\" is not 0, 1, 2 or 3"},
                      BadLine{"at 1 press pad 0 Z", "unknown pad button \"Z\""},
                      BadLine{"at 1 press touch Jump", "unknown touch button \"Jump\""},
                      BadLine{"at 1 press joystick A", "unknown device \"joystick\""},
                      BadLine{"at 1 press mouse side", "is not left, right or middle"},
                      BadLine{"at 1 stick 0 left 0.5", "missing y"},
                      BadLine{"at 1 stick 0 up 0 0", "side \"up\" is not left or right"},
                      BadLine{"at 1 stick 0 left 1.5 0", "x 1.5 is outside [-1, 1]"},
                      BadLine{"at 1 trigger 0 right nan", "is not a number"},
                      BadLine{"at 1 touch-axis Throttle 1", "unknown touch axis \"Throttle\""},
                      BadLine{"at 1 touch-axis Horizontal", "missing touch axis name and value"},
                      BadLine{"at 1 touches 1.5", "is not a whole number"},
                      BadLine{"at 1 jump", "unknown command \"jump\""},
                      BadLine{"at 1 release key A now", "unexpected \"now\" at the end"},
                      BadLine{"at 0.5 press key C", "time 0.5 comes before the previous line's"}));

TEST(InputScriptLoad, AFileThatCannotBeReadIsAnErrorWithoutALine) {
    InputScript script;
    InputScriptError error;
    EXPECT_FALSE(InputScript::Load("/nonexistent/dir/none.input", script, error));
    EXPECT_EQ(error.line, 0);
    EXPECT_EQ(error.Describe(),
              "/nonexistent/dir/none.input: the input script can't be read (No such file or directory)");
}

// What is not a regular file is refused before a byte is read: a device would be read for ever, and
// the open of a named pipe nobody writes would never return.
TEST(InputScriptLoad, WhatIsNotARegularFileIsRefusedWithoutWaitingOnIt) {
    const std::string pipe = ::testing::TempDir() + "input_script_test.fifo";
    // A pipe left by an interrupted run would make mkfifo fail, because it does not replace an
    // existing path.
    std::remove(pipe.c_str());
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // The first pair spells out its type because the element type of the list is deduced from it;
    // the bare braces after it cannot supply one. /dev/null is refused too, though reading it
    // would end at once and look like an empty script.
    for (const auto& [path, kind] : {std::pair<std::string, std::string>{pipe, "a named pipe"},
                                     {"/dev/zero", "a character device"},
                                     {"/dev/null", "a character device"}}) {
        InputScript script;
        InputScriptError error;
        EXPECT_FALSE(InputScript::Load(path, script, error)) << path;
        EXPECT_EQ(error.Describe(), path + ": the input script is " + kind + ", not a regular file");
        EXPECT_TRUE(script.empty());
    }
    std::remove(pipe.c_str());
}

// A script is capped as a save file is: one byte over is refused unread; at the cap it is read (and
// here refused for what it holds, sixteen megabytes of NUL bytes on one line).
TEST(InputScriptLoad, AFileOverTheCapIsRefusedUnreadAndOneAtTheCapIsRead) {
    const std::string path = ::testing::TempDir() + "input_script_test_large.input";
    std::ofstream(path).close();
    // Growing an empty file sets its size without writing the content: the added bytes read as
    // zeros. The cap is 16777216, so this is 16777217.
    std::filesystem::resize_file(path, InputScript::kMaxFileSize + 1);
    InputScript script;
    InputScriptError error;
    EXPECT_FALSE(InputScript::Load(path, script, error));
    EXPECT_EQ(error.line, 0);
    EXPECT_EQ(error.Describe(), path +
                                    ": the input script is 16777217 bytes, more than the 16777216 a "
                                    "script may hold; it is not read");

    std::filesystem::resize_file(path, InputScript::kMaxFileSize);
    EXPECT_FALSE(InputScript::Load(path, script, error));
    EXPECT_EQ(error.line, 1);
    EXPECT_EQ(error.text.size(), InputScript::kMaxFileSize);
    EXPECT_LT(error.Describe().size(), path.size() + 200) << "the line is shown as a short excerpt";
    std::remove(path.c_str());
}

TEST(InputScriptLoad, AFolderIsAnErrorNotAnEmptyScript) {
    const std::string folder = ::testing::TempDir();
    InputScript script;
    InputScriptError error;
    EXPECT_FALSE(InputScript::Load(folder, script, error));
    EXPECT_EQ(error.line, 0);
    // A folder has its own message, so a wrong path is not mistaken for a script with no lines.
    EXPECT_EQ(error.Describe(), folder + ": the input script is a folder, not a file");
    EXPECT_TRUE(script.empty());
}

TEST(InputScriptLoad, ReadsAFile) {
    const std::string path = ::testing::TempDir() + "input_script_test.input";
    std::ofstream(path) << "at 0 press key W\nat 1 release key W\n";
    InputScript script;
    InputScriptError error;
    ASSERT_TRUE(InputScript::Load(path, script, error)) << error.Describe();
    EXPECT_EQ(script.events().size(), 2u);
    // The path given to Load becomes the script's source, the name that Parse otherwise takes as
    // an argument.
    EXPECT_EQ(script.source(), path);
    std::remove(path.c_str());
}

// A refusal is one short line of printable text, whatever the script holds: a message quotes an
// excerpt of the word and of the line, never the bytes as they are.
struct HostileLine {
    const char* name;
    // A std::string, because a case may hold a NUL byte, which would end a C string early.
    std::string line;
    const char* shown;  // in the description
};

// Prints the name alone: the line itself may be 100000 bytes long or full of control bytes.
void PrintTo(const HostileLine& c, std::ostream* os) {
    *os << c.name;
}

class InputScriptHostileLine : public ::testing::TestWithParam<HostileLine> {};

TEST_P(InputScriptHostileLine, IsDescribedAsAShortPrintableExcerpt) {
    InputScript script;
    InputScriptError error;
    // The hostile line comes second, after a valid one, so descriptions start with "play.input:2".
    ASSERT_FALSE(
        InputScript::Parse("at 0 press key A\n" + GetParam().line + "\n", "play.input", script, error));
    // The raw line stays in the error; escaping and shortening happen only in the description.
    EXPECT_EQ(error.text, GetParam().line) << "the error keeps the line as it was";
    const std::string described = error.Describe();
    EXPECT_NE(described.find(GetParam().shown), std::string::npos) << described;
    EXPECT_LE(described.size(), 240u) << described;
    // Accepts 0x20 to 0x7e. A byte of 0x80 or more fails whether char is signed (negative, below
    // 0x20) or unsigned (above 0x7e), and the cast makes the failure message show it as 128 to
    // 255.
    for (const char c : described)
        EXPECT_TRUE(c >= 0x20 && c < 0x7f)
            << "byte " << static_cast<int>(static_cast<unsigned char>(c)) << " in " << described;
}

// Every byte but the ones that end a word, a line or its text, as the name of a key.
std::string Binary() {
    // The loop starts at 1 and skips five separators, which leaves 250 bytes in a single word. NUL
    // has its own case.
    std::string bytes = "at 1 press key ";
    for (int byte = 1; byte < 256; ++byte)
        if (std::string_view(" \t\r\n#").find(static_cast<char>(byte)) == std::string_view::npos)
            bytes += static_cast<char>(byte);
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InputScriptHostileLine,
    ::testing::Values(
        HostileLine{"NulByte", std::string("at 1 press key A\0B", 18),
                    R"x(play.input:2: unknown key "A\x00B": "at 1 press key A\x00B")x"},
        HostileLine{"HugeTime", "at " + std::string(100000, '7') + " press key A",
                    R"x(time "777777777777777777777777... (100000 bytes)" is not a number: "at 7777)x"},
        HostileLine{"Binary", Binary(), R"x(unknown key "\x01\x02\x03)x"},
        HostileLine{"QuotesAndBackslashes", R"x(at 1 press key "A\")x", R"x(unknown key "\"A\\\"")x"},
        HostileLine{"AByteOrderMarkAfterTheStart",
                    "\xEF\xBB\xBF"
                    "at 2 press key B",
                    R"x("\xef\xbb\xbfat 2 press key B")x"}),
    [](const ::testing::TestParamInfo<HostileLine>& info) { return std::string(info.param.name); });

// Editors may start a file with a byte-order mark; it is no part of the first line.
TEST(InputScriptParse, ALeadingByteOrderMarkIsSkipped) {
    InputScript script;
    InputScriptError error;
    // The literal is split after \xBF because the a of "at" is a hex digit and would be taken into
    // the escape.
    ASSERT_TRUE(
        InputScript::Parse("\xEF\xBB\xBF"
                           "at 0.5 press key W\n",
                           "bom.input", script, error))
        << error.Describe();
    ASSERT_EQ(script.events().size(), 1u);
    // The mark is gone from the kept text as well, not just ignored while parsing.
    EXPECT_EQ(script.events()[0].text, "at 0.5 press key W");
    EXPECT_EQ(script.events()[0].line, 1);
}

class InputScriptPlayback : public veyran::testing::RuntimeTest {
protected:
    // Parses the text and moves the script into Input, which applies it as frames are stepped. A
    // failed ASSERT here returns from this helper only, so the test would go on without a script.
    void Play(const char* text) {
        InputScript script;
        InputScriptError error;
        ASSERT_TRUE(InputScript::Parse(text, "test.input", script, error)) << error.Describe();
        Input::PlayScript(std::move(script));
    }
};

// A frame is 0.02 s, so 0.1 s is reached on the fifth frame and 0.2 s on the tenth. The key is
// read just before and just after each of those frames.
TEST_F(InputScriptPlayback, ALineAppliesAtTheFirstFrameThatReachesItsTime) {
    Play("at 0.1 press key Space\nat 0.2 release key Space\n");
    StepFrames(4);  // 0.08 s
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    StepFrames(1);  // 0.1 s, within the frame sums' rounding
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    // Applying a line logs it with its source, line number and text, so a run can be traced back
    // to the script.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Message, "test.input:1: at 0.1 press key Space"));
    StepFrames(4);
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    // After nine frames the release is still pending, so the script is not finished; it finishes
    // on the frame that applies its last line.
    EXPECT_FALSE(Input::scriptFinished());
    StepFrames(1);
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Input::scriptFinished());
}

TEST_F(InputScriptPlayback, ATapHoldsForExactlyOneFrame) {
    Play("at 0 tap pad 1 A\n");
    StepFrames(1);
    EXPECT_TRUE(Input::GetGamepad(1).IsPressed(GamepadButton::A));
    StepFrames(1);
    EXPECT_FALSE(Input::GetGamepad(1).IsPressed(GamepadButton::A));
    // The tap connected the pad, and its end releases only the button.
    EXPECT_TRUE(Input::IsGamepadConnected(1));
}

// The move is due at 0.04 s, the second frame. It reads 0 on the first frame, 4 on the second and
// 0 again on the third, with no line needed to reset it.
TEST_F(InputScriptPlayback, MouseMovementIsThatFramesMovement) {
    Play("at 0.04 mouse-move 4 -2\n");
    StepFrames(1);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), 0);
    StepFrames(1);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), 4);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse Y"), -2);
    StepFrames(1);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), 0);
}

TEST_F(InputScriptPlayback, SticksTouchAxesAndThePointerKeepTheirValueUntilTheNextLine) {
    Play(
        "at 0 stick 0 left 0 1\nat 0 touch-axis Horizontal -1\nat 0 pointer 10 20\nat 0 touches 1\n"
        "at 0.1 stick 0 left 0 0\n");
    // Three frames make 0.06 s, so the values set at 0 have outlasted the frame that set them.
    // After three more, 0.12 s, the line at 0.1 has centred the stick.
    StepFrames(3);
    EXPECT_EQ(Input::GetGamepad(0).leftStick, engine::Vector2(0, 1));
    EXPECT_FLOAT_EQ(Input::GetTouchAxisRaw("Horizontal"), -1);
    EXPECT_EQ(Input::mousePosition(), engine::Vector2(10, 20));
    EXPECT_EQ(Input::touchCount(), 1);
    StepFrames(3);
    EXPECT_EQ(Input::GetGamepad(0).leftStick, engine::Vector2(0, 0));
}

}  // namespace
