#pragma once

#include <string>
#include <utility>

#include "engine/core/math.h"
#include "engine/scene/data_asset.h"

namespace engine {

// A picture for the UI: an icon, a marker, a logo, a glyph of a sprite sheet. Data only; nothing
// is drawn, so a sprite is its name and its size.
class Sprite : public DataAsset {
public:
    explicit Sprite(std::string name = {}, Vector2 size = {0, 0}) : DataAsset(std::move(name)), size_(size) {}

    const Vector2& size() const { return size_; }  // pixels, width and height
    void SetSize(const Vector2& pixels) { size_ = pixels; }

private:
    Vector2 size_;
};

}  // namespace engine
