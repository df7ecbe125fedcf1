#pragma once

#include "foundation/utility/scriptable_object_singleton.h"

// The one configuration asset of the application, authored by designers; nothing writes it at run
// time.
class ApplicationConfigData
    : public Corvo::Common::Utility::ScriptableObjectSingleton<ApplicationConfigData> {
public:
    using ScriptableObjectSingleton::ScriptableObjectSingleton;

    float timeScale = 1;  // configured speed factor of game time, multiplied with the game's own
};
