#include "engine/media/video.h"
#include "engine/runtime/startup.h"

// The clips the shipped world's full-screen playback may show. A clip missing here plays as an empty
// clip and is logged, so a video added to a scene is added here too.
namespace {

engine::VideoCatalog ShippedCatalog() {
    engine::VideoCatalog catalog;
    catalog.clips = {
        {.name = "Splash_Studio", .lengthMs = 3000},
        {.name = "Splash_Veyran", .lengthMs = 4000},
    };
    return catalog;
}

void LoadShippedCatalog() {
    engine::Video::LoadCatalog(ShippedCatalog());
}

// Before anything else starts: the first scene plays its videos at once.
const engine::StartupHook kStartup(engine::StartupPhase::SubsystemRegistration, "Video.LoadShippedCatalog",
                                   &LoadShippedCatalog);

}  // namespace
