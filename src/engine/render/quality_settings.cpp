/*
 * Static front for the quality level that the current runtime's RenderService stores: reads pass
 * straight through, while writes are checked here first, because the service's own setter takes
 * any index.
 */
#include "engine/render/quality_settings.h"

#include "engine/core/log.h"
#include "engine/render/render_service.h"

namespace engine {

const std::vector<std::string>& QualitySettings::names() {
    static const std::vector<std::string> kNames{"Low", "Medium", "High"};
    return kNames;
}

int QualitySettings::GetQualityLevel() {
    return Runtime::Current().Get<RenderService>().qualityLevel();
}

void QualitySettings::SetQualityLevel(int index) {
    // The limit follows names(): with its three entries, index 2 passes and 3 is refused.
    const int count = static_cast<int>(names().size());
    if (index < 0 || index >= count) {
        Log::Error(
            "QualitySettings.SetQualityLevel: there is no quality level {} (the levels are 0 to {}); the "
            "level stays {}.",
            index, count - 1, GetQualityLevel());
        return;
    }
    Runtime::Current().Get<RenderService>().SetQualityLevel(index);
}

}  // namespace engine
