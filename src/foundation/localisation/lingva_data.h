#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/data_asset.h"
#include "foundation/localisation/lingva_language.h"

namespace engine {
class RichTextLabel;
}
namespace Corvo::Common::Input {
class InputDeviceData;
}

namespace Corvo::Lingva {

// One language's version of a text. The text may hold rich-text tags, sprite tags naming input
// actions (<sprite name="Character.Jump">), highlight tags (<important>...</important>) and
// placeholders such as {0}.
struct LingvaLine {
    LingvaLanguage language = LingvaLanguage::English;
    std::string text;
    bool _initialized = false;  // authoring flag; nothing at run time reads it
};

// One visible text of the game, with a line per language. Code turns it into the string to show
// with GetLine (or ToText where the asset may be missing); labels show it through their assigner.
class LingvaData : public engine::DataAsset {
public:
    static constexpr std::string_view kNoTextFound = "[No text found]";

    explicit LingvaData(std::string name = {}, std::vector<LingvaLine> newLines = {})
        : DataAsset(std::move(name)), lines(std::move(newLines)) {}

    // The text of the current language.
    std::string GetLine() const;
    // The first line of that language, with its sprite tags filled from the lead player's input
    // device and its highlights turned into the highlight colour; "[No text found]" when the asset
    // has no line of that language (there is no fallback language).
    std::string GetLine(LingvaLanguage language) const;
    std::string ToString() const { return GetLine(); }
    explicit operator std::string() const { return GetLine(); }
    // The string of a text that may be missing: empty for none.
    static std::string ToText(const LingvaData* lingva) { return lingva ? lingva->GetLine() : std::string(); }

    // Right-to-left display. In Arabic the label's text is reversed and laid out right to left;
    // in any other language right to left is switched off and the text is left as it is.
    static engine::RichTextLabel& EnableRtl(engine::RichTextLabel& label);
    // The text in reverse character order (whole UTF-8 characters), keeping tags and placeholders
    // readable: a tagged span keeps both tags with its content reversed, a sprite tag and a {n}
    // placeholder stay as they are at the mirrored place. Other lone tags are dropped. A ">" or "}"
    // with no "<" or "{" before it is an ordinary character.
    static std::string ReverseText(std::string_view text);

    // Sprite tags. Each <sprite name="id"> gets the glyph name that the lead player's current input
    // device gives for the action id (nothing when the device has none) in place of the id; a marker
    // without a closing quote stays as written. Without a device every tag stays as written (logged).
    static std::string CheckForSprites(std::string_view line);
    // The same with the glyph names of `device`; none leaves every tag as written.
    static std::string CheckForSprites(std::string_view line, const Common::Input::InputDeviceData* device);

    // Authoring aid: the quoted parts of the current language's line as written. Nothing at run
    // time calls it.
    std::vector<std::string> GetSpriteData() const;

    // Authored data, read directly.
    std::string uniqueID;           // the text's id in the authoring sheets; nothing at run time reads it
    std::vector<LingvaLine> lines;  // a line per language; the first of a language counts

private:
    const LingvaLine* FindLine(LingvaLanguage language) const;
};

}  // namespace Corvo::Lingva
