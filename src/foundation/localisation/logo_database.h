#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/core/system_info.h"
#include "engine/ui/sprite.h"
#include "foundation/utility/scriptable_object_singleton.h"

// One version of the game's logo and the device language it is for.
struct LogoInfo {
    engine::SystemLanguage language = engine::SystemLanguage::English;
    engine::Ref<engine::Sprite> sprite;
};

// The versions of the game's logo, chosen by the device's system language (not the chosen text
// language). The first entry is the default.
class LogoDatabase : public Corvo::Common::Utility::ScriptableObjectSingleton<LogoDatabase> {
public:
    using ScriptableObjectSingleton::ScriptableObjectSingleton;

    // The first entry for the device's system language, otherwise the first entry; an empty list is
    // logged and gives no sprite.
    LogoInfo GetSystemLanguageLogo() const;

    // Authoring
    void SetLogos(std::vector<LogoInfo> logos) { _logos = std::move(logos); }
    const std::vector<LogoInfo>& logos() const { return _logos; }

private:
    std::vector<LogoInfo> _logos;  // at least one; the first is the default
};
