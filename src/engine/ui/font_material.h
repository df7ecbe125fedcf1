#pragma once

#include <string>
#include <utility>

#include "engine/core/object.h"
#include "engine/scene/data_asset.h"
#include "engine/ui/font_asset.h"

namespace engine {

// A material preset made for one font (outline, shadow, glow). A rich-text label shows its font
// through one of these; which one is part of the authored look, so language swaps keep the choice.
class FontMaterial : public DataAsset {
public:
    explicit FontMaterial(std::string name = {}, Ref<FontAsset> font = {})
        : DataAsset(std::move(name)), font_(font) {}

    const Ref<FontAsset>& font() const { return font_; }  // the font it was made for; may be empty
    void SetFont(Ref<FontAsset> font) { font_ = font; }

private:
    Ref<FontAsset> font_;
};

}  // namespace engine
