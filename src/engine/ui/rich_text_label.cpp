/*
 * Counts the label's characters and lists the sprite names its tags mention, found by plain
 * substring search rather than a full tag parser, then narrowed to those the sheet lacks.
 */
#include "engine/ui/rich_text_label.h"

#include "engine/core/text.h"

namespace engine {

int RichTextLabel::characterCount() const {
    return CharacterCount(text_);
}

std::vector<std::string> RichTextLabel::MissingInlineSprites() const {
    std::vector<std::string> missing = InlineSpriteNames();
    const SpriteSheet* sheet = spriteAsset_.Get();
    // Without a sheet the predicate is false for every name, so nothing is erased. A name used
    // twice in the text stays listed twice.
    std::erase_if(missing, [sheet](const std::string& name) { return sheet && sheet->HasGlyph(name); });
    return missing;
}

std::vector<std::string> RichTextLabel::SpriteTagNames(std::string_view text) {
    static constexpr std::string_view kMarker = "<sprite name=";
    std::vector<std::string> names;
    size_t at = text.find(kMarker);
    while (at != std::string_view::npos) {
        size_t start = at + kMarker.size();
        const size_t close = text.find('>', start);
        if (close == std::string_view::npos) break;  // an unclosed tag is plain text to the end
        size_t end = close;
        // Both quotes are stripped separately; for "" the range shrinks to nothing and the name is
        // skipped below.
        if (start < end && text[start] == '"') {
            ++start;
            if (end > start && text[end - 1] == '"') --end;
        }
        if (end > start) names.emplace_back(text.substr(start, end - start));
        at = text.find(kMarker, close + 1);
    }
    return names;
}

}  // namespace engine
