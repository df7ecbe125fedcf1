#pragma once

#include "foundation/utility/scriptable_object_singleton.h"

namespace Corvo::Common::Input {
class InputDeviceData;
}

// The one configuration asset of the application, authored by designers; nothing writes it at run
// time.
class ApplicationConfigData
    : public Corvo::Common::Utility::ScriptableObjectSingleton<ApplicationConfigData> {
public:
    using ScriptableObjectSingleton::ScriptableObjectSingleton;

    float timeScale = 1;    // configured speed factor of game time, multiplied with the game's own
    bool forceDax = false;  // the lead player plays the second hero too (his form templates and icons)

    // The device kind (of the global references) that the lead player (true) or a non-lead player
    // (false) uses: the touch controls for everyone on a touch-screen phone; on a desktop the lead
    // plays with keyboard and mouse unless pad 0 is connected, and others with a gamepad (the Mac
    // gamepad on a Mac); on a console everyone uses the gamepad. None when that asset is missing.
    // Cheap enough to ask every frame.
    Corvo::Common::Input::InputDeviceData* GetCurrentInputDevice(bool leadPlayer) const;
};
