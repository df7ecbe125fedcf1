#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace engine {

class Object;

// One entry of the global object table. A slot's generation moves on when its object is destroyed,
// so every handle taken before that reads as empty from then on, even after the slot is reused.
struct ObjectSlot {
    Object* object = nullptr;
    uint32_t generation = 1;
    ObjectSlot* nextFree = nullptr;
};

// Untyped, generation-checked reference to an engine object. Cheap to copy, never dangles.
class ObjectHandle {
public:
    ObjectHandle() = default;
    explicit ObjectHandle(const Object* object);

    Object* Get() const { return slot_ && slot_->generation == generation_ ? slot_->object : nullptr; }
    bool IsAlive() const { return Get() != nullptr; }
    bool IsEmpty() const { return slot_ == nullptr; }  // never pointed at anything
    explicit operator bool() const { return IsAlive(); }

    // Identity of the handle itself (slot and generation): stays distinct after destruction.
    bool SameIdentity(const ObjectHandle& other) const {
        return slot_ == other.slot_ && generation_ == other.generation_;
    }
    const void* identityKey() const { return slot_; }
    uint32_t identityGeneration() const { return generation_; }

private:
    ObjectSlot* slot_ = nullptr;
    uint32_t generation_ = 0;
};

// Base of everything the engine owns and can destroy: scene objects, components, data assets.
class Object {
public:
    explicit Object(std::string name = {});
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int instanceId() const { return instanceId_; }

    // True once the object's destruction hooks have returned; handles to it are empty from then on.
    bool IsDestroyed() const { return destroyed_; }
    ObjectHandle handle() const { return ObjectHandle(this); }

protected:
    // Ends the object's life as seen by handles. Memory is released by the owner later.
    void MarkDestroyed();
    friend class World;
    friend class AssetRegistry;

private:
    friend class ObjectHandle;
    std::string name_;
    int instanceId_;
    ObjectSlot* slot_;
    bool destroyed_ = false;
};

inline ObjectHandle::ObjectHandle(const Object* object) {
    if (object && !object->destroyed_) {
        slot_ = object->slot_;
        generation_ = slot_->generation;
    }
}

// Typed handle. Reads as empty (nullptr) once its object is destroyed; compares by object.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : handle_(object) {}
    Ref(T& object) : handle_(&object) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const {
        Object* object = handle_.Get();
        return object ? static_cast<T*>(object) : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return handle_.IsAlive(); }
    const ObjectHandle& handle() const { return handle_; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    ObjectHandle handle_;
};

// Orders handles by identity (slot, then generation), for sets and maps keyed by handle: an entry
// stays distinct, and removable through the handle it was added with, after its object has been
// destroyed, and a new object in reused memory never matches it.
template <class T>
struct RefIdentityOrder {
    bool operator()(const Ref<T>& a, const Ref<T>& b) const {
        const ObjectHandle& x = a.handle();
        const ObjectHandle& y = b.handle();
        if (x.identityKey() != y.identityKey())
            return std::less<const void*>()(x.identityKey(), y.identityKey());
        return x.identityGeneration() < y.identityGeneration();
    }
};

// Checked downcast of a handle: empty when the object is gone or is not a T.
template <class T, class U>
Ref<T> RefCast(const Ref<U>& ref) {
    return Ref<T>(dynamic_cast<T*>(ref.Get()));
}

// Short type name of a class (no namespace), as used in messages.
std::string ShortTypeName(std::string_view qualifiedOrMangled);

}  // namespace engine
