#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/font_asset.h"
#include "engine/ui/font_material.h"
#include "engine/ui/graphic.h"
#include "engine/ui/sprite_sheet.h"
#include "engine/ui/vertex_gradient.h"

namespace engine {

// Style bits of a rich-text label, combined with |. Tags in the text (<b>, <i>) add to them.
enum FontStyle : uint8_t {
    kFontStyleNormal = 0,
    kFontStyleBold = 1 << 0,
    kFontStyleItalic = 1 << 1,
    kFontStyleUnderline = 1 << 2,
    kFontStyleStrikethrough = 1 << 3,
    kFontStyleUpperCase = 1 << 4,
    kFontStyleLowerCase = 1 << 5,
};

// A label that reads rich-text tags: <color=#RRGGBBAA>...</color>, <b>...</b>, placeholders such
// as {0}, and inline pictures <sprite name="Glyph"> taken from its sprite sheet. The text is
// stored exactly as set, tags included; nothing is laid out or drawn. The queries below read the
// sprite tags back, so a test can tell which glyphs a player would see.
class RichTextLabel : public Graphic {
public:
    // Content
    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    // Lays the characters out from right to left (the text itself is not reordered).
    bool isRightToLeftText() const { return isRightToLeftText_; }
    void SetIsRightToLeftText(bool rightToLeft) { isRightToLeftText_ = rightToLeft; }
    // How many characters are shown from the start (a typewriter reveal); every one by default.
    // Counted in whole UTF-8 characters of the text as stored; a negative count shows none.
    int maxVisibleCharacters() const { return maxVisibleCharacters_; }
    void SetMaxVisibleCharacters(int count) { maxVisibleCharacters_ = count < 0 ? 0 : count; }
    int characterCount() const;  // whole UTF-8 characters of the text

    // Look. Setting the font leaves the material as it is: swap both together.
    const Ref<FontAsset>& font() const { return font_; }
    void SetFont(Ref<FontAsset> font) { font_ = font; }
    const Ref<FontMaterial>& fontSharedMaterial() const { return fontSharedMaterial_; }  // shared preset
    void SetFontSharedMaterial(Ref<FontMaterial> material) { fontSharedMaterial_ = material; }
    uint8_t fontStyle() const { return fontStyle_; }  // FontStyle bits
    void SetFontStyle(uint8_t style) { fontStyle_ = style; }
    float fontSize() const { return fontSize_; }  // points
    void SetFontSize(float points) { fontSize_ = points; }
    float lineSpacing() const { return lineSpacing_; }  // added between lines, in hundredths of an em
    void SetLineSpacing(float spacing) { lineSpacing_ = spacing; }
    bool enableVertexGradient() const { return enableVertexGradient_; }  // corners take colorGradient
    void SetEnableVertexGradient(bool enable) { enableVertexGradient_ = enable; }
    const VertexGradient& colorGradient() const { return colorGradient_; }
    void SetColorGradient(const VertexGradient& gradient) { colorGradient_ = gradient; }

    // Inline pictures
    const Ref<SpriteSheet>& spriteAsset() const { return spriteAsset_; }  // empty: sprite tags show nothing
    void SetSpriteAsset(Ref<SpriteSheet> sheet) { spriteAsset_ = sheet; }
    // The glyph names of the text's sprite tags, in text order; a tag without a name is skipped.
    std::vector<std::string> InlineSpriteNames() const { return SpriteTagNames(text_); }
    // Those names that the sprite sheet lacks (all of them without a sheet): shown as nothing.
    std::vector<std::string> MissingInlineSprites() const;

    // The glyph names of the sprite tags of any text: <sprite name="A"> and <sprite name=A> give A.
    static std::vector<std::string> SpriteTagNames(std::string_view text);

private:
    std::string text_;
    Ref<FontAsset> font_;
    Ref<FontMaterial> fontSharedMaterial_;
    Ref<SpriteSheet> spriteAsset_;
    VertexGradient colorGradient_;
    int maxVisibleCharacters_ = std::numeric_limits<int>::max();
    float fontSize_ = 36;
    float lineSpacing_ = 0;
    uint8_t fontStyle_ = kFontStyleNormal;
    bool isRightToLeftText_ = false;
    bool enableVertexGradient_ = false;
};

}  // namespace engine
