/*
 * Turns the text of a timed input script into a list of events, or into one error that names the
 * first bad line. Load reads the file and hands its content to Parse, which cuts it into lines,
 * strips comments and passes each remaining line to ParseLine. ParseLine takes the words through a
 * LineReader, whose first complaint sticks and makes the later reads do nothing. A failed load or
 * parse leaves the script without events, not with those before the bad line. Excerpt makes script
 * text printable for the messages.
 */
#include "engine/input/input_script.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <sstream>
#include <system_error>

#include "engine/core/regular_file.h"
#include "engine/input/touch_layout.h"

namespace engine {
namespace {

using Action = InputScriptEvent::Action;

// A word of a bad line, as a message quotes it: the line itself follows in full excerpt.
constexpr size_t kWordLength = 24;

std::string Quoted(std::string_view word) {
    return "\"" + InputScript::Excerpt(word, kWordLength) + "\"";
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Carriage returns count as blanks, so lines that end in CRLF parse like lines that end in LF. The
// result is a view into `text`, empty when there is nothing but blanks.
std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// The words are views into `text`, which must outlive them. A run of blanks is one separator, so
// no word is ever empty.
std::vector<std::string_view> Split(std::string_view text) {
    std::vector<std::string_view> words;
    size_t at = 0;
    while (at < text.size()) {
        const auto start = text.find_first_not_of(" \t\r", at);
        if (start == std::string_view::npos) break;
        auto end = text.find_first_of(" \t\r", start);
        if (end == std::string_view::npos) end = text.size();
        words.push_back(text.substr(start, end - start));
        at = end;
    }
    return words;
}

// Reads the words of one line, remembering the first complaint.
class LineReader {
public:
    explicit LineReader(std::vector<std::string_view> words) : words_(std::move(words)) {}

    bool failed() const { return !message_.empty(); }
    const std::string& message() const { return message_; }
    // Returns false in every case, so that a reader can end with `return Fail(...)`. The message
    // must not be empty, because failed() tests the text itself.
    bool Fail(std::string message) {
        if (message_.empty()) message_ = std::move(message);
        return false;
    }

    // Number, Pad, Side and Control take their words through here, so an earlier failure stops
    // them too. A word is used up even if the caller then rejects it.
    bool Word(std::string_view what, std::string_view& out) {
        if (failed()) return false;
        if (next_ >= words_.size()) return Fail("missing " + std::string(what));
        out = words_[next_++];
        return true;
    }
    bool Number(std::string_view what, float low, float high, float& out) {
        std::string_view word;
        if (!Word(what, word)) return false;
        const char* end = word.data() + word.size();
        // from_chars ignores the locale and takes no plus sign: "-1" is read, "+1" is refused.
        auto [ptr, error] = std::from_chars(word.data(), end, out);
        // The whole word must be used up, so "1.5x" fails at the "x". from_chars also accepts
        // "inf" and "nan"; without the isfinite test a NaN would pass the range check below, since
        // both comparisons are false for it.
        if (error != std::errc() || ptr != end || !std::isfinite(out))
            return Fail(std::string(what) + " " + Quoted(word) + " is not a number");
        // Both bounds are allowed values. `out` already holds the number when it is refused here,
        // so callers must go by the result.
        if (out < low || out > high) {
            std::ostringstream range;
            range << what << " " << InputScript::Excerpt(word, kWordLength) << " is outside [" << low << ", "
                  << high << "]";
            return Fail(range.str());
        }
        return true;
    }
    bool Pad(int& out) {
        std::string_view word;
        if (!Word("pad index", word)) return false;
        // Compares the character rather than parsing a number, so "01" and "1.0" are refused.
        if (word.size() != 1 || word[0] < '0' || word[0] > '3')
            return Fail("pad index " + Quoted(word) + " is not 0, 1, 2 or 3");
        out = word[0] - '0';
        return true;
    }
    bool Side(GamepadSide& out) {
        std::string_view word;
        if (!Word("side (left or right)", word)) return false;
        if (word == "left")
            out = GamepadSide::Left;
        else if (word == "right")
            out = GamepadSide::Right;
        else
            return Fail("side " + Quoted(word) + " is not left or right");
        return true;
    }
    bool Control(InputControl& out);
    // Every word but the last, joined by single spaces: a name that may hold spaces ("Mouse X").
    bool NameBeforeLast(std::string_view what, std::string& out) {
        // Stops one word short, leaving the last one for the Number call that follows. With "Mouse
        // X 0.5" left, `out` becomes "Mouse X" and `next_` points at "0.5"; with only "0.5" left,
        // the name is missing.
        if (failed()) return false;
        if (next_ + 1 >= words_.size()) return Fail("missing " + std::string(what));
        out.clear();
        for (; next_ + 1 < words_.size(); ++next_) {
            if (!out.empty()) out += ' ';
            out += words_[next_];
        }
        return true;
    }
    bool End() {
        // An earlier failure makes this false as well, so ParseLine needs just this one check
        // after its command branches.
        if (failed()) return false;
        if (next_ < words_.size()) return Fail("unexpected " + Quoted(words_[next_]) + " at the end");
        return true;
    }

private:
    std::vector<std::string_view> words_;
    size_t next_ = 0;
    std::string message_;
};

// Sets the kind and the fields that kind uses; the others keep their values. A failure can leave
// `out` partly filled, which does no harm because Parse drops the event.
bool LineReader::Control(InputControl& out) {
    std::string_view device;
    if (!Word("device (key, mouse, pad or touch)", device)) return false;
    std::string_view name;
    if (device == "key") {
        if (!Word("key name", name)) return false;
        const auto key = KeyCodeFromName(name);
        if (!key) return Fail("unknown key " + Quoted(name));
        out.kind = InputControl::Kind::Key;
        out.key = *key;
        return true;
    }
    if (device == "mouse") {
        if (!Word("mouse button (left, right or middle)", name)) return false;
        out.kind = InputControl::Kind::MouseButton;
        if (name == "left")
            out.index = 0;
        else if (name == "right")
            out.index = 1;
        else if (name == "middle")
            out.index = 2;
        else
            return Fail("mouse button " + Quoted(name) + " is not left, right or middle");
        return true;
    }
    if (device == "pad") {
        out.kind = InputControl::Kind::PadButton;
        // The pad number comes before the button: "pad 2 A" puts 2 into `index` and the button
        // into `padButton`.
        if (!Pad(out.index) || !Word("pad button", name)) return false;
        const auto button = GamepadButtonFromName(name);
        if (!button) return Fail("unknown pad button " + Quoted(name));
        out.padButton = *button;
        return true;
    }
    if (device == "touch") {
        if (!Word("touch button name", name)) return false;
        out.kind = InputControl::Kind::TouchButton;
        out.index = TouchLayout::ButtonIndex(name);
        if (out.index < 0) return Fail("unknown touch button " + Quoted(name));
        return true;
    }
    return Fail("unknown device " + Quoted(device) + " (key, mouse, pad or touch)");
}

// Parses one non-blank line without its comment; false with `message` set when it is malformed.
bool ParseLine(std::string_view text, InputScriptEvent& event, std::string& message) {
    // The reads up to the command run without checks in between, since a failed reader ignores
    // them and keeps its first message.
    LineReader reader(Split(text));
    std::string_view word;
    float time = 0;
    reader.Word("\"at\"", word);
    if (!reader.failed() && word != "at") reader.Fail("a line starts with \"at <seconds>\"");
    reader.Number("time", 0, 1e7f, time);
    std::string_view command;
    reader.Word("command", command);
    // Past this point `command` is a real word and `time` is within its range.
    if (reader.failed()) {
        message = reader.message();
        return false;
    }
    event.time = time;
    if (command == "press" || command == "release" || command == "tap") {
        event.action = command == "press"     ? Action::Press
                       : command == "release" ? Action::Release
                                              : Action::Tap;
        // The result can be dropped here and in the branches below: the reader remembers a failure
        // and End() reports it.
        reader.Control(event.control);
    } else if (command == "stick") {
        event.action = Action::Stick;
        // The && chain reads the words in the order they stand on the line and stops at the first
        // bad one.
        reader.Pad(event.pad) && reader.Side(event.side) && reader.Number("x", -1, 1, event.value.x) &&
            reader.Number("y", -1, 1, event.value.y);
    } else if (command == "trigger") {
        event.action = Action::Trigger;
        reader.Pad(event.pad) && reader.Side(event.side) &&
            reader.Number("trigger value", 0, 1, event.value.x);
    } else if (command == "mouse-move") {
        event.action = Action::MouseMove;
        reader.Number("dx", -1e6f, 1e6f, event.value.x) && reader.Number("dy", -1e6f, 1e6f, event.value.y);
    } else if (command == "pointer") {
        event.action = Action::Pointer;
        reader.Number("x", -1e6f, 1e6f, event.value.x) && reader.Number("y", -1e6f, 1e6f, event.value.y);
    } else if (command == "touches") {
        event.action = Action::Touches;
        float count = 0;
        if (reader.Number("finger count", 0, 10, count)) {
            // The range check has already bounded the count, so the cast to int is well defined. A
            // count of 2.5 becomes 2, differs from the original and is refused.
            if (count != static_cast<float>(static_cast<int>(count)))
                reader.Fail("finger count " + std::to_string(count) + " is not a whole number");
            event.pad = static_cast<int>(count);
        }
    } else if (command == "touch-axis") {
        event.action = Action::TouchAxis;
        std::string name;
        if (reader.NameBeforeLast("touch axis name and value", name)) {
            // The index is -1 for an unknown name. The failure recorded then also keeps the value
            // below from being read.
            event.touchAxis = TouchLayout::AxisIndex(name);
            if (event.touchAxis < 0) reader.Fail("unknown touch axis " + Quoted(name));
        }
        reader.Number("axis value", -1, 1, event.value.x);
    } else if (command == "connect" || command == "disconnect") {
        event.action = command == "connect" ? Action::Connect : Action::Disconnect;
        reader.Pad(event.pad);
    } else {
        reader.Fail("unknown command " + Quoted(command) +
                    " (press, release, tap, stick, trigger, mouse-move, pointer, touches, touch-axis, "
                    "connect, disconnect)");
    }
    if (!reader.End()) {
        message = reader.message();
        return false;
    }
    return true;
}

}  // namespace

std::string InputScriptError::Describe() const {
    // The source is the user's own path: shown whole, but as printable as the line.
    std::string out = InputScript::Excerpt(source, std::string_view::npos);
    if (line > 0) out += ":" + std::to_string(line);
    out += ": " + message;
    if (!text.empty()) out += ": \"" + InputScript::Excerpt(text) + "\"";
    return out;
}

std::string InputScript::Excerpt(std::string_view text, size_t limit) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    // The extra 24 leaves room for the suffix with the byte count. Escapes can still make the
    // string grow.
    out.reserve(std::min(text.size(), limit) + 24);
    size_t shown = 0;
    for (; shown < text.size(); ++shown) {
        const char c = text[shown];
        const auto byte = static_cast<unsigned char>(c);
        // Width is the number of characters the byte takes in the output: 2 for a backslash
        // escape, 1 as it is, 4 for \xNN. The unsigned copy matters where char is signed, as bytes
        // from 0x80 up would be negative and break the hex lookup below.
        const size_t width = c == '\\' || c == '"' ? 2 : byte >= 0x20 && byte < 0x7f ? 1 : 4;
        // An escape is never cut in half. With a limit of 5 and "ab" already written, a
        // four-character escape would reach 6, so the loop ends at "ab". The suffix added
        // afterwards does not count towards the limit.
        if (out.size() + width > limit) break;
        if (width == 2) {
            out += '\\';
            out += c;
        } else if (width == 1) {
            out += c;
        } else {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xf];
        }
    }
    if (shown < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

bool InputScript::Parse(std::string_view text, std::string_view source, InputScript& script,
                        InputScriptError& error) {
    // Clearing first lets a script object be parsed into again without keeping old events.
    script.events_.clear();
    script.source_ = std::string(source);
    // Must come before the lines are cut, or the mark would stick to the first word and "at" would
    // not match.
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    int lineNumber = 0;
    double lastTime = 0;
    size_t at = 0;
    // `at` may equal the size, for an empty text or after a final newline; that pass sees a blank
    // line. The next `at` is past the size and ends the loop.
    while (at <= text.size()) {
        auto end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view raw = text.substr(at, end - at);
        at = end + 1;
        ++lineNumber;
        // The first '#' starts the comment wherever it stands, as there is no quoting. Without
        // one, find gives npos and substr keeps the whole line.
        const std::string_view body = Trim(raw.substr(0, raw.find('#')));
        if (body.empty()) continue;
        InputScriptEvent event;
        std::string message;
        // Equal times are accepted, so several events can share one moment; 1.5 after 2 is
        // refused. The time is compared only once the line has parsed, and either failure shows as
        // a non-empty `message`.
        if (ParseLine(body, event, message) && event.time < lastTime - 1e-9) {
            std::ostringstream order;
            order << "time " << event.time << " comes before the previous line's " << lastTime
                  << " (times never go down)";
            message = order.str();
        }
        if (!message.empty()) {
            // The error keeps the line with its comment, while an event's text leaves the comment
            // out.
            error = {std::string(source), lineNumber, std::string(Trim(raw)), std::move(message)};
            script.events_.clear();
            return false;
        }
        lastTime = event.time;
        event.line = lineNumber;
        event.text = std::string(body);
        script.events_.push_back(std::move(event));
    }
    return true;
}

namespace {

// Folders are told apart by the caller before this is asked, so they have no case here.
const char* KindOfFile(mode_t mode) {
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// The whole of a regular file of at most `maxSize` bytes into `content`; the complaint, or "".
std::string ReadScriptFile(const std::string& path, size_t maxSize, std::string& content) {
    const RegularFileRead read = ReadRegularFile(path, maxSize, content, true);
    // Called only in the cases that report a system error, so the message is not built for the
    // others.
    const auto because = [&read] { return std::generic_category().message(read.error); };
    switch (read.status) {
        case RegularFileStatus::Read:
            return "";
        case RegularFileStatus::OpenFailed:
        case RegularFileStatus::StatFailed:
            return "the input script can't be read (" + because() + ")";
        case RegularFileStatus::NotRegular:
            if (S_ISDIR(read.mode)) return "the input script is a folder, not a file";
            return std::string("the input script is ") + KindOfFile(read.mode) + ", not a regular file";
        case RegularFileStatus::TooLarge:
            return "the input script is " + std::to_string(read.size) + " bytes, more than the " +
                   std::to_string(maxSize) + " a script may hold; it is not read";
        case RegularFileStatus::GrewTooLarge:
            return "the input script grew past the " + std::to_string(maxSize) +
                   " bytes a script may hold while it was read; it is not read";
        case RegularFileStatus::ReadFailed:
            return "the input script can't be read to its end (" + because() + ")";
        case RegularFileStatus::OutOfMemory:
            return "the input script can't be read to its end (out of memory)";
    }
    // Reached only if the status matches none of the cases above.
    return "the input script can't be read";
}

}  // namespace

bool InputScript::Load(const std::string& path, InputScript& script, InputScriptError& error) {
    script.events_.clear();
    script.source_ = path;
    std::string content;
    if (std::string complaint = ReadScriptFile(path, kMaxFileSize, content); !complaint.empty()) {
        error = {path, 0, {}, std::move(complaint)};
        return false;
    }
    return Parse(content, path, script, error);
}

}  // namespace engine
