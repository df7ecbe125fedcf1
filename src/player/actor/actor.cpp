#include "player/actor/actor.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace {

std::string TypeName(const ActorBehaviour& behaviour) {
    return engine::ShortTypeName(typeid(behaviour).name());
}

}  // namespace

class Actor::Pass {
public:
    explicit Pass(Actor& actor) : actor_(actor) { ++actor_.passDepth_; }
    ~Pass() {
        if (--actor_.passDepth_ == 0 && actor_.needsCompact_ && !actor_.WorldWalksCalls()) actor_.Compact();
    }
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;

private:
    Actor& actor_;
};

// ---- authoring -----------------------------------------------------------------------------------

void Actor::SetActorBehaviours(const std::vector<ActorBehaviour*>& behaviours) {
    if (woken_) {
        engine::Log::Error(
            "Actor \"{}\": the behaviour list can only be authored before the actor wakes; the new list was "
            "ignored. Use AddBehaviour or AddBehaviours on a running actor.",
            gameObject().name());
        return;
    }
    _actorBehaviours.clear();
    _actorBehaviours.reserve(behaviours.size());
    CallsChanged();
    for (size_t i = 0; i < behaviours.size(); ++i) {
        if (behaviours[i] == nullptr || behaviours[i]->IsDestroyed()) {
            engine::Log::Error(
                "Actor \"{}\": entry {} of the authored behaviour list is empty and was left out. Mend the "
                "list.",
                gameObject().name(), i);
            continue;
        }
        Append(behaviours[i]);
    }
}

void Actor::SetDebug(bool debug) {
    if (debug == _debug) return;
    _debug = debug;
    CallsChanged();
}

// ---- changing the set ----------------------------------------------------------------------------

void Actor::AddBehaviour(ActorBehaviour* actorBehaviour) {
    if (!Appendable(actorBehaviour, "AddBehaviour")) return;
    if (!Contains(actorBehaviour)) Append(actorBehaviour);
    if (!RebuildDictionary()) return;
    if (!actorBehaviour->initialized()) actorBehaviour->InitializeBehaviour(this);
}

void Actor::AddBehaviours(const std::vector<ActorBehaviour*>& behavioursToAdd) {
    // Each one initialises before the next is appended, while the dictionary still describes the
    // old set: newcomers find each other through GetBehaviour's list scan.
    for (ActorBehaviour* behaviour : behavioursToAdd) {
        if (!Appendable(behaviour, "AddBehaviours")) continue;
        if (!Contains(behaviour)) Append(behaviour);
        if (!behaviour->initialized()) behaviour->InitializeBehaviour(this);
    }
    RebuildDictionary();
}

void Actor::RemoveBehaviour(ActorBehaviour* actorBehaviour) {
    if (actorBehaviour == nullptr) return;
    Erase(actorBehaviour);
    if (!RebuildDictionary()) return;
    // Terminated even when it was not in the list: a caller that removes something always gets its
    // clean-up run.
    if (!actorBehaviour->IsDestroyed()) actorBehaviour->TerminateBehaviour();
}

void Actor::RemoveBehaviours(const std::vector<ActorBehaviour*>& behavioursToRemove) {
    for (ActorBehaviour* behaviour : behavioursToRemove) {
        if (behaviour == nullptr) continue;
        Erase(behaviour);
        if (!behaviour->IsDestroyed()) behaviour->TerminateBehaviour();
    }
    RebuildDictionary();
}

void Actor::RefreshDictionary() {
    RebuildDictionary();
}

void Actor::AssignActorReferences() {
    AssignReferencesPass();
}

void Actor::InitializeActor() {
    InitializePass();
}

// ---- engine hooks --------------------------------------------------------------------------------

void Actor::Awake() {
    woken_ = true;
    // All references first, so that no behaviour initialises before its siblings have theirs. A
    // list that fails to index leaves the actor uninitialised, and one error in the log.
    if (!AssignReferencesPass()) return;
    InitializePass();
}

// ---- forwarding ----------------------------------------------------------------------------------

// A behaviour is called per frame once it is initialised: one left uninitialised by a stopped
// rebuild has no actor yet, and one destroyed without being removed reads as empty.
template <class Step>
void Actor::Forward(Step step, size_t from) {
    Pass pass(*this);
    for (size_t i = from; i < _actorBehaviours.size(); ++i) {
        ActorBehaviour* behaviour = _actorBehaviours[i].Get();
        if (behaviour && behaviour->initialized()) step(*behaviour);
    }
}

// The same calls Forward would make now, for the world to make in its flat walk.
bool Actor::ListFrameCalls(engine::FrameCallList& list) {
    using Function = engine::FrameCallList::Function;
    listedDebug_ = _debug;
    const engine::FrameCallList::Calls calls{_debug ? static_cast<Function>(&ActorBehaviour::UpdateAndDebug)
                                                    : static_cast<Function>(&ActorBehaviour::UpdateBehaviour),
                                             static_cast<Function>(&ActorBehaviour::LateUpdateBehaviour),
                                             static_cast<Function>(&ActorBehaviour::FixedUpdateBehaviour)};
    for (size_t i = 0; i < _actorBehaviours.size(); ++i) {
        ActorBehaviour* behaviour = _actorBehaviours[i].Get();
        if (behaviour && behaviour->initialized()) list.Add(*behaviour, calls, static_cast<uint32_t>(i));
    }
    return true;
}

// A pass goes on in the mode it began in, as UpdateActor's does: had the debug switch changed
// before the pass began, the calls would have been listed again.
void Actor::ResumeFrameCalls(engine::FramePass pass, uint32_t from) {
    switch (pass) {
        case engine::FramePass::Update:
            if (listedDebug_)
                Forward([](ActorBehaviour& behaviour) { behaviour.UpdateAndDebug(); }, from);
            else
                Forward([](ActorBehaviour& behaviour) { behaviour.UpdateBehaviour(); }, from);
            break;
        case engine::FramePass::LateUpdate:
            Forward([](ActorBehaviour& behaviour) { behaviour.LateUpdateBehaviour(); }, from);
            break;
        case engine::FramePass::FixedUpdate:
            Forward([](ActorBehaviour& behaviour) { behaviour.FixedUpdateBehaviour(); }, from);
            break;
    }
}

void Actor::UpdateActor() {
    if (_debug)
        Forward([](ActorBehaviour& behaviour) { behaviour.UpdateAndDebug(); });
    else
        Forward([](ActorBehaviour& behaviour) { behaviour.UpdateBehaviour(); });
}

void Actor::LateUpdateActor() {
    Forward([](ActorBehaviour& behaviour) { behaviour.LateUpdateBehaviour(); });
}

void Actor::FixedUpdateActor() {
    Forward([](ActorBehaviour& behaviour) { behaviour.FixedUpdateBehaviour(); });
}

void Actor::TerminateActor() {
    // Every behaviour, initialised or not: termination is where each one releases what it holds.
    Pass pass(*this);
    for (size_t i = 0; i < _actorBehaviours.size(); ++i)
        if (ActorBehaviour* behaviour = _actorBehaviours[i].Get()) behaviour->TerminateBehaviour();
}

void Actor::SaveActorState() {
    Forward([](ActorBehaviour& behaviour) { behaviour.SaveBehaviourState(); });
}

void Actor::LoadActorState() {
    Forward([](ActorBehaviour& behaviour) { behaviour.LoadBehaviourState(); });
}

// ---- passes --------------------------------------------------------------------------------------

bool Actor::RebuildDictionary() {
    // Under a pass the dead entries stay where they are, skipped, until the pass is over: dropping
    // one would shift the behaviours the pass has yet to reach onto indices it has already passed.
    if (InPass())
        DeferCompact();
    else
        Compact();
    _actorBehaviourDictionary.clear();
    for (const auto& entry : _actorBehaviours) {
        if (!entry) continue;
        ActorBehaviour& behaviour = *entry;
        if (!_actorBehaviourDictionary.emplace(std::type_index(typeid(behaviour)), entry).second) {
            engine::Log::Error(
                "Actor \"{}\" holds a second behaviour of type {} (on \"{}\"); its behaviour dictionary "
                "stopped there. Mend the actor's authored behaviour list so that it holds one behaviour of "
                "each type.",
                gameObject().name(), TypeName(behaviour), behaviour.gameObject().name());
            _gates.Assign(this);
            return false;
        }
    }
    _gates.Assign(this);
    return true;
}

bool Actor::AssignReferencesPass() {
    if (!RebuildDictionary()) return false;
    Pass pass(*this);
    for (size_t i = 0; i < _actorBehaviours.size(); ++i)
        if (ActorBehaviour* behaviour = _actorBehaviours[i].Get()) behaviour->AssignActorReferences(this);
    return true;
}

bool Actor::InitializePass() {
    if (!RebuildDictionary()) return false;
    Pass pass(*this);
    for (size_t i = 0; i < _actorBehaviours.size(); ++i) {
        ActorBehaviour* behaviour = _actorBehaviours[i].Get();
        if (behaviour && !behaviour->initialized()) behaviour->InitializeBehaviour(this);
    }
    initialized_ = true;
    return true;
}

// ---- list helpers --------------------------------------------------------------------------------

bool Actor::InPass() const {
    return passDepth_ > 0 || WorldWalksCalls();
}

bool Actor::WorldWalksCalls() const {
    return gameObject().world().IsMakingListedCallsOf(*this);
}

void Actor::CallsChanged() {
    gameObject().world().OnFrameCallsChanged();
}

void Actor::DeferCompact() {
    needsCompact_ = true;
    // Under the world's walk only a pass of the actor's own compacts: the world hands the rest of
    // the actor's calls to one when told of a change.
    if (WorldWalksCalls()) CallsChanged();
}

void Actor::Append(ActorBehaviour* behaviour) {
    _actorBehaviours.emplace_back(behaviour);
    CallsChanged();
}

// By handle, not by the raw pointer: a behaviour destroyed without being removed may have left its
// address to a newcomer.
void Actor::Erase(const ActorBehaviour* behaviour) {
    for (size_t i = 0; i < _actorBehaviours.size(); ++i) {
        if (_actorBehaviours[i].Get() != behaviour) continue;
        if (InPass()) {
            _actorBehaviours[i] = nullptr;
            DeferCompact();
        } else {
            _actorBehaviours.erase(_actorBehaviours.begin() + static_cast<std::ptrdiff_t>(i));
        }
        CallsChanged();
        return;
    }
}

void Actor::Compact() {
    needsCompact_ = false;
    const size_t before = _actorBehaviours.size();
    std::erase_if(_actorBehaviours, [](const engine::Ref<ActorBehaviour>& entry) { return !entry; });
    // The listed calls carry positions in this list.
    if (_actorBehaviours.size() != before) CallsChanged();
}

bool Actor::Contains(const ActorBehaviour* behaviour) const {
    return std::any_of(
        _actorBehaviours.begin(), _actorBehaviours.end(),
        [behaviour](const engine::Ref<ActorBehaviour>& entry) { return entry.Get() == behaviour; });
}

bool Actor::Appendable(ActorBehaviour* behaviour, const char* operation) const {
    if (behaviour != nullptr && !behaviour->IsDestroyed()) return true;
    engine::Log::Error("Actor \"{}\": {} was given no behaviour, or a destroyed one; nothing was added.",
                       gameObject().name(), operation);
    return false;
}
