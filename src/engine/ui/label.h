#pragma once

#include <string>
#include <utility>

#include "engine/core/object.h"
#include "engine/ui/font_asset.h"
#include "engine/ui/graphic.h"

namespace engine {

// A plain text label: one font, one colour, no tags. The text is stored as given; nothing is laid
// out or drawn.
class Label : public Graphic {
public:
    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    const Ref<FontAsset>& font() const { return font_; }
    void SetFont(Ref<FontAsset> font) { font_ = font; }
    int fontSize() const { return fontSize_; }  // points
    void SetFontSize(int points) { fontSize_ = points; }

private:
    std::string text_;
    Ref<FontAsset> font_;
    int fontSize_ = 14;
};

}  // namespace engine
