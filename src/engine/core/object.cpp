/*
 * Gives each Object a slot in a global table and ends its handles by advancing the slot's
 * generation. The constructor takes a slot; MarkDestroyed, or else the destructor, advances the
 * generation, and the destructor returns the slot for reuse. Table and id counter are unlocked, so
 * objects must not be created or destroyed on two threads at once.
 */
#include "engine/core/object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace engine {
namespace {

// Slots live in fixed chunks so their addresses never move; chunks are never returned.
class ObjectTable {
public:
    ObjectSlot* Acquire(Object* object) {
        if (!free_) Grow();
        ObjectSlot* slot = free_;
        free_ = slot->nextFree;
        slot->nextFree = nullptr;
        slot->object = object;
        return slot;
    }

    // The generation is left as it is; resetting it would let old handles match the slot's next
    // object.
    void Release(ObjectSlot* slot) {
        slot->object = nullptr;
        slot->nextFree = free_;
        free_ = slot;
    }

private:
    static constexpr size_t kChunk = 4096;
    void Grow() {
        chunks_.push_back(std::make_unique<ObjectSlot[]>(kChunk));
        ObjectSlot* chunk = chunks_.back().get();
        for (size_t i = kChunk; i-- > 0;) {
            chunk[i].nextFree = free_;
            free_ = &chunk[i];
        }
    }
    std::vector<std::unique_ptr<ObjectSlot[]>> chunks_;
    ObjectSlot* free_ = nullptr;
};

ObjectTable& Table() {
    // Built during the first Object's construction, so it outlives static Objects.
    static ObjectTable table;
    return table;
}

int g_nextInstanceId = 1;

}  // namespace

Object::Object(std::string name)
    : name_(std::move(name)), instanceId_(g_nextInstanceId++), slot_(Table().Acquire(this)) {}

Object::~Object() {
    // MarkDestroyed may already have advanced it; once per life is enough.
    if (!destroyed_) ++slot_->generation;
    Table().Release(slot_);
}

void Object::MarkDestroyed() {
    if (destroyed_) return;
    destroyed_ = true;
    ++slot_->generation;
}

std::string ShortTypeName(std::string_view name) {
    std::string text(name);
    int status = 0;
    char* demangled = abi::__cxa_demangle(text.c_str(), nullptr, nullptr, &status);
    if (status == 0 && demangled) {
        text = demangled;
        std::free(demangled);
    }
    // Drop template arguments before looking for the last scope separator.
    size_t angle = text.find('<');
    std::string head = angle == std::string::npos ? text : text.substr(0, angle);
    size_t colon = head.rfind("::");
    // head is a prefix of text, so the position fits both: engine::Ref<engine::Object> gives
    // Ref<engine::Object>.
    if (colon != std::string::npos) return text.substr(colon + 2);
    return text;
}

}  // namespace engine
