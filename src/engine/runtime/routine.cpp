/*
 * Turns each co_await into a stored wait and resumes the coroutine once that wait is met. The
 * await_transform overloads fill the promise's RoutineWait or report that no suspension is needed;
 * RunPass later tests it against the clock and the current phase, and Resume runs the body to its
 * next wait. The scheduler owns the coroutine frames from Start until Finish destroys them. Game
 * code run from here may start or stop routines, so entries are walked by index, running ones are
 * only flagged to stop, and finished ones are removed only at pass depth zero.
 */
#include "engine/runtime/routine.h"

#include <exception>
#include <string>

#include "engine/core/log.h"
#include "engine/core/timer.h"
#include "engine/runtime/routine_scheduler.h"

namespace engine {

using Kind = RoutineWait::Kind;

Routine& Routine::operator=(Routine&& other) noexcept {
    // Without this test a self-move would destroy the frame and then keep a handle to it.
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrowing recovers the exception's type for the log. The coroutine then goes to its
        // final suspend, so Resume sees it as done and wakes its waiters as after a normal end.
        throw;
    } catch (const std::exception& e) {
        Log::Error("A routine stopped on an exception: {}", e.what());
    } catch (...) {
        Log::Error("A routine stopped on an unknown exception.");
    }
}

Routine::Ready Routine::promise_type::await_transform(NextFrame) {
    wait = {};
    wait.kind = Kind::Frames;
    wait.frame = scheduler->time().frameCount + 1;
    return {false};
}

Routine::Ready Routine::promise_type::await_transform(WaitFrames w) {
    if (w.frames <= 0) return {true};
    wait = {};
    wait.kind = Kind::Frames;
    // Awaiting 3 frames during frame 10 stores 13, and the routine goes on in the Frame pass of
    // frame 13.
    wait.frame = scheduler->time().frameCount + w.frames;
    return {false};
}

Routine::Ready Routine::promise_type::await_transform(WaitSeconds w) {
    wait = {};
    wait.kind = Kind::GameTime;
    // Ready asks for a later frame than this one, so even a wait of 0 seconds suspends until the
    // next frame.
    wait.frame = scheduler->time().frameCount;
    wait.until = scheduler->time().time + w.seconds;
    return {false};
}

Routine::Ready Routine::promise_type::await_transform(WaitRealSeconds w) {
    wait = {};
    wait.kind = Kind::RealTime;
    wait.frame = scheduler->time().frameCount;
    wait.until = scheduler->time().unscaledTime + w.seconds;
    return {false};
}

// The condition is moved out of the awaited object at once: the caller's object is left empty.
Routine::Ready Routine::promise_type::await_transform(WaitUntil&& w) {
    std::function<bool()> condition = std::move(w.condition);
    // An empty condition counts as met, so Ready may call the stored one without a check.
    if (!condition || condition()) return {true};
    wait = {};
    wait.kind = Kind::Until;
    wait.condition = std::move(condition);
    return {false};
}

Routine::Ready Routine::promise_type::await_transform(WaitWhile&& w) {
    std::function<bool()> condition = std::move(w.condition);
    if (!condition || !condition()) return {true};
    wait = {};
    wait.kind = Kind::While;
    wait.condition = std::move(condition);
    return {false};
}

Routine::Ready Routine::promise_type::await_transform(WaitFixedStep) {
    wait = {};
    wait.kind = Kind::FixedStep;
    wait.count = scheduler->time().fixedStepCount;
    return {false};
}

Routine::Ready Routine::promise_type::await_transform(WaitEndOfFrame) {
    wait = {};
    wait.kind = Kind::EndOfFrame;
    // When the end-of-frame pass has just resumed this routine, it has gone by its entry, so the
    // wait lasts until the end of the next frame.
    wait.frame = scheduler->time().frameCount;
    return {false};
}

Routine::Ready Routine::promise_type::await_transform(RoutineHandle other) {
    if (!scheduler->IsRunning(other)) return {true};
    wait = {};
    wait.kind = Kind::Routine;
    wait.count = other.id;
    ++scheduler->routineWaiters_;
    return {false};
}

Routine::Ready Routine::promise_type::await_transform(Routine child) {
    // A child that ends before its first wait is gone from alive_ by now, and the parent goes on
    // without suspending.
    RoutineHandle started = scheduler->Start(std::move(child), owner);
    return await_transform(started);
}

// ---------------------------------------------------------------------------------------------

RoutineScheduler::~RoutineScheduler() {
    StopAll();
}

RoutineHandle RoutineScheduler::Start(Routine routine, ObjectHandle owner) {
    Routine::Handle handle = routine.Release();
    if (!handle) return {};
    uint64_t id = nextId_++;
    auto& promise = handle.promise();
    promise.scheduler = this;
    promise.id = id;
    promise.owner = owner;
    entries_.push_back(Entry{handle, id, owner, !owner.IsEmpty()});
    alive_.insert(id);
    // The entry and its id are registered first, so the routine already counts as running while
    // its body executes.
    Resume(entries_.size() - 1);
    return RoutineHandle{id};
}

void RoutineScheduler::Finish(Entry& entry) {
    if (entry.finished) return;
    // Marked ended before anything is destroyed, so a Stop reached from the frame's destructors
    // finds nothing left to do.
    entry.finished = true;
    alive_.erase(entry.id);
    needsCompact_ = true;
    Routine::Handle handle = entry.handle;
    entry.handle = {};
    // The wait lives inside the frame, so it is counted off before the frame goes.
    if (handle) ClearWait(handle.promise().wait);
    // Destroying the frame runs the routine's local destructors, which may start or stop others.
    // Callers walk the entries by index, so a routine started from there must not compact them.
    ++passDepth_;
    // Destructors run here may grow entries_ and leave `entry` dangling, so it is not used
    // afterwards.
    if (handle) handle.destroy();
    --passDepth_;
}

void RoutineScheduler::Resume(size_t index) {
    Routine::Handle handle = entries_[index].handle;
    entries_[index].running = true;
    ++passDepth_;  // no compaction while an index is held
    handle.resume();
    --passDepth_;
    Entry& entry = entries_[index];  // the vector may have grown during the resume
    entry.running = false;
    // A routine that stops itself cannot have its frame destroyed while it runs; the request is
    // carried out here, once it has suspended.
    if (entry.stopRequested || handle.done()) {
        // Copied because Finish may move the entries.
        const uint64_t id = entry.id;
        Finish(entry);
        ResumeWaitersOf(id);
    }
    if (passDepth_ == 0 && needsCompact_) Compact();
}

// A routine awaiting another goes on the moment that one ends, whichever of the two comes first in
// the pass: a parent always comes before the child it awaits, and would otherwise lose a frame.
void RoutineScheduler::ResumeWaitersOf(uint64_t id) {
    if (routineWaiters_ == 0) return;
    ++passDepth_;
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& waiter = entries_[i];
        if (waiter.finished || waiter.running) continue;
        RoutineWait& wait = waiter.handle.promise().wait;
        if (wait.kind != Kind::Routine || wait.count != id) continue;
        if (waiter.hasOwner && !waiter.owner.IsAlive()) continue;  // the next pass ends it
        ClearWait(wait);
        Resume(i);
    }
    --passDepth_;
}

// Stopping a suspended routine wakes no waiter directly; a later Frame pass finds the id gone from
// alive_ and lets them go on.
void RoutineScheduler::Stop(const RoutineHandle& routine) {
    if (!IsRunning(routine)) return;
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& entry = entries_[i];
        if (entry.id != routine.id || entry.finished) continue;
        if (entry.running)
            entry.stopRequested = true;
        else
            Finish(entry);
        return;
    }
}

void RoutineScheduler::StopOwnedBy(const Object* owner) {
    if (!owner) return;
    const void* key = owner->handle().identityKey();
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& entry = entries_[i];
        if (entry.finished || !entry.hasOwner || entry.owner.identityKey() != key) continue;
        if (entry.owner.Get() != owner) continue;
        if (entry.running)
            entries_[i].stopRequested = true;
        else
            Finish(entries_[i]);
    }
}

void RoutineScheduler::StopAll() {
    // The size is read again each time round, so routines started by destructors during the loop
    // are stopped too.
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].finished) continue;
        if (entries_[i].running)
            entries_[i].stopRequested = true;
        else
            Finish(entries_[i]);
    }
    if (passDepth_ == 0) Compact();
}

bool RoutineScheduler::Ready(const RoutineWait& wait, Phase phase) const {
    switch (wait.kind) {
        case Kind::None:
            return phase == Phase::Frame;
        case Kind::Frames:
            return phase == Phase::Frame && time_.frameCount >= wait.frame;
        case Kind::GameTime:
            return phase == Phase::Frame && time_.frameCount > wait.frame &&
                   TimeReached(time_.time, wait.until);
        case Kind::RealTime:
            return phase == Phase::Frame && time_.frameCount > wait.frame &&
                   TimeReached(time_.unscaledTime, wait.until);
        case Kind::Until:
            return phase == Phase::Frame && wait.condition();
        case Kind::While:
            return phase == Phase::Frame && !wait.condition();
        case Kind::FixedStep:
            return phase == Phase::FixedStep && time_.fixedStepCount > wait.count;
        case Kind::EndOfFrame:
            return phase == Phase::EndOfFrame && time_.frameCount >= wait.frame;
        case Kind::Routine:
            return phase == Phase::Frame && alive_.count(wait.count) == 0;
    }
    return false;
}

void RoutineScheduler::RunPass(Phase phase) {
    ++passDepth_;
    size_t count = entries_.size();  // routines started during the pass wait for the next one
    for (size_t i = 0; i < count; ++i) {
        if (entries_[i].finished || entries_[i].running) continue;
        // The owner is tested before the wait, so the condition of a routine whose owner is gone
        // is not called.
        if (entries_[i].hasOwner && !entries_[i].owner.IsAlive()) {
            Finish(entries_[i]);
            continue;
        }
        // A wait condition is game code: it may start routines (moving the entries) or stop this
        // one, whose frame holds the condition, so the routine counts as running meanwhile.
        entries_[i].running = true;
        const bool ready = Ready(entries_[i].handle.promise().wait, phase);
        Entry& entry = entries_[i];
        entry.running = false;
        if (entry.stopRequested) {
            Finish(entry);
            continue;
        }
        if (!ready) continue;
        // The body stores its next wait while it runs, so the old one must be cleared before the
        // resume, not after it.
        ClearWait(entry.handle.promise().wait);
        Resume(i);
    }
    --passDepth_;
    if (passDepth_ == 0 && needsCompact_) Compact();
}

void RoutineScheduler::ClearWait(RoutineWait& wait) {
    if (wait.kind == RoutineWait::Kind::Routine) {
        VEYRAN_ASSERT(routineWaiters_ > 0, "RoutineScheduler: a wait on a routine was cleared twice");
        --routineWaiters_;
    }
    wait = {};
}

// Erasing shifts the indices, so callers make sure passDepth_ is zero.
void RoutineScheduler::Compact() {
    std::erase_if(entries_, [](const Entry& e) { return e.finished; });
    needsCompact_ = false;
}

void RoutineScheduler::ResumeFrame() {
    RunPass(Phase::Frame);
}
void RoutineScheduler::ResumeFixedStep() {
    RunPass(Phase::FixedStep);
}
void RoutineScheduler::ResumeEndOfFrame() {
    RunPass(Phase::EndOfFrame);
}

}  // namespace engine
