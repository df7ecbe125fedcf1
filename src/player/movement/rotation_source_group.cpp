#include "player/movement/rotation_source_group.h"

#include <algorithm>

#include "engine/core/log.h"
#include "player/movement/request_membership.h"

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
    if (!AcceptsRequest(_rotationSources, rotationSource, "RotationSourceGroup", "AddRotationSource",
                        "yaw request", "request"))
        return;
    InsertByPriority(_rotationSources, rotationSource);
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
