/*
 * Keeps the scenes of one runtime and carries out their loads and unloads. Asynchronous requests
 * wait in queue_ until Progress takes the head, which then goes through the same Build or Unload
 * as an immediate load. Build runs the catalog's builder inside a creation batch and afterwards
 * tells the listeners. An unloaded scene stays in scenes_ with its flag cleared, so a Scene
 * pointer held elsewhere stays valid as long as the manager lives. AttachWorld has to come before
 * any load, since Build makes its scene on world_.
 */
#include "engine/scenes/scene_manager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/runtime/time.h"
#include "engine/scene/world.h"

namespace engine {

namespace {
// Built on first use, so static registrars in other source files can register in whatever order
// they are initialised.
std::map<std::string, SceneEntry>& StaticCatalog() {
    static std::map<std::string, SceneEntry> catalog;
    return catalog;
}
}  // namespace

void SceneCatalog::Register(std::string name, SceneBuilder builder, SceneFrames frames) {
    StaticCatalog()[std::move(name)] = {std::move(builder), frames};
}

const std::map<std::string, SceneEntry>& SceneCatalog::entries() {
    return StaticCatalog();
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& object : world_.objects())
        if (object && !object->IsDestroyed() && object->scene() == this && !object->transform().parent())
            roots.push_back(object.get());
    return roots;
}

// The catalog is copied: a scene registered statically after this point does not reach this
// manager, and AddToCatalog changes this manager alone.
SceneManager::SceneManager(const TimeState& time) : time_(time), catalog_(SceneCatalog::entries()) {}

SceneManager::~SceneManager() = default;

void SceneManager::AttachWorld(World& world) {
    world_ = &world;
    // A runtime starts with one empty scene, so objects always have somewhere to live.
    scenes_.push_back(std::unique_ptr<Scene>(new Scene(world, "Untitled", nextHandle_++)));
    active_ = scenes_.back().get();
    active_->loaded_ = true;
    scenes_.push_back(std::unique_ptr<Scene>(new Scene(world, "DontDestroyOnLoad", nextHandle_++)));
    keptScene_ = scenes_.back().get();
    keptScene_->loaded_ = true;
}

void SceneManager::AddToCatalog(std::string name, SceneBuilder builder, SceneFrames frames) {
    catalog_[std::move(name)] = {std::move(builder), frames};
}

// An entry's value below 1 falls back to operationFrames_, itself at least 1, so a request is
// never ready in the frame that made it.
int SceneManager::FramesOf(const std::string& name, bool load) const {
    const auto entry = catalog_.find(name);
    const int own =
        entry == catalog_.end() ? 0 : (load ? entry->second.frames.load : entry->second.frames.unload);
    return own >= 1 ? own : operationFrames_;
}

bool SceneManager::SetActiveScene(Scene* scene) {
    if (!scene || !scene->loaded_ || scene == keptScene_) {
        Log::Error("SetActiveScene failed: the scene \"{}\" is not loaded; the active scene stays \"{}\".",
                   scene ? scene->name() : std::string("(none)"),
                   active_ ? active_->name() : std::string("(none)"));
        return false;
    }
    active_ = scene;
    return true;
}

// The same name can be loaded additively more than once; the oldest loaded scene wins, and so is
// the one an unload by name takes first.
Scene* SceneManager::GetSceneByName(const std::string& name) const {
    for (const auto& scene : scenes_)
        if (scene->loaded_ && scene.get() != keptScene_ && scene->name_ == name) return scene.get();
    return nullptr;
}

int SceneManager::sceneCount() const {
    int count = 0;
    for (const auto& scene : scenes_)
        if (scene->loaded_ && scene.get() != keptScene_) ++count;
    return count;
}

Scene* SceneManager::GetSceneAt(int index) const {
    // The index drops only on scenes that pass the first two tests: with A loaded, B unloaded and
    // C loaded, index 1 gives C. A negative or too large index gives null.
    for (const auto& scene : scenes_)
        if (scene->loaded_ && scene.get() != keptScene_ && index-- == 0) return scene.get();
    return nullptr;
}

AsyncOperationPtr SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    if (!InCatalog(name)) {
        Log::Error("Scene \"{}\" couldn't be loaded because it is not in the scene catalog.", name);
        return nullptr;
    }
    auto state = std::make_shared<AsyncOperation>();
    queue_.push_back({Operation::Kind::Load, name, mode, time_.frameCount + FramesOf(name, true), state});
    return state;
}

AsyncOperationPtr SceneManager::UnloadSceneAsync(const std::string& name) {
    if (!GetSceneByName(name)) {
        Log::Error("Scene \"{}\" couldn't be unloaded because it is not loaded.", name);
        return nullptr;
    }
    auto state = std::make_shared<AsyncOperation>();
    queue_.push_back({Operation::Kind::Unload, name, LoadSceneMode::Additive,
                      time_.frameCount + FramesOf(name, false), state});
    return state;
}

Scene* SceneManager::LoadSceneImmediate(const std::string& name, LoadSceneMode mode) {
    if (!InCatalog(name)) {
        Log::Error("Scene \"{}\" couldn't be loaded because it is not in the scene catalog.", name);
        return nullptr;
    }
    return Build(name, mode);
}

void SceneManager::Progress() {
    // One operation completes per frame; the next starts counting when it reaches the head.
    if (queue_.empty() || time_.frameCount < queue_.front().readyFrame) return;
    // Off the queue before it runs, so busy() already leaves it out while the builder and the
    // listeners run.
    Operation op = std::move(queue_.front());
    queue_.pop_front();
    if (op.kind == Operation::Kind::Load) {
        Build(op.name, op.mode);
    } else if (Scene* scene = GetSceneByName(op.name)) {
        Unload(*scene);
    }
    // Set after the work, so hooks and listeners still see the operation as pending. An unload
    // whose scene has gone since the request completes as well.
    op.state->done_ = true;
    // Two loads asked for in frame 10 at 3 frames each are both ready at 13: the first completes
    // at 13, and the second is raised to 14.
    if (!queue_.empty())
        queue_.front().readyFrame = std::max(queue_.front().readyFrame, time_.frameCount + 1);
}

Scene* SceneManager::Build(const std::string& name, LoadSceneMode mode) {
    if (mode == LoadSceneMode::Single) {
        // Collected first, because hooks and listeners run by Unload may load scenes and grow
        // scenes_ during the walk. One that they unload themselves is skipped by the check in
        // Unload.
        std::vector<Scene*> loaded;
        for (const auto& scene : scenes_)
            if (scene->loaded_ && scene.get() != keptScene_) loaded.push_back(scene.get());
        for (Scene* scene : loaded) Unload(*scene);
    }
    scenes_.push_back(std::unique_ptr<Scene>(new Scene(*world_, name, nextHandle_++)));
    Scene* scene = scenes_.back().get();
    scene->loaded_ = true;
    if (!active_ || !active_->loaded_ || mode == LoadSceneMode::Single) active_ = scene;
    Scene* previous = building_;
    building_ = scene;
    {
        CreationBatch batch(*world_);
        // Copy: a builder may add catalog entries.
        SceneBuilder builder = catalog_.at(name).builder;
        builder(*scene);
        // Reset before the batch closes: what Awake hooks create at that moment goes to the outer
        // build's scene or the active one, as targetScene then says.
        building_ = previous;
    }
    // Called on a copy, so a listener may add or remove listeners; such a change counts from the
    // next load on.
    auto listeners = loadedListeners_;
    for (auto& [id, listener] : listeners) listener(*scene, mode);
    return scene;
}

void SceneManager::Unload(Scene& scene) {
    if (!scene.loaded_) return;
    world_->DestroySceneObjects(scene);
    // Cleared after the destruction, so hooks run by it still see the scene as loaded.
    scene.loaded_ = false;
    if (active_ == &scene) {
        // The oldest scene still loaded takes over. With none left active_ stays null, as during a
        // Single load until Build sets the new scene.
        active_ = nullptr;
        for (const auto& other : scenes_)
            if (other->loaded_ && other.get() != keptScene_) {
                active_ = other.get();
                break;
            }
    }
    auto listeners = unloadedListeners_;
    for (auto& [id, listener] : listeners) listener(scene.name_);
}

void SceneManager::SetSceneOfSubtree(GameObject& object, Scene* scene) {
    object.scene_ = scene;
    for (Transform* child : object.transform().children()) SetSceneOfSubtree(child->gameObject(), scene);
}

// A child moved alone would be listed among the roots of neither scene, so a subtree changes scene
// only as a whole, from its root.
void SceneManager::MoveGameObjectToScene(GameObject& object, Scene& scene) {
    if (object.transform().parent()) {
        Log::Error(
            "MoveGameObjectToScene only moves root objects; \"{}\" has a parent, so it stays in its scene.",
            object.name());
        return;
    }
    SetSceneOfSubtree(object, &scene);
}

void SceneManager::DontDestroyOnLoad(GameObject& object) {
    // Climbs to the root so the whole hierarchy is kept. Single loads pass over keptScene_, which
    // is what lets these objects survive.
    GameObject& root = object.transform().root()->gameObject();
    SetSceneOfSubtree(root, keptScene_);
}

// Both listener lists draw ids from one counter, so RemoveListener can search both without hitting
// the wrong one.
int SceneManager::AddLoadedListener(std::function<void(Scene&, LoadSceneMode)> listener) {
    loadedListeners_.emplace_back(nextListenerId_, std::move(listener));
    return nextListenerId_++;
}

int SceneManager::AddUnloadedListener(std::function<void(const std::string&)> listener) {
    unloadedListeners_.emplace_back(nextListenerId_, std::move(listener));
    return nextListenerId_++;
}

void SceneManager::RemoveListener(int id) {
    std::erase_if(loadedListeners_, [id](const auto& e) { return e.first == id; });
    std::erase_if(unloadedListeners_, [id](const auto& e) { return e.first == id; });
}

}  // namespace engine
