/*
 * Appends a call and its origin together, so one index finds both the call and its lister.
 */
#include "engine/scene/frame_call_list.h"

#include "engine/scene/component.h"

namespace engine {

void FrameCallList::Add(Function function, Component& callee, uint32_t resumeIndex) {
    calls_.push_back({function, &callee});
    origins_.push_back({lister_, listerIndex_, resumeIndex});
    callee.frameCallsEpoch_ = epoch_;
}

}  // namespace engine
