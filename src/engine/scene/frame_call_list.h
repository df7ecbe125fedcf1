#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/scene/component.h"

namespace engine {

// The calls of the frame passes, flattened: what the world walks instead of visiting each component
// and letting it visit its own helpers. A component that forwards the passes to objects of its own
// (a character to its behaviours) writes its callees here when the world rebuilds the list, in the
// order it would call them; every other component is its own callee.
//
// The list is rebuilt before a pass whenever the world was told of a change
// (World::OnFrameCallsChanged), never during one; when a change arrives mid-pass the world finishes
// that pass one component at a time, as if there were no list.
class FrameCallList {
public:
    // A member of the callee's own class, named through its Component base:
    // static_cast<FrameCallList::Function>(&Behaviour::Step). A virtual one reaches the override.
    using Function = void (Component::*)();
    // One callee's call in each pass; a null function leaves it out of that pass.
    struct Calls {
        Function update = nullptr;
        Function lateUpdate = nullptr;
        Function fixedUpdate = nullptr;
    };

    // Adds a callee with its calls. `resumeIndex` is the lister's own position of it; if a pass has
    // to go one by one after its call, the lister is asked to go on from the next position
    // (Component::ResumeFrameCalls). The world watches a listed callee's destruction itself.
    void Add(Component& callee, const Calls& calls, uint32_t resumeIndex);

private:
    friend class World;
    static constexpr uint32_t kOwnCall = UINT32_MAX;  // resumeIndex of a component's own call

    struct Call {
        Function function;
        Component* callee;
    };
    struct Origin {
        uint32_t listerIndex;  // in the world's list of started components
        uint32_t resumeIndex;  // kOwnCall for the lister's own call
    };

    void Clear() { size_ = 0; }
    void Grow();

    // Index for index, one entry per callee in each: a pass walks its own calls only, and makes a
    // no-op for a callee that is out of it. The storage only grows, so a rebuild writes in place and
    // allocates nothing once it has room.
    std::vector<Call> passes_[3];  // by FramePass
    std::vector<Origin> origins_;
    size_t size_ = 0;
    uint32_t listerIndex_ = 0;  // of the component listing now
};

inline void FrameCallList::Add(Component& callee, const Calls& calls, uint32_t resumeIndex) {
    if (size_ == origins_.size()) [[unlikely]]
        Grow();
    if (!callee.frameCallee_) callee.frameCallee_ = true;  // read, not written, on every later rebuild
    const size_t i = size_++;
    const Function none = &Component::NoFrameCall;
    const auto at = [this, i](FramePass pass) -> Call& { return passes_[static_cast<int>(pass)][i]; };
    at(FramePass::Update) = {calls.update ? calls.update : none, &callee};
    at(FramePass::LateUpdate) = {calls.lateUpdate ? calls.lateUpdate : none, &callee};
    at(FramePass::FixedUpdate) = {calls.fixedUpdate ? calls.fixedUpdate : none, &callee};
    origins_[i] = {listerIndex_, resumeIndex};
}

inline void FrameCallList::Grow() {
    const size_t capacity = origins_.size() < 512 ? 1024 : 2 * origins_.size();
    for (auto& calls : passes_) calls.resize(capacity);
    origins_.resize(capacity);
}

}  // namespace engine
