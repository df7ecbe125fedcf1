#include "progression/platform/platform.h"

#include <utility>

#include "engine/runtime/startup.h"
#include "progression/platform/pc/platform_serialization_pc.h"

namespace Corvo::Common::Platform {

namespace {
const engine::StaticReset kReset(&Platform::ResetState);
const engine::StartupHook kHook(engine::StartupPhase::SubsystemRegistration, "Platform.Initialize",
                                &Platform::Initialize);
}  // namespace

void Platform::SetSerialization(std::unique_ptr<PlatformSerialization> feature) {
    _serialization() = std::move(feature);
}

void Platform::Initialize() {
    _serialization() = std::make_unique<PlatformSerialization_PC>();
}

void Platform::ResetState() {
    _serialization().reset();
}

}  // namespace Corvo::Common::Platform
