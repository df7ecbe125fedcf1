#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace engine {

// dynamic_cast<T*>(object) for the lookups that run every frame (a component or behaviour of a
// type, found by walking an object's list). A miss through dynamic_cast walks the whole class
// chain and compares type names as strings; here the answer for each most-derived type is worked
// out once and kept, so a repeat costs a load, a hash and a compare.
//
// The kept answer is the offset from the object to its T part (fixed for a most-derived type) or
// "not a T". Type identities are the addresses of their type_info objects, which are unique within
// one program; a type not kept (the table is full) still gets dynamic_cast's answer. Main thread only.
template <class T, class From>
T* FastCast(From* object) {
    static_assert(std::is_polymorphic_v<From>, "FastCast needs a polymorphic source type");
    if (!object) return nullptr;
    if constexpr (std::is_base_of_v<T, From>) {
        return static_cast<T*>(object);
    } else {
        struct Entry {
            const std::type_info* type;
            std::ptrdiff_t offset;  // kNotA: the type is no T
        };
        static constexpr std::ptrdiff_t kNotA = PTRDIFF_MIN;
        using Byte = std::conditional_t<std::is_const_v<From>, const char, char>;
        static constexpr size_t kSlots = 64;  // power of two; most T meet a handful of types
        static Entry table[kSlots] = {};

        const std::type_info* type = &typeid(*object);
        size_t slot = (reinterpret_cast<uintptr_t>(type) >> 4) & (kSlots - 1);
        for (size_t probe = 0; probe < kSlots; ++probe, slot = (slot + 1) & (kSlots - 1)) {
            Entry& entry = table[slot];
            if (entry.type == type) {
                if (entry.offset == kNotA) return nullptr;
                return reinterpret_cast<T*>(reinterpret_cast<Byte*>(object) + entry.offset);
            }
            if (!entry.type) {
                T* cast = dynamic_cast<T*>(object);
                entry.type = type;
                entry.offset =
                    cast ? reinterpret_cast<const char*>(cast) - reinterpret_cast<const char*>(object)
                         : kNotA;
                return cast;
            }
        }
        return dynamic_cast<T*>(object);
    }
}

}  // namespace engine
