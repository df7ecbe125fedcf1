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

    float timeScale = 1;  // configured speed factor of game time, multiplied with the game's own
    // The second hero for everyone: the lead player, too, takes the second hero's form templates,
    // and the two players can never hurt each other.
    bool forceDax = false;

    // The device kind (of the global references) that the lead player (true) or a non-lead player
    // (false) uses: the touch controls for everyone on a touch-screen phone; on a desktop the lead
    // plays with keyboard and mouse unless pad 0 is connected, and others with a gamepad (the Mac
    // gamepad on a Mac); on a console everyone uses the gamepad. None when that asset is missing.
    // Cheap enough to ask every frame.
    Corvo::Common::Input::InputDeviceData* GetCurrentInputDevice(bool leadPlayer) const;
};
