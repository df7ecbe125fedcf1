/*
 * Creates and finds objects through the current runtime's world, which must exist, and reports
 * activity changes and new components to the world that holds the object.
 */
#include "engine/scene/game_object.h"

#include <typeinfo>

#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/world.h"

namespace engine {

GameObject::GameObject(World& world, std::string name)
    : Object(std::move(name)), world_(&world), transform_(this) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name) {
    return Runtime::Current().world().CreateGameObject(std::move(name));
}

GameObject* GameObject::Find(std::string_view name) {
    return Runtime::Current().world().Find(name);
}

void GameObject::SetActive(bool active) {
    // Setting the same value again is ignored, so the world hears of real changes only.
    if (active == activeSelf_ || IsDestroyed()) return;
    activeSelf_ = active;
    world_->OnActiveChanged(*this);
}

Component* GameObject::Attach(std::unique_ptr<Component> component, bool hearsTriggers) {
    if (IsDestroyed()) {
        // Its memory lives to the end of the frame only; a component added now would outlive it.
        Log::Error("AddComponent<{}> failed: the object \"{}\" is destroyed.",
                   ShortTypeName(typeid(*component).name()), name());
        return nullptr;
    }
    // Stays valid after the move below, since the list owns the component through a pointer and
    // its growth does not move the component itself.
    Component* raw = component.get();
    raw->gameObject_ = this;
    raw->hearsTriggers_ = hearsTriggers;
    if (hearsTriggers) ++triggerHearers_;
    raw->SetName(name());
    components_.push_back(std::move(component));
    // Comes last, so the world finds the component linked to its object, counted, named and
    // listed.
    world_->OnComponentAdded(*raw);
    return raw;
}

}  // namespace engine
