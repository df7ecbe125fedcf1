#pragma once

#include <unordered_set>
#include <vector>

#include "engine/runtime/routine.h"
#include "engine/runtime/time.h"

namespace engine {

// Holds the running routines of one runtime and resumes them at the frame's points.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const TimeState& time) : time_(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Starts `routine` and runs it to its first wait. `owner` (may be empty for no owner) ends
    // the routine when it is destroyed. Returns an empty handle for an invalid routine.
    RoutineHandle Start(Routine routine, ObjectHandle owner = {});
    void Stop(const RoutineHandle& routine);  // unknown or ended routines are ignored
    void StopOwnedBy(const Object* owner);
    void StopAll();
    bool IsRunning(const RoutineHandle& routine) const { return alive_.count(routine.id) != 0; }
    size_t runningCount() const { return alive_.size(); }

    // Frame points, called by the runtime.
    void ResumeFrame();
    void ResumeFixedStep();
    void ResumeEndOfFrame();

    const TimeState& time() const { return time_; }

private:
    friend struct Routine::promise_type;  // counts the waits on other routines it sets

    struct Entry {
        Routine::Handle handle;
        uint64_t id;
        ObjectHandle owner;
        bool hasOwner;
        bool running = false;
        bool stopRequested = false;
        bool finished = false;
    };
    enum class Phase { Frame, FixedStep, EndOfFrame };

    void RunPass(Phase phase);
    bool Ready(const RoutineWait& wait, Phase phase) const;
    void Resume(size_t index);
    void ResumeWaitersOf(uint64_t id);
    void Finish(Entry& entry);
    void Compact();
    void ClearWait(RoutineWait& wait);  // before a resume or an end: keeps routineWaiters_ right

    const TimeState& time_;
    std::vector<Entry> entries_;
    std::unordered_set<uint64_t> alive_;
    uint64_t nextId_ = 1;
    int passDepth_ = 0;
    bool needsCompact_ = false;
    // Routines waiting for another routine to end. Without any, an ending routine wakes nobody and
    // the entries are not searched: a chain of routines that end at once stays linear.
    size_t routineWaiters_ = 0;
};

}  // namespace engine
