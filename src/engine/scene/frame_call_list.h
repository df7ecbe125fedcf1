#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Component;

// The world's frame passes.
enum class FramePass : uint8_t { Update, LateUpdate, FixedUpdate };

// The calls of one frame pass, flattened: what the world walks instead of visiting each component
// and letting it visit its own helpers. A component that forwards a pass to objects of its own (a
// character to its behaviours) writes those calls here when the world rebuilds the list, in the
// order it would make them; every other component gets one entry for its own call.
//
// The list is rebuilt before a pass whenever the world was told of a change (World::
// OnFrameCallsChanged), never during one; when a change arrives mid-pass the world finishes that
// pass one component at a time, as if there were no list.
class FrameCallList {
public:
    // A member of the callee's own class, named through its Component base:
    // static_cast<FrameCallList::Function>(&Behaviour::Step). A virtual one reaches the override.
    using Function = void (Component::*)();

    // One call of the pass: `(callee.*function)()`. `resumeIndex` is the lister's own position of
    // that call; if the pass has to go one by one after it, the lister is asked to go on from the
    // next position (Component::ResumeFrameCalls). The callee's destruction dirties the list.
    void Add(Function function, Component& callee, uint32_t resumeIndex);

private:
    friend class World;
    static constexpr uint32_t kOwnCall = UINT32_MAX;  // resumeIndex of a component's own call

    struct Call {
        Function function;
        Component* callee;
    };  // 24 bytes: the walk reads nothing else
    // Where a call came from; read only when a pass leaves the list, so kept apart from the calls.
    struct Origin {
        Component* lister;
        uint32_t listerIndex;  // in the world's component list of the pass
        uint32_t resumeIndex;  // kOwnCall for the lister's own call
    };

    std::vector<Call> calls_;
    std::vector<Origin> origins_;
    Component* lister_ = nullptr;  // the component listing now, and its index
    uint32_t listerIndex_ = 0;
    uint32_t epoch_ = 0;  // stamped on every callee: the list it is in
};

}  // namespace engine
