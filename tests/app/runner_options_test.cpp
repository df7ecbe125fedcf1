/*
 * Checks how a command line becomes run options or a refusal, by parsing lists of strings and
 * inspecting the outcome, options, error text and exit code. Play and Help come with exit code 0,
 * Refused with 2 and a one-line message. Single tests cover the accepted forms, help and the save
 * folder, while two parameterised suites run tables of cases: seconds turned into frames, and
 * refusals.
 */
#include "runner_options.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using veyran::runner::ParseRunnerArguments;
using veyran::runner::RunnerArguments;
using Outcome = RunnerArguments::Outcome;
using Args = std::vector<std::string_view>;

// Test names show the command line, as a shell would take it.
void PrintArgs(const Args& args, std::ostream* out) {
    for (size_t i = 0; i < args.size(); ++i) {
        // Without quotes an empty argument would vanish from the printed line: {"--save-folder",
        // ""} prints as --save-folder ''.
        const bool quote = args[i].empty() || args[i].find(' ') != std::string_view::npos;
        *out << (i ? " " : "") << (quote ? "'" : "") << args[i] << (quote ? "'" : "");
    }
}

TEST(RunnerArguments, ReadsEveryOptionInBothForms) {
    const RunnerArguments spaced = ParseRunnerArguments(
        {"--frames", "12", "--delta", "0.05", "--fixed-delta", "0.01", "--seed", "4294967295", "--scene",
         "MainMenu", "--save-folder", "elsewhere", "--input-script", "a.input", "--colour"});
    // Fatal, so that the options of a refused parse are not compared; the parser's error is
    // printed instead.
    ASSERT_EQ(spaced.outcome, Outcome::Play) << spaced.error;
    EXPECT_EQ(spaced.exitCode(), 0);
    const auto& options = spaced.options;
    EXPECT_EQ(options.frames, 12);
    EXPECT_FLOAT_EQ(options.delta, 0.05f);
    EXPECT_FLOAT_EQ(options.fixedDelta, 0.01f);
    EXPECT_EQ(options.seed, 4294967295u);
    EXPECT_EQ(options.scene, "MainMenu");
    EXPECT_EQ(options.saveFolder, "elsewhere");
    EXPECT_EQ(options.inputScript, "a.input");
    EXPECT_TRUE(options.colour);

    const RunnerArguments joined = ParseRunnerArguments({"--frames=0", "--seed=7", "--scene=A=B"});
    ASSERT_EQ(joined.outcome, Outcome::Play) << joined.error;
    EXPECT_EQ(joined.options.frames, 0);
    EXPECT_EQ(joined.options.seed, 7u);
    EXPECT_EQ(joined.options.scene, "A=B") << "only the first '=' splits";
    EXPECT_FALSE(joined.options.colour);
}

struct SecondsCase {
    Args args;
    int frames;
    // Found by GoogleTest through argument-dependent lookup, so a failing case is shown as its
    // command line instead of raw bytes.
    friend void PrintTo(const SecondsCase& c, std::ostream* out) { PrintArgs(c.args, out); }
};

class RunnerSeconds : public ::testing::TestWithParam<SecondsCase> {};

TEST_P(RunnerSeconds, TurnIntoWholeFramesAndWinOverFrames) {
    const RunnerArguments parsed = ParseRunnerArguments(GetParam().args);
    ASSERT_EQ(parsed.outcome, Outcome::Play) << parsed.error;
    EXPECT_EQ(parsed.options.frames, GetParam().frames);
}

// Frames are seconds divided by delta. Without --delta the step is 1/60 s, so 1 second gives 60. 2
// / 0.5 gives 4 although --delta comes after --seconds and --frames asks for 7, so the result
// cannot be settled when --seconds is read. Zero seconds still overrules --frames 7. 1 / 0.3 is
// 3.33 and gives 3, which does not tell rounding down from rounding to nearest.
INSTANTIATE_TEST_SUITE_P(Cases, RunnerSeconds,
                         ::testing::Values(SecondsCase{{"--seconds", "1"}, 60},
                                           SecondsCase{{"--delta", "0.1", "--seconds", "0.5"}, 5},
                                           SecondsCase{{"--seconds", "2", "--delta", "0.5", "--frames", "7"},
                                                       4},
                                           SecondsCase{{"--frames", "7", "--seconds", "0"}, 0},
                                           SecondsCase{{"--seconds", "1", "--delta", "0.3"}, 3}));

// Unlike --frames, which is refused when repeated, this option may be given again, and unlike
// --save-folder it accepts an empty text, so a later argument can replace or cancel an earlier
// script.
TEST(RunnerArguments, TheLastInputScriptWinsAndAnEmptyOneMeansNone) {
    EXPECT_EQ(
        ParseRunnerArguments({"--input-script", "a.input", "--input-script", "b.input"}).options.inputScript,
        "b.input");
    const RunnerArguments none = ParseRunnerArguments({"--input-script", "a.input", "--input-script", ""});
    ASSERT_EQ(none.outcome, Outcome::Play) << none.error;
    EXPECT_EQ(none.options.inputScript, "");
}

TEST(RunnerArguments, HelpWinsOverEverythingAfterItAndExitsCleanly) {
    // The second list puts a valid option before -h and an unknown one after it; --bogus alone
    // would be refused, so help has to take precedence over it.
    for (const Args& args : {Args{"--help"}, Args{"--frames", "5", "-h", "--bogus"}}) {
        const RunnerArguments parsed = ParseRunnerArguments(args);
        EXPECT_EQ(parsed.outcome, Outcome::Help);
        EXPECT_EQ(parsed.exitCode(), 0);
    }
    EXPECT_NE(veyran::runner::RunnerUsage().find("--fixed-delta"), std::string::npos);
}

struct BadArguments {
    Args args;
    // A part of the expected error, not all of it; some rows leave out the start, where the option
    // and value stand.
    const char* message;
    friend void PrintTo(const BadArguments& c, std::ostream* out) { PrintArgs(c.args, out); }
};

class RunnerRefuses : public ::testing::TestWithParam<BadArguments> {};

TEST_P(RunnerRefuses, WithOneLineNamingTheOptionAndValueAndExitCode2) {
    const RunnerArguments parsed = ParseRunnerArguments(GetParam().args);
    ASSERT_EQ(parsed.outcome, Outcome::Refused);
    EXPECT_EQ(parsed.exitCode(), 2);
    EXPECT_NE(parsed.error.find(GetParam().message), std::string::npos) << parsed.error;
    EXPECT_EQ(parsed.error.find('\n'), std::string::npos) << parsed.error;
    EXPECT_LT(parsed.error.size(), 160u) << parsed.error;
}

// 2147483647 and 4294967295 are the largest signed and unsigned 32-bit values. 1e400 does not fit
// a double; 1e300 does, but exceeds the float limit of 3.40282e+38, and 1e-50 is below the
// smallest float. 1e10 s at 1/60 s is 6e11 frames, and 1e308 / 1e-30 overflows a double to inf,
// which must be refused as well. A value may start with one dash, so -1 is read and judged as a
// number, but --seed after --frames counts as the next option and leaves --frames without a value.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunnerRefuses,
    ::testing::Values(
        // whole numbers
        BadArguments{{"--frames", "10abc"}, "--frames \"10abc\" is not a whole number"},
        BadArguments{{"--frames", "1.5"}, "--frames \"1.5\" is not a whole number"},
        BadArguments{{"--frames", " 5"}, "--frames \" 5\" is not a whole number"},
        BadArguments{{"--frames="}, "--frames \"\" is not a whole number"},
        BadArguments{{"--frames", "-1"}, "--frames \"-1\" is outside [0, 2147483647]"},
        BadArguments{{"--frames", "99999999999999999999"}, "is outside [0, 2147483647]"},
        BadArguments{{"--seed", "4294967296"}, "--seed \"4294967296\" is outside [0, 4294967295]"},
        BadArguments{{"--seed", "-1"}, "--seed \"-1\" is outside [0, 4294967295]"},
        // reals
        BadArguments{{"--delta", "nan"}, "--delta \"nan\" is not a finite number"},
        BadArguments{{"--seconds", "NaN"}, "--seconds \"NaN\" is not a finite number"},
        BadArguments{{"--fixed-delta", "inf"}, "--fixed-delta \"inf\" is not a finite number"},
        BadArguments{{"--seconds", "-1"}, "--seconds \"-1\" is negative"},
        BadArguments{{"--seconds", "1e400"}, "--seconds \"1e400\" is out of range"},
        BadArguments{{"--delta", "0"}, "--delta \"0\" is not more than 0 seconds"},
        BadArguments{{"--fixed-delta", "-0.02"}, "--fixed-delta \"-0.02\" is not more than 0 seconds"},
        BadArguments{{"--delta", "1e300"}, "--delta \"1e300\" is too large (at most 3.40282e+38 seconds)"},
        BadArguments{{"--fixed-delta", "1e-50"}, "--fixed-delta \"1e-50\" is too small"},
        BadArguments{{"--delta", "0x10"}, "--delta \"0x10\" is not a number"},
        BadArguments{{"--delta", "1/60"}, "--delta \"1/60\" is not a number"},
        // seconds that come to more frames than a run can play
        BadArguments{{"--seconds", "1e10"}, "--seconds \"1e10\" at --delta 0.0166667 comes to 6e+11 frames"},
        BadArguments{{"--seconds", "1", "--delta", "1e-12"}, "comes to 1e+12 frames; at most 2147483647"},
        BadArguments{{"--seconds", "1e308", "--delta", "1e-30"}, "comes to inf frames"},
        // texts
        BadArguments{{"--save-folder", ""}, "--save-folder \"\" is empty"},
        BadArguments{{"--save-folder="}, "--save-folder \"\" is empty"},
        // the command line's shape
        BadArguments{{"--frames"}, "--frames needs a value"},
        BadArguments{{"--frames", "--seed", "3"}, "--frames needs a value"},
        BadArguments{{"--frames", "5", "--frames", "6"},
                     "--frames is given twice (\"5\" and \"6\"); give it once"},
        BadArguments{{"--colour", "--colour"}, "--colour is given twice; give it once"},
        BadArguments{{"--colour=yes"}, "--colour takes no value (got \"yes\")"},
        BadArguments{{"--bogus"}, "unknown option \"--bogus\""},
        BadArguments{{"--bogus=1"}, "unknown option \"--bogus\""},
        BadArguments{{"--frames", "5", "10"}, "unexpected argument \"10\""},
        BadArguments{{"-f"}, "unexpected argument \"-f\""}));

TEST(RunnerArguments, ASaveFolderThatIsAFileIsRefusedAndAFolderIsTaken) {
    const std::string file = ::testing::TempDir() + "runner_options_test.file";
    // The stream is a temporary, closed at the end of this statement, so the file is on disk
    // before the parser looks at the path.
    std::ofstream(file) << "not a folder";
    const RunnerArguments refused = ParseRunnerArguments({"--save-folder", file});
    // Non-fatal, so that the file is removed even when a check fails.
    EXPECT_EQ(refused.outcome, Outcome::Refused);
    EXPECT_EQ(refused.error, "--save-folder \"" + file + "\" is a file, not a folder");
    std::remove(file.c_str());

    const RunnerArguments taken = ParseRunnerArguments({"--save-folder", ::testing::TempDir()});
    EXPECT_EQ(taken.outcome, Outcome::Play) << taken.error;
}

}  // namespace
