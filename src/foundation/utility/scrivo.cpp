/*
 * Filters log messages by tag and turns tag lists into text and back. Write finds the tag's entry
 * first, because both the filter and the prefix colour depend on it. The two list functions are
 * independent of the settings.
 */
#include "foundation/utility/scrivo.h"

#include <fmt/ranges.h>

#include "engine/core/log.h"
#include "engine/ui/color_hex.h"

namespace Corvo::Common::Utility {

engine::ManagerState<Scrivo::State> Scrivo::state;

void Scrivo::Write(std::string_view tag, const std::string& text) {
    if (!state->_settings) return;
    const ScrivoSettings& settings = *state->_settings;
    const ScrivoTag* entry = nullptr;
    for (const ScrivoTag& known : settings.tags) {
        if (known.tag == tag) {
            entry = &known;
            break;
        }
    }
    // With showUntagged off, an empty tag falls through to the entry check, so it still prints if
    // the list holds an enabled entry whose tag is empty.
    if (!settings.showAll && !(tag.empty() && settings.showUntagged)) {
        if (!entry || !entry->enabled) return;
    }
    if (settings.displayTags && !tag.empty()) {
        // Only showAll lets a tag without an entry get this far; its prefix is black.
        const std::string colour = entry ? engine::ColorToHexRGB(entry->tagColor) : std::string("000000");
        engine::Log::Message("<color=#{}>[{}]</color> {}", colour, tag, text);
    } else {
        engine::Log::Message(text);
    }
}

std::string Scrivo::SerializeTagList(const std::vector<std::string>& tags) {
    return fmt::format("{}", fmt::join(tags, "\n"));
}

// A trailing newline gives a last empty entry: "a\n" reads back as "a" and "".
std::vector<std::string> Scrivo::DeserializeTagList(std::string_view text) {
    std::vector<std::string> tags;
    size_t start = 0;
    while (true) {
        const size_t cut = text.find('\n', start);
        tags.emplace_back(
            text.substr(start, cut == std::string_view::npos ? std::string_view::npos : cut - start));
        if (cut == std::string_view::npos) return tags;
        start = cut + 1;
    }
}

}  // namespace Corvo::Common::Utility
