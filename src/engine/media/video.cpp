/*
 * Forwards each static call to the VideoService of the current runtime, fetched anew each time so
 * that no reference outlives a change of runtime.
 */
#include "engine/media/video.h"

#include "engine/media/detail/video_service.h"

namespace engine {
namespace {
VideoService& TheService() {
    return Runtime::Current().Get<VideoService>();
}
}  // namespace

void Video::LoadCatalog(const VideoCatalog& catalog) {
    TheService().Load(catalog);
}

bool Video::HasClip(std::string_view name) {
    return TheService().Find(name) != nullptr;
}

bool Video::GetClipLength(std::string_view name, int* milliseconds) {
    const VideoClipDescription* clip = TheService().Find(name);
    if (!clip) return false;
    // Null is allowed for callers that only need the result.
    if (milliseconds) *milliseconds = clip->lengthMs;
    return true;
}

std::vector<const VideoPlayer*> Video::playing() {
    return TheService().playing();
}

}  // namespace engine
