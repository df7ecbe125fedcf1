#pragma once

#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/font_asset.h"
#include "engine/ui/font_material.h"
#include "foundation/localisation/lingva_language.h"
#include "foundation/utility/scriptable_object_singleton.h"

namespace engine {
class RichTextLabel;
}

namespace Corvo::Lingva {

// One font and the materials made for it.
struct FontMaterialGroup {
    engine::Ref<engine::FontAsset> tmpFont;
    std::vector<engine::Ref<engine::FontMaterial>> materials;
};

// The fonts of one language. Every group lists its fonts in the order of the base group, and each
// font its materials in the order of the base font, so a base font and material have their
// counterpart at the same positions here.
struct LanguageFontGroup {
    LingvaLanguage language = LingvaLanguage::English;
    float lineHeight = 0;  // the line spacing labels take in this language
    std::vector<FontMaterialGroup> fontMaterialGroups;
};

// Which fonts each language shows: the set the labels are authored with, and a set for every
// language whose script needs other fonts.
class LingvaFontDatabase : public Common::Utility::ScriptableObjectSingleton<LingvaFontDatabase> {
public:
    using ScriptableObjectSingleton::ScriptableObjectSingleton;

    // Gives the label the current language's counterpart of its authored font and material, the
    // normal style, and the language's line spacing (5 while its text shows sprites). An authored
    // font missing from the base set counts as the first font with its first material; a language
    // without a group of its own changes nothing. A group that lacks the counterpart is logged and
    // changes nothing.
    void AssignFont(engine::RichTextLabel* label, const engine::Ref<engine::FontAsset>& baseFont,
                    const engine::Ref<engine::FontMaterial>& baseMaterial) const;

    // Authoring.
    void SetBaseFontGroup(LanguageFontGroup group) { _baseFontGroup = std::move(group); }
    void SetFontGroups(std::vector<LanguageFontGroup> groups) { _fontGroups = std::move(groups); }
    const LanguageFontGroup& baseFontGroup() const { return _baseFontGroup; }
    const std::vector<LanguageFontGroup>& fontGroups() const { return _fontGroups; }

private:
    LanguageFontGroup _baseFontGroup;            // the fonts and materials labels are authored with
    std::vector<LanguageFontGroup> _fontGroups;  // one per language that needs other fonts; first counts
};

}  // namespace Corvo::Lingva
