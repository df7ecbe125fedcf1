#pragma once

#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "engine/core/math.h"
#include "engine/core/system_info.h"
#include "engine/runtime/manager_state.h"

namespace Corvo::Common::Utility {

// One tag a developer can show or hide, and the colour its prefix is printed in.
struct ScrivoTag {
    std::string tag;
    bool enabled = true;
    engine::Color tagColor{0, 0, 0, 1};  // alpha is never printed
};

// Which development messages print, chosen by the developer.
struct ScrivoSettings {
    bool showAll = false;         // every message, whatever its tag
    bool showUntagged = true;     // messages logged without a tag
    bool displayTags = true;      // tagged lines begin with their coloured tag
    std::vector<ScrivoTag> tags;  // the known tags; the first entry of a tag counts
};

// The development logger: tagged messages for developers, written to the engine log as ordinary
// messages. It prints only in the development environment; in a shipped build every call returns
// at once, without even building the message's text.
//     Scrivo::Log("Saving", "Saved");  // <color=#00FF00>[Saving]</color> Saved
class Scrivo {
public:
    // A message without a tag: shown while showUntagged (or showAll) is set.
    template <class T>
    static void Log(const T& message) {
        Log(std::string_view(), message);
    }
    // A tagged message: shown when showAll is set or its tag's entry is enabled; a tag without an
    // entry shows nothing. `message` is anything with a text form (a ToString(), or fmt-formattable).
    template <class T>
    static void Log(std::string_view tag, const T& message) {
        if (!engine::SystemInfo::isDevelopmentEnvironment()) return;
        Write(tag, TextOf(message));
    }

    // Tag lists as one text: the entries with a "\n" between them, and back (cut at every "\n",
    // empty pieces kept; so "" reads back as one empty entry).
    static std::string SerializeTagList(const std::vector<std::string>& tags);
    static std::vector<std::string> DeserializeTagList(std::string_view text);

    // The settings in force; none until the development environment provides them (ScrivoUtility),
    // and while there are none nothing prints.
    static std::optional<ScrivoSettings>& settings() { return state->_settings; }

private:
    template <class T>
    static std::string TextOf(const T& message) {
        if constexpr (requires {
                          { message.ToString() } -> std::convertible_to<std::string>;
                      })
            return message.ToString();
        else
            return fmt::format("{}", message);
    }
    static void Write(std::string_view tag, const std::string& text);

    struct State {
        std::optional<ScrivoSettings> _settings;
    };
    static engine::ManagerState<State> state;
};

}  // namespace Corvo::Common::Utility
