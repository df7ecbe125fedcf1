/*
 * Keeps glyphs in the order added and finds them by linear search.
 */
#include "engine/ui/sprite_sheet.h"

namespace engine {

void SpriteSheet::AddGlyph(std::string name, Ref<Sprite> sprite) {
    glyphs_.push_back({std::move(name), sprite});
}

// The pointer leads into the vector, so a later AddGlyph may leave it dangling.
const SpriteSheet::Glyph* SpriteSheet::FindGlyph(std::string_view name) const {
    for (const Glyph& glyph : glyphs_)
        if (glyph.name == name) return &glyph;
    return nullptr;
}

}  // namespace engine
