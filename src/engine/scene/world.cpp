#include "engine/scene/world.h"

#include <algorithm>
#include <string>
#include <typeinfo>

#include "engine/core/log.h"
#include "engine/core/timer.h"
#include "engine/runtime/routine_scheduler.h"
#include "engine/runtime/time.h"
#include "engine/scene/prefab.h"
#include "engine/scenes/scene_manager.h"

namespace engine {

World::World(SceneManager& scenes, RoutineScheduler& routines, const TimeState& time)
    : scenes_(scenes), routines_(routines), time_(time) {
    objects_.reserve(1024);
    passList_.reserve(1024);
    frameCalls_.Grow();
    pendingStart_.reserve(256);
    startBatch_.reserve(256);
}

World::~World() {
    DestroyAll();
    released_.clear();
}

// ---- creation ----------------------------------------------------------------------------------

GameObject* World::CreateGameObject(std::string name, Scene* scene) {
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = object.get();
    raw->scene_ = scene ? scene : scenes_.targetScene();
    raw->worldIndex_ = objects_.size();
    objects_.push_back(std::move(object));
    return raw;
}

GameObject* World::Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                               Transform* parent) {
    CreationBatch batch(*this);
    GameObject* root = CreateGameObject(prefab.name(), parent ? parent->gameObject().scene() : nullptr);
    // The template builds in its own frame (root unparented at the origin), so children it parents
    // with the world pose kept still sit where it meant once the root is placed.
    prefab.Build(*root);
    if (parent) root->transform().SetParent(parent, false);
    root->transform().SetPositionAndRotation(position, rotation);
    return root;
}

void World::OnComponentAdded(Component& component) {
    if (batchDepth_ > 0) {
        component.awakePending_ = true;
        pendingAwake_.push_back(&component);
        return;
    }
    Activate(component);
}

void World::EndBatch() {
    if (--batchDepth_ > 0) return;
    // Components added while waking (outside any batch now) wake on their own; the list may grow.
    std::vector<Component*> pending;
    pending.swap(pendingAwake_);
    for (Component* component : pending) {
        component->awakePending_ = false;
        if (!component->IsDestroyed()) Activate(*component);
    }
}

// Brings a component up to date with its object's active state: wakes it on the first active
// moment, then enables it when it is enabled and active.
void World::Activate(Component& c) {
    GameObject& object = *c.gameObject_;
    // An object being destroyed has had its OnDisable calls: nothing on it wakes or enables again.
    if (c.IsDestroyed() || c.awakePending_ || object.destroying_ || !object.activeInHierarchy_) return;
    if (!c.awoken_) {
        if (wakeDepth_ >= kMaxWakeDepth) {
            DeferWake(c);
            return;
        }
        c.awoken_ = true;
        ++wakeDepth_;
        c.Awake();
        --wakeDepth_;
        if (c.IsDestroyed() || !object.activeInHierarchy_) return;
    }
    if (c.enabled_ && !c.enableNotified_) {
        c.enableNotified_ = true;
        NoteEnabledChanged(c);
        c.OnEnable();
        if (!c.started_) QueueStart(c);
    }
}

void World::Deactivate(Component& c) {
    if (!c.enableNotified_) return;
    c.enableNotified_ = false;
    NoteEnabledChanged(c);
    c.OnDisable();
}

// Only started components are in the pass list, and only callees that have been listed can be in
// the frame call list (one no longer listed costs a needless rebuild, no more).
void World::NoteEnabledChanged(const Component& c) {
    if (c.started_ || c.frameCallee_) OnFrameCallsChanged();
}

void World::NoteDestroyed(const Component& c) {
    if (c.frameCallee_) OnFrameCallsChanged();
}

void World::QueueStart(Component& c) {
    if (c.startQueued_ || c.started_) return;
    c.startQueued_ = true;
    pendingStart_.push_back(&c);
}

void World::DeferWake(Component& c) {
    c.awakePending_ = true;
    deferredAwake_.push_back(&c);
    deferredFrame_ = time_.frameCount;
    if (wakeCapReported_ == time_.frameCount) return;
    wakeCapReported_ = time_.frameCount;
    Log::Error(
        "{}: creation hooks are nested {} deep (an Awake creating objects whose Awake creates more); \"{}\" "
        "on "
        "\"{}\" and whatever else is created that deep wake at the start of the next frame, not inside their "
        "creation call. Break the chain: a creation hook should not create its own kind.",
        Label(), kMaxWakeDepth, ShortTypeName(typeid(c).name()), c.gameObject_->name());
}

// Deferred in an earlier frame only: what waking them defers again waits for the frame after.
void World::WakeDeferred() {
    if (deferredAwake_.empty() || deferredFrame_ == time_.frameCount) return;
    wakeBatch_.swap(deferredAwake_);
    for (Component* c : wakeBatch_) {
        c->awakePending_ = false;
        if (!c->IsDestroyed()) Activate(*c);
    }
    wakeBatch_.clear();
}

std::string World::Label() const {
    const Scene* active = scenes_.activeScene();
    return active ? "World (active scene \"" + active->name() + "\")" : std::string("World");
}

void World::OnEnabledChanged(Component& c) {
    if (c.enabled_)
        Activate(c);
    else
        Deactivate(c);
}

void World::OnActiveChanged(GameObject& object) {
    Transform* parent = object.transform().parent();
    RefreshActive(object, parent ? parent->gameObject().activeInHierarchy_ : true);
}

void World::OnParentChanged(GameObject& object) {
    Transform* parent = object.transform().parent();
    if (parent && parent->gameObject().scene_ != object.scene_) {
        std::vector<GameObject*> subtree;
        CollectSubtree(object, subtree);
        for (GameObject* o : subtree) o->scene_ = parent->gameObject().scene_;
    }
    OnActiveChanged(object);
}

void World::RefreshActive(GameObject& object, bool parentActive) {
    bool active = parentActive && object.activeSelf_;
    if (active != object.activeInHierarchy_) {
        object.activeInHierarchy_ = active;
        // Index loops: hooks may add components.
        for (size_t i = 0; i < object.components_.size(); ++i) {
            Component& c = *object.components_[i];
            if (active) {
                Activate(c);
            } else {
                Deactivate(c);
                routines_.StopOwnedBy(&c);
            }
        }
    }
    const auto children = object.transform().children();  // a hook may reparent
    for (Transform* child : children) RefreshActive(child->gameObject(), active);
}

// ---- destruction -------------------------------------------------------------------------------

void World::Destroy(Object* object, float seconds) {
    if (!object || object->IsDestroyed()) return;
    if (seconds > 0)
        delayed_.push_back({object->handle(), time_.time + seconds});
    else
        destroyQueue_.push_back(object->handle());
}

void World::DestroyImmediate(Object* object) {
    if (!object || object->IsDestroyed()) return;
    if (auto* gameObject = dynamic_cast<GameObject*>(object))
        DestroyObjectNow(*gameObject);
    else if (auto* component = dynamic_cast<Component*>(object))
        DestroyComponentNow(*component);
    else
        Log::Error(
            "Destroy was given an object that is neither a scene object nor a component: \"{}\". Data assets "
            "are released through the asset registry.",
            object->name());
}

void World::CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (Transform* child : root.transform().children()) CollectSubtree(child->gameObject(), out);
}

void World::DestroyObjectNow(GameObject& root) {
    if (root.destroying_ || root.IsDestroyed()) return;
    std::vector<GameObject*> subtree;
    CollectSubtree(root, subtree);
    for (GameObject* o : subtree) o->destroying_ = true;
    // Every component is disabled before any is destroyed; every hook runs before anything
    // counts as destroyed, so hooks may still read their siblings.
    for (GameObject* o : subtree)
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Deactivate(*o->components_[i]);
            routines_.StopOwnedBy(o->components_[i].get());
        }
    for (GameObject* o : subtree)
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.awoken_ && !c.IsDestroyed()) c.OnDestroy();
            routines_.StopOwnedBy(&c);  // a hook may have started one
        }
    root.transform().DetachFromParent();
    for (GameObject* o : subtree) {
        routines_.StopOwnedBy(o);  // before the mark: a destroyed owner is no longer found
        for (auto& c : o->components_) {
            NoteDestroyed(*c);
            c->MarkDestroyed();
            componentsDestroyed_ = true;
        }
        o->MarkDestroyed();
    }
    for (GameObject* o : subtree) {
        released_.push_back(std::move(objects_[o->worldIndex_]));
        hasHoles_ = true;
    }
}

void World::DestroyComponentNow(Component& c) {
    if (c.IsDestroyed()) return;
    GameObject& object = *c.gameObject_;
    if (object.destroying_) return;  // the object's own destruction handles it
    Deactivate(c);
    routines_.StopOwnedBy(&c);
    if (c.awoken_) c.OnDestroy();
    routines_.StopOwnedBy(&c);
    NoteDestroyed(c);
    c.MarkDestroyed();
    componentsDestroyed_ = true;
    // The component keeps its place in the object's list until the sweep: hooks and services walk
    // that list by index, and an erase would shift the ones not yet visited.
    if (!object.hasDestroyedComponents_) {
        object.hasDestroyedComponents_ = true;
        componentSweep_.push_back(&object);
    }
}

void World::DestroyAll() {
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject* o = objects_[i].get();
        if (o && !o->IsDestroyed() && !o->transform().parent()) DestroyObjectNow(*o);
    }
    // Objects created by destruction hooks.
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject* o = objects_[i].get();
        if (o && !o->IsDestroyed()) DestroyObjectNow(o->transform().root()->gameObject());
    }
    Sweep();
    released_.clear();
}

void World::DestroySceneObjects(const Scene& scene) {
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject* o = objects_[i].get();
        if (o && !o->IsDestroyed() && o->scene_ == &scene && !o->transform().parent()) DestroyObjectNow(*o);
    }
}

void World::RunDestruction() {
    if (!delayed_.empty()) {
        for (size_t i = 0; i < delayed_.size();) {
            if (TimeReached(time_.time, delayed_[i].time)) {
                destroyQueue_.push_back(delayed_[i].object);
                delayed_[i] = delayed_.back();
                delayed_.pop_back();
            } else {
                ++i;
            }
        }
    }
    // Destruction hooks may queue more destruction.
    for (size_t i = 0; i < destroyQueue_.size(); ++i) DestroyImmediate(destroyQueue_[i].Get());
    destroyQueue_.clear();
    Sweep();
    released_.clear();
}

void World::Sweep() {
    auto gone = [](Component* c) { return c == nullptr || c->IsDestroyed(); };
    // Only destroyed components must go before their memory does; the rest waits for a rebuild.
    if (componentsDestroyed_) {
        componentsDestroyed_ = false;
        std::erase_if(passList_, gone);
        OnFrameCallsChanged();  // the frame call lists know components by their place in it
    }
    std::erase_if(pendingStart_, gone);
    std::erase_if(deferredAwake_, gone);
    // Objects destroyed this frame are still in memory (released_ is cleared after the sweep).
    for (GameObject* object : componentSweep_) {
        object->hasDestroyedComponents_ = false;
        auto& list = object->components_;
        for (auto& c : list)
            if (c->IsDestroyed()) {
                if (c->hearsTriggers_) --object->triggerHearers_;
                released_.push_back(std::move(c));
            }
        std::erase(list, nullptr);
    }
    componentSweep_.clear();
    if (hasHoles_) {
        std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o == nullptr; });
        for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->worldIndex_ = i;
        hasHoles_ = false;
    }
}

// ---- frame calls -------------------------------------------------------------------------------

void World::RunPendingStarts() {
    WakeDeferred();
    if (startRoundsFrame_ != time_.frameCount) {
        startRoundsFrame_ = time_.frameCount;
        startRounds_ = 0;
    }
    while (!pendingStart_.empty()) {
        if (startRounds_ >= kMaxStartRounds) {
            if (startCapReported_ != time_.frameCount) {
                startCapReported_ = time_.frameCount;
                const size_t waiting = pendingStart_.size();
                Log::Error(
                    "{}: Start hooks queued new starts {} rounds over in one frame; the {} next frame. Look "
                    "for "
                    "a Start that adds a component whose Start does the same.",
                    Label(), kMaxStartRounds,
                    waiting == 1 ? std::string("1 component still queued starts")
                                 : fmt::format("{} components still queued start", waiting));
            }
            return;
        }
        ++startRounds_;
        startBatch_.swap(pendingStart_);
        for (Component* c : startBatch_) {
            if (c->IsDestroyed()) continue;
            c->startQueued_ = false;
            // A component disabled since it was queued starts when it is enabled again.
            if (!c->enableNotified_ || c->started_) continue;
            c->started_ = true;
            c->Start();
            if (c->IsDestroyed()) continue;
            passList_.push_back(c);
            OnFrameCallsChanged();
        }
        startBatch_.clear();
    }
}

void World::RebuildFrameCalls() {
    frameCallsDirty_ = false;
    std::erase_if(passList_, [](const Component* c) {
        return c == nullptr || c->IsDestroyed() || (c->unusedCalls_ & kAllCalls) == kAllCalls;
    });
    frameCalls_.Clear();
    for (size_t i = 0; i < passList_.size(); ++i) {
        Component* c = passList_[i];
        if (!c->enableNotified_) continue;
        frameCalls_.listerIndex_ = static_cast<uint32_t>(i);
        if (c->ListFrameCalls(frameCalls_)) continue;
        const uint8_t unused = c->unusedCalls_;
        frameCalls_.Add(*c,
                        {unused & Component::kUpdateCall ? nullptr : &Component::Update,
                         unused & Component::kLateUpdateCall ? nullptr : &Component::LateUpdate,
                         unused & Component::kFixedUpdateCall ? nullptr : &Component::FixedUpdate},
                        FrameCallList::kOwnCall);
    }
}

// Walks the flat list while nothing changes. A change made by a call stops the walk after it; the
// lister of that call finishes its own calls, and the components after it are called one by one,
// each checked as it comes.
void World::RunPass(FramePass pass) {
    if (frameCallsDirty_) {
        RebuildFrameCalls();
        if (frameCallsDirty_) {  // a lister changed something while listing
            RunCalls(pass, 0);
            return;
        }
    }
    // The storage cannot move while a pass runs: rebuilds wait for the next one.
    const FrameCallList::Call* const first = frameCalls_.passes_[static_cast<int>(pass)].data();
    walkFirst_ = first;
    walkEnd_ = first + frameCalls_.size_;
    for (const FrameCallList::Call* call = first; call != walkEnd_; ++call) {
        walkCall_ = call;
        (call->callee->*call->function)();
    }
    const FrameCallList::Call* const last = walkCall_;  // null when there was nothing to call
    walkCall_ = nullptr;
    if (!frameCallsDirty_ || last == nullptr) return;
    const FrameCallList::Origin made = frameCalls_.origins_[last - first];
    if (made.resumeIndex != FrameCallList::kOwnCall)
        passList_[made.listerIndex]->ResumeFrameCalls(pass, made.resumeIndex + 1);
    RunCalls(pass, made.listerIndex + 1);
}

void World::RunCalls(FramePass pass, size_t from) {
    const uint8_t bit = CallBit(pass);
    const size_t count = passList_.size();
    for (size_t i = from; i < count; ++i) {
        Component* c = passList_[i];
        if (c == nullptr) continue;
        if (!c->enableNotified_) {
            if (c->IsDestroyed()) passList_[i] = nullptr;
            continue;
        }
        // A type that does not override a call is not called for it again.
        if (c->unusedCalls_ & bit) continue;
        switch (pass) {
            case FramePass::Update:
                c->Update();
                break;
            case FramePass::LateUpdate:
                c->LateUpdate();
                break;
            case FramePass::FixedUpdate:
                c->FixedUpdate();
                break;
        }
    }
}

void World::RunFixedUpdate() {
    RunPass(FramePass::FixedUpdate);
}
void World::RunUpdate() {
    RunPass(FramePass::Update);
}
void World::RunLateUpdate() {
    RunPass(FramePass::LateUpdate);
}

GameObject* World::Find(std::string_view name) const {
    for (const auto& object : objects_)
        if (object && !object->IsDestroyed() && object->activeInHierarchy() && object->name() == name)
            return object.get();
    return nullptr;
}

}  // namespace engine
