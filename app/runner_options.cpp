/*
 * Turns the command line into checked settings in two passes. The first matches each argument
 * against one option table and keeps its raw text in the slot with the same index as the table
 * row. The second reads the slots in a fixed order, converts them and checks values that depend on
 * one another, so a malformed line is reported before a bad value. A complaint travels up as a
 * string, and the first one ends the reading.
 */
#include "runner_options.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <limits>
#include <optional>
#include <sstream>
#include <utility>

namespace veyran::runner {
namespace {

// The frame loop counts in int.
constexpr long long kMaxFrames = std::numeric_limits<int>::max();

struct OptionRule {
    // Includes the leading dashes, because it is compared with the argument text up to any equals
    // sign.
    std::string_view name;
    bool takesValue;
    bool lastWins;  // may be repeated; otherwise a second one is refused
};

// A row's position is also its slot number, and the row count sizes the slot array, so rows can be
// reordered freely. A new option needs a row here, a read in Convert and a line in RunnerUsage.
constexpr OptionRule kOptions[] = {
    {"--frames", true, false},      {"--seconds", true, false},     {"--delta", true, false},
    {"--fixed-delta", true, false}, {"--seed", true, false},        {"--scene", true, false},
    {"--save-folder", true, false}, {"--input-script", true, true}, {"--colour", false, false},
};

const OptionRule* FindOption(std::string_view name) {
    // By reference, so that the returned pointer lies inside kOptions and callers can subtract the
    // array's start to get the slot index.
    for (const OptionRule& option : kOptions)
        if (option.name == name) return &option;
    return nullptr;
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

std::string Number(double value) {
    // A stream prints six significant digits by default, so the default step shows as 0.0166667.
    std::ostringstream out;
    out << value;
    return out.str();
}

// Each reader leaves `out` alone and returns the complaint (option, value, rule) when the text is
// refused; an empty string when it is taken.
std::string ReadWhole(std::string_view option, std::string_view text, long long low, long long high,
                      long long& out) {
    const std::string what = std::string(option) + " " + Quoted(text);
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    // Kept apart because value stays 0 after an overflow and could pass the range test below. Too
    // many digits for a long long thus get the range message instead of "not a whole number".
    const bool outOfRange = error == std::errc::result_out_of_range;
    // For "10abc" the parse succeeds but stops at the "a", so ptr falls short of end. Empty text
    // fails through the error code.
    if (!outOfRange && (error != std::errc() || ptr != end)) return what + " is not a whole number";
    if (outOfRange || value < low || value > high)
        return what + " is outside [" + std::to_string(low) + ", " + std::to_string(high) + "]";
    out = value;
    return {};
}

std::string ReadReal(std::string_view option, std::string_view text, double& out) {
    const std::string what = std::string(option) + " " + Quoted(text);
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    if (error == std::errc::result_out_of_range) return what + " is out of range";
    if (error != std::errc() || ptr != end) return what + " is not a number";
    // from_chars accepts "inf" and "nan", and a NaN would slip through the sign tests of the
    // callers, since its comparisons are false.
    if (!std::isfinite(value)) return what + " is not a finite number";
    out = value;
    return {};
}

std::string ReadSeconds(std::string_view option, std::string_view text, double& out) {
    double value = 0;
    if (std::string complaint = ReadReal(option, text, value); !complaint.empty()) return complaint;
    if (value < 0) return std::string(option) + " " + Quoted(text) + " is negative";
    out = value;
    return {};
}

// A frame or step length: positive, and still positive once held in a float.
std::string ReadStep(std::string_view option, std::string_view text, float& out) {
    const std::string what = std::string(option) + " " + Quoted(text);
    double value = 0;
    if (std::string complaint = ReadReal(option, text, value); !complaint.empty()) return complaint;
    if (value <= 0) return what + " is not more than 0 seconds";
    // Tested before the cast, as converting a double beyond float's range is undefined.
    if (value > std::numeric_limits<float>::max())
        return what + " is too large (at most " + Number(std::numeric_limits<float>::max()) + " seconds)";
    const float single = static_cast<float>(value);
    // 1e-50 is positive as a double but becomes 0 as a float, which would later make the frame
    // count a division by zero.
    if (single <= 0) return what + " is too small (it rounds to 0 seconds)";
    out = single;
    return {};
}

using Given = std::optional<std::string_view>[std::size(kOptions)];  // raw values, in kOptions order

// The name must be a row of kOptions, because the lookup result is used without a null test. An
// empty optional means not given, while an empty text was given as such.
std::optional<std::string_view> ValueOf(const Given& given, std::string_view name) {
    return given[FindOption(name) - kOptions];
}

// Turns the raw values into options; the first complaint, or an empty string.
std::string Convert(const Given& given, RunnerOptions& options) {
    if (const auto text = ValueOf(given, "--frames")) {
        long long frames = 0;
        if (std::string complaint = ReadWhole("--frames", *text, 0, kMaxFrames, frames); !complaint.empty())
            return complaint;
        options.frames = static_cast<int>(frames);
    }
    double seconds = 0;
    const auto secondsText = ValueOf(given, "--seconds");
    // Only read here; turning it into frames has to wait until --delta is settled.
    if (secondsText)
        if (std::string complaint = ReadSeconds("--seconds", *secondsText, seconds); !complaint.empty())
            return complaint;
    // The pairs point at the option fields, so a good value lands there directly and an absent
    // option keeps its default.
    for (const auto& [name, out] :
         {std::pair{"--delta", &options.delta}, {"--fixed-delta", &options.fixedDelta}})
        if (const auto text = ValueOf(given, name))
            if (std::string complaint = ReadStep(name, *text, *out); !complaint.empty()) return complaint;
    if (const auto text = ValueOf(given, "--seed")) {
        long long seed = 0;
        if (std::string complaint = ReadWhole("--seed", *text, 0, std::numeric_limits<uint32_t>::max(), seed);
            !complaint.empty())
            return complaint;
        options.seed = static_cast<uint32_t>(seed);
    }
    if (const auto text = ValueOf(given, "--scene")) options.scene = std::string(*text);
    if (const auto text = ValueOf(given, "--save-folder")) {
        if (text->empty()) return "--save-folder \"\" is empty (name a folder)";
        options.saveFolder = std::string(*text);
    }
    // A missing folder is made at start-up; a file in its place would fail every save of the run.
    std::error_code status;
    // Stands outside the branch above so that the default folder is tested too. With the error
    // code argument, a path that cannot be examined counts as not existing instead of throwing.
    if (std::filesystem::exists(options.saveFolder, status) &&
        !std::filesystem::is_directory(options.saveFolder, status))
        return "--save-folder " + Quoted(options.saveFolder) + " is a file, not a folder";
    if (const auto text = ValueOf(given, "--input-script")) options.inputScript = std::string(*text);
    options.colour = ValueOf(given, "--colour").has_value();

    // Seconds win over frames. Checked in double, before anything turns into an int.
    if (secondsText) {
        // Adding a half rounds to the nearest frame: 2 seconds at the default step divide to just
        // under 120, which plain truncation would cut to 119.
        const double frames = std::floor(seconds / options.delta + 0.5);
        // Written as a negated "at most" so that a NaN would be refused along with infinity, which
        // a huge time over a tiny step can give.
        if (!(frames <= static_cast<double>(kMaxFrames)))
            return "--seconds " + Quoted(*secondsText) + " at --delta " + Number(options.delta) +
                   " comes to " + Number(frames) + " frames; at most " + std::to_string(kMaxFrames) +
                   " can be played";
        options.frames = static_cast<int>(frames);
    }
    return {};
}

}  // namespace

RunnerArguments ParseRunnerArguments(const std::vector<std::string_view>& args) {
    RunnerArguments result;
    // Hands back a copy of result, so callers can return it directly. Options may already be
    // partly filled in when Convert complains.
    const auto refuse = [&result](std::string error) {
        result.outcome = RunnerArguments::Outcome::Refused;
        result.error = std::move(error);
        return result;
    };

    Given given;
    for (size_t at = 0; at < args.size(); ++at) {
        const std::string_view arg = args[at];
        // Noticed in order: a bad argument before it is refused first, while bad values are not
        // looked at yet.
        if (arg == "--help" || arg == "-h") {
            result.outcome = RunnerArguments::Outcome::Help;
            return result;
        }
        if (arg.substr(0, 2) != "--") return refuse("unexpected argument " + Quoted(arg) + " (see --help)");
        const size_t equals = arg.find('=');
        const std::string_view name = arg.substr(0, equals);
        const OptionRule* option = FindOption(name);
        if (!option) return refuse("unknown option " + Quoted(name) + " (see --help)");
        std::string_view value;
        if (!option->takesValue) {
            if (equals != std::string_view::npos)
                return refuse(std::string(name) + " takes no value (got " + Quoted(arg.substr(equals + 1)) +
                              ")");
        } else if (equals != std::string_view::npos) {
            // Only the first equals sign splits, so "--save-folder=a=b" names the folder "a=b".
            value = arg.substr(equals + 1);
        } else if (at + 1 < args.size() && args[at + 1].substr(0, 2) != "--") {
            // Consumes the next argument. One starting with two dashes is not taken, so such a
            // value needs the equals form, but "--seconds -5" gets through and is refused later as
            // negative.
            value = args[++at];
        } else {
            return refuse(std::string(name) + " needs a value");
        }
        std::optional<std::string_view>& slot = given[option - kOptions];
        if (slot && !option->lastWins)
            return refuse(std::string(name) + " is given twice" +
                          (option->takesValue ? " (" + Quoted(*slot) + " and " + Quoted(value) + ")" : "") +
                          "; give it once");
        // A flag stores an empty text, which still marks it as given. The slots only view the
        // caller's text, so Convert copies what it keeps.
        slot = value;
    }
    if (std::string complaint = Convert(given, result.options); !complaint.empty()) return refuse(complaint);
    return result;
}

std::string RunnerUsage() {
    // The defaults are typed out here and must be kept in step with RunnerOptions.
    return "Veyran, headless: boots the shipped world and plays it for a while.\n"
           "\n"
           "Usage: veyran [options]\n"
           "\n"
           "  --frames N           frames to play (0 to " +
           std::to_string(kMaxFrames) +
           "; default 5100)\n"
           "  --seconds S          seconds to play, instead of frames (rounded to whole frames)\n"
           "  --delta D            seconds per frame (default 1/60)\n"
           "  --fixed-delta F      seconds per fixed physics step (default 0.02)\n"
           "  --seed N             seed of the global random generator (0 to 4294967295; default 0)\n"
           "  --scene NAME         first scene (default Splash, the game's boot)\n"
           "  --save-folder DIR    folder for save files (default play-save)\n"
           "  --input-script FILE  scripted input; \"\" for none; the last one given wins\n"
           "  --colour             colour warnings and errors\n"
           "  --help, -h           this text\n";
}

}  // namespace veyran::runner
