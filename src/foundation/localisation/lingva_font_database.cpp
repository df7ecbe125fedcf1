/*
 * Re-fonts a label by position rather than by name. The authored font and material are first
 * located as a pair of indexes in the base group, and the same pair is then looked up in the group
 * of the current language. Both indexes are checked before the label is touched, so a failed
 * look-up leaves it exactly as it was.
 */
#include "foundation/localisation/lingva_font_database.h"

#include <string>

#include <fmt/format.h>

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
    // Zero is both the first position and the result when nothing matches, so a material that its
    // base font does not list also falls back to position 0, without a log. For example, a base
    // font at position 2 with its material at 1 selects fontMaterialGroups[2].materials[1] below.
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
    // Returning before `where` is built keeps this ordinary case silent and free of string
    // formatting.
    if (!group) return;

    const std::string where = fmt::format("LingvaFontDatabase \"{}\", group {}, label \"{}\"", name(),
                                          LingvaLanguageName(group->language), label->gameObject().name());
    if (fontIndex >= group->fontMaterialGroups.size()) {
        engine::Log::Error(
            "{}: no font at position {} to match the base group; the label keeps its font. Give every "
            "language group as many fonts as the base group, in the same order.",
            where, fontIndex);
        return;
    }
    const FontMaterialGroup& font = group->fontMaterialGroups[fontIndex];
    // An index equal to the size is already out of range: material 1 fails against a font with one
    // material, and an empty list fails even for position 0.
    if (materialIndex >= font.materials.size()) {
        engine::Log::Error(
            "{}: font {} has no material at position {} to match the base group; the label keeps its font. "
            "Give every font as many materials as its base font, in the same order.",
            where, fontIndex, materialIndex);
        return;
    }
    label->SetFont(font.tmpFont);
    label->SetFontSharedMaterial(font.materials[materialIndex]);
    label->SetFontStyle(engine::kFontStyleNormal);
    // Judged from the text the label holds during this call, so the text should be set before
    // AssignFont; a later change of text does not revisit the choice here.
    label->SetLineSpacing(label->text().find("sprite") != std::string::npos ? kSpriteLineSpacing
                                                                            : group->lineHeight);
}

}  // namespace Corvo::Lingva
