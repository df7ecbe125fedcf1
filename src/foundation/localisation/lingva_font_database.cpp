#include "foundation/localisation/lingva_font_database.h"

#include <string>

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/ui/rich_text_label.h"
#include "foundation/localisation/lingva.h"

namespace Corvo::Lingva {
namespace {

// Line spacing of a label that shows inline sprites: the glyph pictures are taller than a line.
constexpr float kSpriteLineSpacing = 5;

}  // namespace

void LingvaFontDatabase::AssignFont(engine::RichTextLabel* label,
                                    const engine::Ref<engine::FontAsset>& baseFont,
                                    const engine::Ref<engine::FontMaterial>& baseMaterial) const {
    if (!label) {
        engine::Log::Error("LingvaFontDatabase.AssignFont: no label was given; nothing to re-font.");
        return;
    }
    size_t fontIndex = 0;
    size_t materialIndex = 0;
    const auto& baseFonts = _baseFontGroup.fontMaterialGroups;
    for (size_t f = 0; f < baseFonts.size(); ++f) {
        if (baseFonts[f].tmpFont != baseFont) continue;
        fontIndex = f;
        const auto& materials = baseFonts[f].materials;
        for (size_t m = 0; m < materials.size(); ++m) {
            if (materials[m] == baseMaterial) {
                materialIndex = m;
                break;
            }
        }
        break;
    }

    const LanguageFontGroup* group = nullptr;
    for (const LanguageFontGroup& candidate : _fontGroups) {
        if (candidate.language == Lingva::currentLanguage()) {
            group = &candidate;
            break;
        }
    }
    if (!group) return;

    const std::string where = "LingvaFontDatabase \"" + name() + "\", group " +
                              std::string(LingvaLanguageName(group->language)) + ", label \"" +
                              label->gameObject().name() + "\"";
    if (fontIndex >= group->fontMaterialGroups.size()) {
        engine::Log::Error(where + ": no font at position " + std::to_string(fontIndex) +
                           " to match the base group; the label keeps its font. Give every language group "
                           "as many fonts as the base group, in the same order.");
        return;
    }
    const FontMaterialGroup& font = group->fontMaterialGroups[fontIndex];
    if (materialIndex >= font.materials.size()) {
        engine::Log::Error(where + ": font " + std::to_string(fontIndex) + " has no material at position " +
                           std::to_string(materialIndex) +
                           " to match the base group; the label keeps its font. Give every font as many "
                           "materials as its base font, in the same order.");
        return;
    }
    label->SetFont(font.tmpFont);
    label->SetFontSharedMaterial(font.materials[materialIndex]);
    label->SetFontStyle(engine::kFontStyleNormal);
    label->SetLineSpacing(label->text().find("sprite") != std::string::npos ? kSpriteLineSpacing
                                                                            : group->lineHeight);
}

}  // namespace Corvo::Lingva
