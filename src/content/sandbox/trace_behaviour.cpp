#include "content/sandbox/trace_behaviour.h"

#include "engine/core/log.h"
#include "engine/core/timer.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "player/actor/actor.h"

namespace veyran::content {

void TraceBehaviour::Report(const std::string& what) const {
    std::string owner = actor() ? actor()->gameObject().name() : std::string("(no actor)");
    engine::Log::Message(owner + "/" + label_ + ": " + what);
}

void TraceBehaviour::InitializeBehaviour(Actor* newActor) {
    ActorBehaviour::InitializeBehaviour(newActor);
    Report("initialised");
}

void TraceBehaviour::UpdateBehaviour() {
    if (updates_++ == 0) Report("first frame");
    sinceReport_ += engine::Time::deltaTime();
    if (engine::TimeReached(sinceReport_, reportEvery_)) {
        sinceReport_ -= reportEvery_;
        Report(std::to_string(updates_) + " frames, " + std::to_string(lateUpdates_) + " late calls, " +
               std::to_string(fixedUpdates_) + " fixed steps");
    }
}

void TraceBehaviour::LateUpdateBehaviour() {
    ++lateUpdates_;
}

void TraceBehaviour::FixedUpdateBehaviour() {
    if (fixedUpdates_++ == 0) Report("first fixed step");
}

void TraceBehaviour::TerminateBehaviour() {
    Report("terminated after " + std::to_string(updates_) + " frames");
}

}  // namespace veyran::content
