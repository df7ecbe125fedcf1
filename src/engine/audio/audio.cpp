/*
 * Turns paths into playing instances and reads their records back. Every call goes to the current
 * runtime's AudioService, so no state is held here. Playing looks the path up in the catalog, has
 * the service create an instance from the description and hands out only its id in a handle. The
 * reading calls return pointers to the service's own records: one to a live record ends when that
 * instance is freed, one to a freed record when newer ones push it out.
 */
#include "engine/audio/audio.h"

#include <algorithm>

#include "engine/audio/detail/audio_service.h"

namespace engine {
namespace {
// Needs a current runtime; the handle classes test for one before they get this far.
AudioService& TheService() {
    return Runtime::Current().Get<AudioService>();
}
}  // namespace

const AudioInstanceRecord::Parameter* AudioInstanceRecord::FindParameter(std::string_view name) const {
    for (const Parameter& parameter : parameters)
        if (parameter.name == name) return &parameter;
    return nullptr;
}

// ---- Catalog -------------------------------------------------------------------------------------

void Audio::LoadCatalog(const AudioCatalog& catalog) {
    TheService().Load(catalog);
}

bool Audio::HasEvent(std::string_view path) {
    return TheService().FindEvent(path) != nullptr;
}

bool Audio::GetEventLength(std::string_view path, int* milliseconds) {
    const AudioEventDescription* description = TheService().FindEvent(path);
    if (!description) return false;
    // A null pointer is allowed and makes this a plain test for the path.
    if (milliseconds) *milliseconds = description->lengthMs;
    return true;
}

// ---- Playing -------------------------------------------------------------------------------------

AudioEventInstance Audio::CreateInstance(std::string_view path) {
    if (path.empty()) return {};
    AudioService& service = TheService();
    const AudioEventDescription* description = service.FindEvent(path);
    if (!description) {
        service.ReportUnknown(path.starts_with("snapshot:/") ? "snapshot" : "event", path);
        return {};
    }
    return service.Create(*description, false);
}

void Audio::PlayOneShot(std::string_view path, const Vector3& position) {
    if (path.empty()) return;
    AudioService& service = TheService();
    const AudioEventDescription* description = service.FindEvent(path);
    if (!description) {
        service.ReportUnknown("event", path);
        return;
    }
    // Create has just added the instance unreleased, so Owned can't give null here.
    AudioService::LiveInstance& instance = *service.Owned(service.Create(*description, true).id());
    instance.record.attributes.position = position;
    // Start has to come before Release: a new instance is Stopped, and releasing a stopped one
    // frees it on the spot. Once playing, it is only marked and OnEndOfFrame frees it when it
    // ends.
    service.Start(instance);
    service.Release(instance);
}

AudioBus Audio::GetBus(std::string_view path) {
    if (path.empty()) return {};
    AudioService& service = TheService();
    if (!service.HasBus(path)) {
        service.ReportUnknown("bus", path);
        return {};
    }
    return AudioBus(std::string(path));
}

// ---- Reading back --------------------------------------------------------------------------------

std::vector<const AudioInstanceRecord*> Audio::instances() {
    std::vector<const AudioInstanceRecord*> records;
    for (const auto& instance : TheService().live()) records.push_back(&instance->record);
    return records;
}

std::vector<const AudioInstanceRecord*> Audio::InstancesOf(std::string_view path) {
    const AudioService& service = TheService();
    std::vector<const AudioInstanceRecord*> records;
    for (const AudioInstanceRecord& record : service.freed())
        if (record.path == path) records.push_back(&record);
    for (const auto& instance : service.live())
        if (instance->record.path == path) records.push_back(&instance->record);
    // Freed ones are older than any live one only in the order they were freed; order all by creation.
    std::sort(records.begin(), records.end(), [](const auto* a, const auto* b) { return a->id < b->id; });
    return records;
}

const AudioInstanceRecord* Audio::Find(const AudioEventInstance& instance) {
    // Kept also searches released and freed records, which Owned would refuse.
    return TheService().Kept(instance.id());
}

int Audio::SoundingCount(std::string_view path) {
    int count = 0;
    // Freed instances needn't be counted, as only stopped ones are freed. A live one can be
    // stopped too while its owner still holds it.
    for (const auto& instance : TheService().live())
        if (instance->record.path == path && instance->record.state != AudioPlaybackState::Stopped) ++count;
    return count;
}

}  // namespace engine
