#pragma once

#include <cstdint>
#include <type_traits>

#include "engine/core/object.h"
#include "engine/runtime/routine.h"

namespace engine {

class FrameCallList;
class GameObject;
class Transform;
class Collider;
struct Collision;

// The world's frame passes.
enum class FramePass : uint8_t { Update, LateUpdate, FixedUpdate };

// Base of everything attached to a scene object. The engine calls the hooks below; a subclass
// overrides the ones it needs (they are private so that nobody calls the empty base versions).
//
// Order of a component's life: Awake (once, when its object is first active), OnEnable (each
// time it becomes enabled and active), Start (once, before its first per-frame or fixed call),
// then per frame Update, after all updates LateUpdate, per fixed step FixedUpdate, OnDisable
// when it stops being enabled and active, OnDestroy once when destroyed (only if it woke).
class Component : public Object {
public:
    Component();
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    // Whether Awake, or Start, has been called (set as the call begins). A setter whose value the
    // component takes as it wakes or starts reads these to apply a later value, or to refuse it.
    bool hasAwoken() const { return awoken_; }
    bool hasStarted() const { return started_; }

    // Routines owned by this component: they end when it is destroyed or its object deactivated.
    // Starting on an inactive or destroyed component logs an error and returns an empty handle.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& routine);
    void StopAllRoutines();

    template <class T>
    T* GetComponent() const;

private:
    friend class World;
    friend class GameObject;
    friend class FrameCallList;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base versions mark the call unused: the type is not called for it again.
    virtual void Update();
    virtual void LateUpdate();
    virtual void FixedUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Forwarding. A component that makes the frame calls on objects of its own (a character on its
    // behaviours) lists them instead (true), so the world walks one flat list per pass (see
    // FrameCallList); it then gets its own frame calls only when the world goes one by one. While
    // the world makes its listed calls (World::IsMakingListedCallsOf) the positions it gave must stay
    // in place, and it tells the world of every change to what it would call
    // (World::OnFrameCallsChanged).
    virtual bool ListFrameCalls(FrameCallList&) { return false; }
    // Makes the rest of a pass the world left mid-way, from the listed position `from` on, exactly as
    // its own call would have made them.
    virtual void ResumeFrameCalls(FramePass, uint32_t /*from*/) {}

public:
    // Physics messages, sent to every component of the object that owns the collider. Overrides stay
    // public: AddComponent reads from them whether a type hears trigger messages (HearsTriggers).
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}

private:
    static constexpr uint8_t kUpdateCall = 1, kLateUpdateCall = 2, kFixedUpdateCall = 4;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enableNotified_ = false;  // OnEnable ran and OnDisable has not yet
    bool awakePending_ = false;    // waiting in a creation batch
    bool frameCallee_ = false;     // has been in the world's frame call list: its end changes it
    bool hearsTriggers_ = false;   // its type overrides a trigger message (counted by its object)
    uint8_t unusedCalls_ = 0;      // frame calls this type does not override

    void MarkUnused(uint8_t call);
    void NoFrameCall() {}  // what a frame call list calls for a pass its callee is out of
};

// Whether type T overrides any trigger message. The physics step works out a trigger's contacts only
// while an object that would hear them holds such a component (GameObject::hearsTriggers): the game
// finds its volumes with queries, and a trigger's contacts are the dearest part of the step.
template <class T>
constexpr bool HearsTriggers() {
    using Message = void (Component::*)(Collider&);
    return !std::is_same_v<decltype(&T::OnTriggerEnter), Message> ||
           !std::is_same_v<decltype(&T::OnTriggerStay), Message> ||
           !std::is_same_v<decltype(&T::OnTriggerExit), Message>;
}

}  // namespace engine
