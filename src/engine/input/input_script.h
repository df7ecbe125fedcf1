#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/gamepad_state.h"
#include "engine/input/key_code.h"

namespace engine {

// One button-like control an input script presses and releases.
struct InputControl {
    enum class Kind : uint8_t { Key, MouseButton, PadButton, TouchButton };
    Kind kind = Kind::Key;
    KeyCode key = KeyCode::Space;                // Key
    int index = 0;                               // MouseButton 0..2, PadButton pad 0..3, TouchButton index
    GamepadButton padButton = GamepadButton::A;  // PadButton
};

// One timed line of an input script.
struct InputScriptEvent {
    enum class Action : uint8_t {
        Press,
        Release,
        Tap,
        Stick,
        Trigger,
        MouseMove,
        Pointer,
        Touches,
        TouchAxis,
        Connect,
        Disconnect
    };
    double time = 0;  // seconds of real (unscaled) time since the run started
    int line = 0;     // 1-based line in the source
    Action action = Action::Press;
    InputControl control;                  // Press, Release, Tap
    int pad = 0;                           // Stick, Trigger, Connect, Disconnect: 0..3; Touches: the count
    GamepadSide side = GamepadSide::Left;  // Stick, Trigger
    int touchAxis = 0;                     // TouchAxis: index into TouchLayout::kAxes
    Vector2 value{0, 0};                   // Stick, Trigger (x), MouseMove, Pointer, TouchAxis (x)
    std::string text;                      // the line without its comment, for the log
};

// Why a script was refused: the first bad line.
struct InputScriptError {
    std::string source;   // file name or label
    int line = 0;         // 1-based; 0 when the file itself could not be read
    std::string text;     // the offending line as written, every byte of it
    std::string message;  // what is wrong with it; the words it quotes are already excerpts
    // "source:line: message: "excerpt"", one line of printable ASCII: the script's line shows as at
    // most kExcerptLength characters, each byte outside printable ASCII as \xNN.
    std::string Describe() const;

    static constexpr size_t kExcerptLength = 80;
};

// A scripted run of input: timed presses, releases and axis values, played by the input service at
// the input point of each frame (see README, "Input script", for the format).
//
//     # comment
//     at 0.5 press key Space
//     at 0.6 release key Space
//     at 1   tap pad 0 A          # pressed for exactly one frame
//     at 1   stick 0 left 0 1
//     at 2   trigger 0 right 0.8
//     at 2   mouse-move 12 -3     # movement during that one frame
//     at 2   pointer 640 360      # the pointer's place on the screen, in pixels
//     at 2   touches 1            # fingers on the screen
//     at 3   press touch Bottom_Button
//     at 3   touch-axis Horizontal -1
//     at 4   connect 1
//
// Times count real seconds from the start of the run and never go down from one line to the next.
class InputScript {
public:
    // The largest script read, in bytes, as large as a save file may be: far above any script a
    // person writes, far below what a device or a runaway file would claim.
    static constexpr size_t kMaxFileSize = 16 * 1024 * 1024;

    // Parses `text`, after a leading UTF-8 byte-order mark (editors write one); on the first
    // malformed line fills `error` and returns false (the script is then left empty). `source` names
    // the text in messages.
    static bool Parse(std::string_view text, std::string_view source, InputScript& script,
                      InputScriptError& error);
    // Reads and parses a regular file of at most kMaxFileSize bytes. Anything else (a folder, a
    // named pipe, a device, a socket) is refused without being read, and never waited on.
    static bool Load(const std::string& path, InputScript& script, InputScriptError& error);

    // `text` as one printable line: bytes outside printable ASCII as \xNN, a backslash and a double
    // quote escaped; past `limit` characters of that, cut, with "..." and the text's length in bytes.
    static std::string Excerpt(std::string_view text, size_t limit = InputScriptError::kExcerptLength);

    const std::vector<InputScriptEvent>& events() const { return events_; }
    const std::string& source() const { return source_; }
    bool empty() const { return events_.empty(); }

private:
    std::vector<InputScriptEvent> events_;  // in time order (the order of the file)
    std::string source_;
};

}  // namespace engine
