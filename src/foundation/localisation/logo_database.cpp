/*
 * Picks a logo by scanning the list in order for the device's language.
 */
#include "foundation/localisation/logo_database.h"

#include "engine/core/log.h"

LogoInfo LogoDatabase::GetSystemLanguageLogo() const {
    // Must come before the fallback at the end, because front() on an empty vector is undefined.
    if (_logos.empty()) {
        engine::Log::Error(
            "LogoDatabase \"{}\": no logos are listed, so no logo is shown. List the default logo first.",
            name());
        return {};
    }
    const engine::SystemLanguage system = engine::SystemInfo::systemLanguage();
    for (const LogoInfo& logo : _logos)
        if (logo.language == system) return logo;
    return _logos.front();
}
