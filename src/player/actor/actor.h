#pragma once

#include <cstddef>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/type_cast.h"
#include "engine/scene/component.h"
#include "foundation/events/secure_event.h"
#include "player/actor/actor_behaviour.h"
#include "player/actor/gate_reader.h"

// A character: the component that owns an ordered list of behaviours and forwards the engine's
// frame, late-frame, fixed-step and destruction calls to them, in list order.
//
// Start-up happens when the actor wakes: every behaviour gets its references (AssignActorReferences)
// before any behaviour initialises. Build the list before that moment: add the actor and its
// behaviours inside one creation batch (templates and scene builders open one), then author the list.
//
// The list holds engine handles, so a behaviour destroyed without being removed reads as empty and
// is skipped by every pass; the next dictionary rebuild drops it from the list. While any pass walks
// the list (a frame call, start-up, termination), entries keep their places: a removal only empties
// its entry, and the emptied and destroyed entries are dropped once the outermost pass has ended.
//
// The frame calls are listed with the world, which makes them from one flat list for every actor;
// the actor tells it of every change to whom it would call.
class Actor : public engine::Component {
public:
    // Notifications that carry an actor (aggro gained or lost, an interaction).
    class ActorEvent : public Corvo::Common::Utility::SecureEvent<Actor*> {};

    using BehaviourList = std::vector<engine::Ref<ActorBehaviour>>;
    using BehaviourDictionary = std::unordered_map<std::type_index, engine::Ref<ActorBehaviour>>;

    // ---- Authoring: set before the actor wakes ----------------------------------------------------
    void SetActorBehaviours(const std::vector<ActorBehaviour*>& behaviours);  // refused once awake
    void SetDebug(bool debug);  // may also be switched at run time

    // ---- Queries ----------------------------------------------------------------------------------
    template <class T>
    T* GetBehaviour() const;  // exactly T by the dictionary, else the first T in list order, else none
    bool debug() const { return _debug; }
    const BehaviourList& actorBehaviours() const { return _actorBehaviours; }
    const BehaviourDictionary& actorBehaviourDictionary() const { return _actorBehaviourDictionary; }
    bool initialized() const { return initialized_; }   // InitializeActor has run to its end
    const GateReader& gates() const { return _gates; }  // what keeps his behaviours from starting, live

    // ---- Changing the set of behaviours -----------------------------------------------------------
    void AddBehaviour(ActorBehaviour* actorBehaviour);  // append if absent, rebuild, initialise
    void AddBehaviours(const std::vector<ActorBehaviour*>& behavioursToAdd);  // rebuilds once, at the end
    void RemoveBehaviour(ActorBehaviour* actorBehaviour);  // remove if present, rebuild, terminate
    void RemoveBehaviours(const std::vector<ActorBehaviour*>& behavioursToRemove);  // rebuilds at the end
    void RefreshDictionary();      // index the list by concrete type
    void AssignActorReferences();  // rebuild, then every behaviour re-caches its siblings
    void InitializeActor();        // rebuild, then initialise every behaviour not yet initialised

private:
    // Engine hooks.
    void Awake() override;
    void Update() override { UpdateActor(); }
    void LateUpdate() override { LateUpdateActor(); }
    void FixedUpdate() override { FixedUpdateActor(); }
    void OnDestroy() override { TerminateActor(); }
    bool ListFrameCalls(engine::FrameCallList& list) override;
    void ResumeFrameCalls(engine::FramePass pass, uint32_t from) override;

    // Forwarding. Each pass walks the list by index and re-reads its length before each step, so a
    // behaviour appended during a pass is called in that pass. The world's walk over the calls
    // listed with it counts as a pass of the actor too.
    class Pass;  // holds the list's entries in place while it lives; the last one out compacts
    void UpdateActor();
    void LateUpdateActor();
    void FixedUpdateActor();
    void TerminateActor();
    void SaveActorState();  // nothing requests a save or load pass yet
    void LoadActorState();

    // The rebuild behind RefreshDictionary; false when it stopped on a second behaviour of one type,
    // in which case the operation that asked for it stops too.
    bool RebuildDictionary();
    bool AssignReferencesPass();
    bool InitializePass();
    template <class Step>
    void Forward(Step step, size_t from = 0);
    bool InPass() const;
    bool WorldWalksCalls() const;  // the world is making calls this actor listed
    void CallsChanged();           // tells the world its list of this actor's calls is out of date
    void DeferCompact();
    void Append(ActorBehaviour* behaviour);
    void Erase(const ActorBehaviour* behaviour);  // empties the entry instead while a pass runs
    void Compact();                               // drops empty entries; never under a pass
    bool Contains(const ActorBehaviour* behaviour) const;
    bool Appendable(ActorBehaviour* behaviour, const char* operation) const;

    bool _debug = false;             // authored: run each behaviour's debug step after its update
    BehaviourList _actorBehaviours;  // authored: call order; one behaviour per concrete type
    // Concrete type -> behaviour; written only by RebuildDictionary.
    BehaviourDictionary _actorBehaviourDictionary;
    GateReader _gates;           // re-cached with the dictionary, so it follows every change of the set
    int passDepth_ = 0;          // passes walking the list now (they nest through behaviours' calls)
    bool needsCompact_ = false;  // an entry was emptied or a rebuild was deferred under a pass
    bool listedDebug_ = false;   // _debug when the calls were listed: the mode of a listed update pass
    bool initialized_ = false;
    bool woken_ = false;  // the engine has woken the actor, so the authored list is final
};

template <class T>
T* Actor::GetBehaviour() const {
    if constexpr (std::is_base_of_v<ActorBehaviour, T>) {
        auto found = _actorBehaviourDictionary.find(std::type_index(typeid(T)));
        if (found != _actorBehaviourDictionary.end())
            if (ActorBehaviour* exact = found->second.Get()) return static_cast<T*>(exact);
    }
    // Asking for a base type (or an interface) finds the first behaviour that is one.
    for (const auto& entry : _actorBehaviours)
        if (ActorBehaviour* behaviour = entry.Get())
            if (T* typed = engine::FastCast<T>(behaviour)) return typed;
    return nullptr;
}

template <class T>
T* ActorBehaviour::GetBehaviour() const {
    Actor* owner = actor();
    return owner ? owner->GetBehaviour<T>() : nullptr;
}
