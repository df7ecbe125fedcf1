#pragma once

#include <cstdint>

#include "engine/core/object.h"
#include "engine/runtime/routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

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

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() { unusedCalls_ |= kUpdateCall; }
    virtual void LateUpdate() { unusedCalls_ |= kLateUpdateCall; }
    virtual void FixedUpdate() { unusedCalls_ |= kFixedUpdateCall; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

public:
    // Physics messages, sent to every component of the object that owns the collider.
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
    uint8_t unusedCalls_ = 0;      // frame calls this type does not override
};

}  // namespace engine
