/*
 * Finds an image when the component awakes and hands it the sprite LogoDatabase picks.
 */
#include "foundation/localisation/logo_assigner.h"

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "foundation/localisation/logo_database.h"

void LogoAssigner::Awake() {
    if (!_logoImage.Get()) _logoImage = GetComponent<engine::Image>();
    engine::Image* image = _logoImage.Get();
    if (!image) {
        engine::Log::Error(
            "LogoAssigner on \"{}\": no image to show the logo on; set its logo image or add an image "
            "to the object.",
            gameObject().name());
        return;
    }
    // Without a database the image keeps its present sprite; a database with an empty list still
    // passes on an empty sprite reference.
    if (const LogoDatabase* database = LogoDatabase::instance())
        image->SetSprite(database->GetSystemLanguageLogo().sprite);
}
