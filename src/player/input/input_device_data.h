#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/data_asset.h"
#include "engine/ui/sprite.h"
#include "engine/ui/sprite_sheet.h"

namespace Corvo::Common::Input {

// The picture of one action on one device kind.
struct DeviceButtonIcon {
    std::string id;                      // an action identifier such as "Character.Jump"; compared exactly
    engine::Ref<engine::Sprite> sprite;  // the icon image
    std::string tmpSpriteName;           // the glyph's name in the device's rich-text sprite sheet
};

// One input device kind (gamepad, Mac gamepad, keyboard, touch controls): its sheet of button glyphs
// for rich text and the icon of each action. Authored; nothing writes it at run time. The global
// references hold one per kind, and the application configuration says which one a player uses.
class InputDeviceData : public engine::DataAsset {
public:
    using engine::DataAsset::DataAsset;

    // ---- Queries (first record whose id equals `id`; none when no record does) --------------------
    engine::Ref<engine::Sprite> GetDeviceButtonIcon(std::string_view id) const;  // empty when none
    const std::string* GetTMPSpriteName(std::string_view id) const;              // null when none
    const engine::Ref<engine::SpriteSheet>& tmpSpriteAsset() const { return _tmpSpriteAsset; }
    const std::vector<DeviceButtonIcon>& deviceButtonIcons() const { return _deviceButtonIcons; }

    // ---- Authoring --------------------------------------------------------------------------------
    void SetTMPSpriteAsset(engine::Ref<engine::SpriteSheet> sheet) { _tmpSpriteAsset = sheet; }
    void SetDeviceButtonIcons(std::vector<DeviceButtonIcon> icons) { _deviceButtonIcons = std::move(icons); }
    void AddDeviceButtonIcon(DeviceButtonIcon icon) { _deviceButtonIcons.push_back(std::move(icon)); }

private:
    const DeviceButtonIcon* Find(std::string_view id) const;

    engine::Ref<engine::SpriteSheet> _tmpSpriteAsset;  // the button glyphs for inline text icons
    std::vector<DeviceButtonIcon> _deviceButtonIcons;  // authored order; the first of an id wins
};

}  // namespace Corvo::Common::Input
