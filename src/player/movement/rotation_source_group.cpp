#include "player/movement/rotation_source_group.h"

#include <algorithm>

#include "engine/core/log.h"

namespace {
constexpr size_t kTypicalRequests = 8;
}

RotationSourceGroup::RotationSourceGroup() {
    _rotationSources.reserve(kTypicalRequests);
}

RotationSourceGroup::~RotationSourceGroup() {
    for (RotationSource* source : _rotationSources)
        source->destroyEvent().RemoveListener(this, &RotationSourceGroup::RotationSourceDestroyed);
}

void RotationSourceGroup::AddRotationSource(RotationSource* rotationSource) {
    if (rotationSource == nullptr) {
        engine::Log::Error("RotationSourceGroup: AddRotationSource was given no request; nothing was added.");
        return;
    }
    if (rotationSource->destroyed()) {
        engine::Log::Error("RotationSourceGroup: the yaw request \"" + rotationSource->tag() +
                           "\" was destroyed before it was added, so it was refused. Create a new request "
                           "each time the effect starts again.");
        return;
    }
    if (std::find(_rotationSources.begin(), _rotationSources.end(), rotationSource) != _rotationSources.end())
        return;
    auto position = std::find_if(_rotationSources.begin(), _rotationSources.end(), [&](RotationSource* held) {
        return held->priorityLevel() < rotationSource->priorityLevel();
    });
    _rotationSources.insert(position, rotationSource);
    rotationSource->destroyEvent().AddListener(this, &RotationSourceGroup::RotationSourceDestroyed);
}

float RotationSourceGroup::GetFinalRotation() const {
    return _rotationSources.empty() ? 0.0f : _rotationSources.front()->rotation();
}

float RotationSourceGroup::GetFinalSmoothing() const {
    return _rotationSources.empty() ? -1.0f : _rotationSources.front()->smoothing();
}

void RotationSourceGroup::RotationSourceDestroyed(RotationSource* rotationSource) {
    auto found = std::find(_rotationSources.begin(), _rotationSources.end(), rotationSource);
    if (found != _rotationSources.end()) _rotationSources.erase(found);
    rotationSource->destroyEvent().RemoveListener(this, &RotationSourceGroup::RotationSourceDestroyed);
}
