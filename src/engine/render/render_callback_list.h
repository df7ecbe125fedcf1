#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/object.h"

namespace engine {

// The callbacks of one render moment (a camera's pre-render, its image pass, every camera's
// post-render). Each is tied to an owner: once the owner is destroyed it is skipped and forgotten,
// so a component that forgets to remove its callback is never called after its end.
//
// A callback added during a pass is first called in the next pass; one removed during a pass is
// not called again, not even later in that pass. A pass allocates nothing.
template <class... Args>
class RenderCallbackList {
public:
    using Function = std::function<void(Args...)>;

    // Returns the id for Remove (never 0). A null owner keeps the callback until it is removed.
    int Add(const Object* owner, Function function) {
        auto entry = std::make_unique<Entry>();
        entry->id = nextId_++;
        entry->owner = ObjectHandle(owner);
        entry->watchesOwner = owner != nullptr;
        entry->function = std::move(function);
        entries_.push_back(std::move(entry));
        return entries_.back()->id;
    }
    void Remove(int id) {
        for (auto& entry : entries_)
            if (entry->id == id) entry->removed = true;
        Compact();
    }
    void Clear() {
        for (auto& entry : entries_) entry->removed = true;
        Compact();
    }

    void Invoke(Args... args) {
        ++passes_;
        const size_t count = entries_.size();  // later additions wait for the next pass
        for (size_t i = 0; i < count; ++i) {
            Entry& entry = *entries_[i];  // entries are boxed: an Add during the call moves no entry
            if (entry.removed) continue;
            if (entry.watchesOwner && !entry.owner.IsAlive()) {
                entry.removed = true;
                continue;
            }
            entry.function(args...);
        }
        --passes_;
        Compact();
    }

    // Callbacks that will still be called (owners alive, not removed).
    size_t size() const {
        return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const auto& e) {
            return !e->removed && (!e->watchesOwner || e->owner.IsAlive());
        }));
    }
    bool empty() const { return size() == 0; }

private:
    struct Entry {
        int id = 0;
        ObjectHandle owner;
        bool watchesOwner = false;
        bool removed = false;
        Function function;
    };

    void Compact() {
        if (passes_ > 0) return;  // a pass is walking the list by index
        std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->removed; });
    }

    std::vector<std::unique_ptr<Entry>> entries_;  // in the order added
    int nextId_ = 1;
    int passes_ = 0;  // passes running now (a callback may render into another list's pass)
};

}  // namespace engine
