#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/data_asset.h"
#include "engine/ui/sprite.h"

namespace engine {

// The sprite sheet of a rich-text label: named glyphs that a text shows inline with a tag
// <sprite name="Glyph">. Each input device kind has one, holding its button pictures.
class SpriteSheet : public DataAsset {
public:
    struct Glyph {
        std::string name;    // what a sprite tag names; compared exactly
        Ref<Sprite> sprite;  // may be empty: the glyph is known but has no picture
    };

    explicit SpriteSheet(std::string name = {}) : DataAsset(std::move(name)) {}

    // Authoring. A name given twice keeps both; lookups find the first.
    void AddGlyph(std::string name, Ref<Sprite> sprite = {});
    const std::vector<Glyph>& glyphs() const { return glyphs_; }

    // Queries
    const Glyph* FindGlyph(std::string_view name) const;  // the first of that name, or null
    bool HasGlyph(std::string_view name) const { return FindGlyph(name) != nullptr; }

private:
    std::vector<Glyph> glyphs_;  // authored order
};

}  // namespace engine
