/*
 * Counts an actor's behaviour calls and turns them into log lines. Every line is formatted by
 * Report and passes through Write, which prefixes the owner's name and the label.
 */
#include "content/sandbox/trace_behaviour.h"

#include "engine/core/log.h"
#include "engine/core/timer.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "player/actor/actor.h"

namespace veyran::content {

void TraceBehaviour::Write(std::string_view what) const {
    std::string owner = actor() ? actor()->gameObject().name() : std::string("(no actor)");
    engine::Log::Message("{}/{}: {}", owner, label_, what);
}

void TraceBehaviour::InitializeBehaviour(Actor* newActor) {
    // The base call comes first, because the report below asks actor() for its owner.
    ActorBehaviour::InitializeBehaviour(newActor);
    Report("initialised");
}

void TraceBehaviour::UpdateBehaviour() {
    if (updates_++ == 0) Report("first frame");
    sinceReport_ += engine::Time::deltaTime();
    if (engine::TimeReached(sinceReport_, reportEvery_)) {
        // Subtracting keeps the overshoot: with a period of 1 s, a report at 1.02 s carries 0.02 s
        // into the next period, so the reports do not drift.
        sinceReport_ -= reportEvery_;
        Report("{} frames, {} late calls, {} fixed steps", updates_, lateUpdates_, fixedUpdates_);
    }
}

void TraceBehaviour::LateUpdateBehaviour() {
    ++lateUpdates_;
}

void TraceBehaviour::FixedUpdateBehaviour() {
    if (fixedUpdates_++ == 0) Report("first fixed step");
}

void TraceBehaviour::TerminateBehaviour() {
    Report("terminated after {} frames", updates_);
}

}  // namespace veyran::content
