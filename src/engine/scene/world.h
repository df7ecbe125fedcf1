#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/type_cast.h"
#include "engine/scene/frame_call_list.h"
#include "engine/scene/game_object.h"

namespace engine {

class RoutineScheduler;
class SceneManager;
class Prefab;
struct TimeState;

// Owns the scene objects of one runtime and makes the component calls of the frame.
class World {
public:
    World(SceneManager& scenes, RoutineScheduler& routines, const TimeState& time);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Creation. Objects go to `scene`, or to the scene manager's target scene when null.
    GameObject* CreateGameObject(std::string name, Scene* scene = nullptr);
    GameObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                            Transform* parent = nullptr);

    // Destruction of a scene object (with its children) or a component. The plain form takes
    // effect at the end of the frame, the delayed form after `seconds` of game time, the
    // immediate form now (memory is released at the end of the frame either way).
    void Destroy(Object* object, float seconds = 0);
    void DestroyImmediate(Object* object);
    void DestroyAll();                             // every object, hooks included (runtime shutdown)
    void DestroySceneObjects(const Scene& scene);  // now, hooks included (scene unload)

    // Creation batches defer Awake and OnEnable of new components to the batch's end, so that
    // the components of a template or a scene see each other when they wake.
    void BeginBatch() { ++batchDepth_; }
    void EndBatch();

    // Lookup.
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    GameObject* Find(std::string_view name) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

    // Bounds on hooks that keep queuing work, so that a chain of them cannot hang the frame or
    // overflow the stack. Past a bound the rest waits for the next frame and one error per frame says so.
    static constexpr int kMaxWakeDepth = 64;    // Awake calls nested in each other (creation hooks creating)
    static constexpr int kMaxStartRounds = 64;  // rounds of starts queued by Start hooks, per frame

    // Frame points, called by the runtime.
    void RunPendingStarts();  // components deferred from an earlier frame wake first
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void RunDestruction();  // due delayed destroys, the end-of-frame queue, then memory release

    // Called by objects and components.
    void OnComponentAdded(Component& component);
    void OnEnabledChanged(Component& component);
    void OnActiveChanged(GameObject& object);
    void OnParentChanged(GameObject& object);
    // Something a forwarding component lists changed (a callee added, removed or switched off): the
    // frame call lists are rebuilt before the next pass, and a pass running now goes on one by one.
    void OnFrameCallsChanged() {
        frameCallsDirty_ = true;
        if (walkCall_) walkEnd_ = walkCall_ + 1;
    }
    // True while the running pass is making one of the calls `lister` listed.
    bool IsMakingListedCallsOf(const Component& lister) const {
        return walkCall_ != nullptr &&
               passList_[frameCalls_.origins_[walkCall_ - walkFirst_].listerIndex] == &lister;
    }
    RoutineScheduler& routines() { return routines_; }
    SceneManager& scenes() { return scenes_; }

private:
    void Activate(Component& component);
    void Deactivate(Component& component);
    void RefreshActive(GameObject& object, bool parentActive);
    void DestroyObjectNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void CollectSubtree(GameObject& root, std::vector<GameObject*>& out);
    void QueueStart(Component& component);
    void DeferWake(Component& component);
    void WakeDeferred();
    std::string Label() const;  // names the world in its errors
    void NoteEnabledChanged(const Component& component);
    void NoteDestroyed(const Component& component);
    void RebuildFrameCalls();
    void RunPass(FramePass pass);
    void RunCalls(FramePass pass, size_t from);
    void Sweep();
    static constexpr uint8_t CallBit(FramePass pass) {
        return pass == FramePass::Update       ? Component::kUpdateCall
               : pass == FramePass::LateUpdate ? Component::kLateUpdateCall
                                               : Component::kFixedUpdateCall;
    }
    static constexpr uint8_t kAllCalls =
        Component::kUpdateCall | Component::kLateUpdateCall | Component::kFixedUpdateCall;

    SceneManager& scenes_;
    RoutineScheduler& routines_;
    const TimeState& time_;
    std::vector<std::unique_ptr<GameObject>> objects_;  // creation order; null where destroyed
    // Started components in start order: what every pass calls, each skipping the calls a type does
    // not override. Null where one was destroyed while disabled, until the sweep.
    std::vector<Component*> passList_;
    // The passes flattened, forwarding components' calls in place of theirs. Rebuilt before a pass
    // when dirty; a pass that meets a change goes on over passList_ instead.
    FrameCallList frameCalls_;
    bool frameCallsDirty_ = true;
    const FrameCallList::Call* walkFirst_ = nullptr;  // the calls a pass walks,
    const FrameCallList::Call* walkCall_ = nullptr;   // the one it is making (null: no walk),
    const FrameCallList::Call* walkEnd_ = nullptr;    // and their end, brought to the next by a change
    // Starts run from startBatch_ while new ones queue in pendingStart_; the two swap each round and
    // keep their room, so a steady frame allocates nothing.
    std::vector<Component*> pendingStart_, startBatch_;
    std::vector<Component*> pendingAwake_;
    std::vector<Component*> deferredAwake_, wakeBatch_;  // past kMaxWakeDepth: woken next frame
    int wakeDepth_ = 0;
    int startRounds_ = 0;  // in startRoundsFrame_
    int64_t startRoundsFrame_ = -1;
    int64_t deferredFrame_ = -1;    // frame the last wake was deferred in; they wake on a later one
    int64_t wakeCapReported_ = -1;  // frame of the last error, one per frame and bound
    int64_t startCapReported_ = -1;
    std::vector<GameObject*> componentSweep_;  // objects with destroyed components still listed
    struct Delayed {
        ObjectHandle object;
        double time;
    };
    std::vector<Delayed> delayed_;
    std::vector<ObjectHandle> destroyQueue_;
    std::vector<std::unique_ptr<Object>> released_;  // destroyed, freed at the end of the frame
    int batchDepth_ = 0;
    bool hasHoles_ = false;
    bool componentsDestroyed_ = false;  // since the last sweep: the pass lists hold some
};

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
    for (const auto& object : objects_) {
        if (!object || object->IsDestroyed()) continue;
        if (!includeInactive && !object->activeInHierarchy()) continue;
        for (const auto& component : object->components())
            if (!component->IsDestroyed())
                if (T* typed = FastCast<T>(component.get())) return typed;
    }
    return nullptr;
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> found;
    for (const auto& object : objects_) {
        if (!object || object->IsDestroyed()) continue;
        if (!includeInactive && !object->activeInHierarchy()) continue;
        for (const auto& component : object->components())
            if (!component->IsDestroyed())
                if (T* typed = FastCast<T>(component.get())) found.push_back(typed);
    }
    return found;
}

// RAII creation batch on a world: the objects made inside it wake together when it ends, so their
// settings are in place before any of them wakes.
class CreationBatch {
public:
    CreationBatch();  // on the current runtime's world, as game code and scene builders open it
    explicit CreationBatch(World& world) : world_(world) { world_.BeginBatch(); }
    ~CreationBatch() { world_.EndBatch(); }
    CreationBatch(const CreationBatch&) = delete;
    CreationBatch& operator=(const CreationBatch&) = delete;

private:
    World& world_;
};

}  // namespace engine
