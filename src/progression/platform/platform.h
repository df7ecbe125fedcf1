#pragma once

#include <memory>

#include "progression/platform/platform_serialization.h"

namespace Corvo::Common::Platform {

// The registry of platform features: one slot per kind, filled once at start-up (the first phase,
// before the key-value store and the save manager start) with the variant this build uses. A slot
// may be empty: callers test for null before use. The registry owns the features for the run.
class Platform {
public:
    // Slots
    static PlatformSerialization* serialization() { return _serialization().get(); }  // save back end
    static void SetSerialization(std::unique_ptr<PlatformSerialization> feature);

    // Start-up hook: fills the registry (the desktop back end for storage).
    static void Initialize();
    // Empties every slot; a new runtime starts with an empty registry.
    static void ResetState();

private:
    // Never destroyed: owners of save chunks held in static storage unsubscribe from the back end
    // at program exit, after ordinary statics are gone.
    static std::unique_ptr<PlatformSerialization>& _serialization() {
        static auto* feature = new std::unique_ptr<PlatformSerialization>();
        return *feature;
    }
};

}  // namespace Corvo::Common::Platform
