#pragma once

#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/input/runtime_platform.h"
#include "foundation/utility/scriptable_object_singleton.h"

namespace Corvo::Common::Input {
class InputDeviceData;
}

// One row of the configuration's platform table: the running platforms it serves and the input
// device whose button prompts and icons are shown on them.
struct PlatformInfo {
    std::vector<engine::RuntimePlatform> _platforms;
    engine::Ref<Corvo::Common::Input::InputDeviceData> _inputDevice;

    bool PlatformSupported(engine::RuntimePlatform platform) const;  // _platforms lists it
};

// The one configuration asset of the application, authored by designers; nothing writes it at run
// time.
class ApplicationConfigData
    : public Corvo::Common::Utility::ScriptableObjectSingleton<ApplicationConfigData> {
public:
    using ScriptableObjectSingleton::ScriptableObjectSingleton;

    // Removes the developer features: the cheat sequence, free flight and the options' developer
    // pages.
    bool releaseMode = false;
    bool forceDax = false;  // the lead player plays the second hero too (his form templates and icons)
    float timeScale = 1;    // configured speed factor of game time, multiplied with the game's own
    // Authoring-tool switches; nothing in the running game reads them.
    bool lockCursor = false;
    bool processLODMeshes = false;
    bool combineMeshes = false;
    bool trailerTools = false;

    // ---- Platform table ---------------------------------------------------------------------------
    const std::vector<PlatformInfo>& platforms() const { return _platforms; }
    void SetPlatforms(std::vector<PlatformInfo> platforms) { _platforms = std::move(platforms); }
    // The first row that lists the running platform (rows may overlap: the first wins); none when no
    // row lists it.
    const PlatformInfo* currentPlatformInfo() const;

    // The device kind (of the global references) that the lead player (true) or a non-lead player
    // (false) uses: the touch controls for everyone on a touch-screen phone; on a desktop the lead
    // plays with keyboard and mouse unless pad 0 is connected, and others with a gamepad (the Mac
    // gamepad on a Mac); on a console everyone uses the gamepad. None when that asset is missing.
    // Cheap enough to ask every frame.
    Corvo::Common::Input::InputDeviceData* GetCurrentInputDevice(bool leadPlayer) const;

private:
    std::vector<PlatformInfo> _platforms;
};
