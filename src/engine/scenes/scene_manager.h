#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class World;
struct TimeState;

// A loaded (or once loaded) scene. Its objects are the world's objects that name it.
class Scene {
public:
    const std::string& name() const { return name_; }
    int handle() const { return handle_; }
    bool isLoaded() const { return loaded_; }
    std::vector<GameObject*> GetRootGameObjects() const;

private:
    friend class SceneManager;
    Scene(World& world, std::string name, int handle)
        : world_(world), name_(std::move(name)), handle_(handle) {}
    World& world_;
    std::string name_;
    int handle_;
    bool loaded_ = false;
};

enum class LoadSceneMode { Single, Additive };

// Progress of an asynchronous load, unload or release, polled by the caller over frames.
class AsyncOperation {
public:
    bool isDone() const { return done_; }
    float progress() const { return done_ ? 1.0f : 0.0f; }

private:
    friend class SceneManager;
    friend class AssetRegistry;
    bool done_ = false;
};
using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

// Builds a scene's objects into it. Runs inside a creation batch: the objects wake together.
using SceneBuilder = std::function<void(Scene&)>;

// How many frames an asynchronous load and unload of one scene take at least, as a heavy scene (a
// streamed region of the world) takes longer than a small one; 0 takes the manager's operation
// frames (SetOperationFrames). 1 completes on the next frame.
struct SceneFrames {
    int load = 0;
    int unload = 0;
};

// One scene of the catalog.
struct SceneEntry {
    SceneBuilder builder;
    SceneFrames frames;
};

// Scene builders by name that every new runtime starts with (the shipped content registers here
// from static registrars). Tests add their own to one runtime with SceneManager::AddToCatalog.
class SceneCatalog {
public:
    static void Register(std::string name, SceneBuilder builder, SceneFrames frames = {});
    static const std::map<std::string, SceneEntry>& entries();
};

struct SceneRegistrar {
    SceneRegistrar(std::string name, SceneBuilder builder, SceneFrames frames = {}) {
        SceneCatalog::Register(std::move(name), std::move(builder), frames);
    }
};

// Loads and unloads scenes by name, additively or alone, asynchronously with completion polled
// over frames. An operation completes at the loading point of a later frame than the one that
// asked for it (as many frames later as the scene's entry or the operation frames say, counted
// from the asking), at most one operation a frame, in the order asked: a slow operation holds back
// the ones asked after it.
class SceneManager {
public:
    explicit SceneManager(const TimeState& time);
    ~SceneManager();
    void AttachWorld(World& world);

    // Catalog of this runtime.
    void AddToCatalog(std::string name, SceneBuilder builder, SceneFrames frames = {});
    bool InCatalog(const std::string& name) const { return catalog_.count(name) != 0; }

    // Queries. Loaded scenes exclude the scene of objects kept across loads.
    Scene* activeScene() const { return active_; }
    bool SetActiveScene(Scene* scene);  // false (and an error) for a scene that is not loaded
    Scene* GetSceneByName(const std::string& name) const;  // loaded scenes only
    int sceneCount() const;
    Scene* GetSceneAt(int index) const;
    Scene* dontDestroyOnLoadScene() const { return keptScene_; }
    // Where new objects go: the scene being built, else the active scene.
    Scene* targetScene() const { return building_ ? building_ : active_; }
    Scene* buildingScene() const { return building_; }  // null outside a scene build

    // Loading. Unknown names and scenes that are not loaded log an error and return null.
    AsyncOperationPtr LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Additive);
    AsyncOperationPtr UnloadSceneAsync(const std::string& name);
    Scene* LoadSceneImmediate(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    bool busy() const { return !queue_.empty(); }

    // Objects.
    void MoveGameObjectToScene(GameObject& object, Scene& scene);
    void DontDestroyOnLoad(GameObject& object);

    // Notifications, called in the order added. Return an id for removal.
    int AddLoadedListener(std::function<void(Scene&, LoadSceneMode)> listener);
    int AddUnloadedListener(std::function<void(const std::string& sceneName)> listener);
    void RemoveListener(int id);

    // Frames an asynchronous operation takes at least (1 = completes on the next frame), for the
    // scenes whose entry names none.
    void SetOperationFrames(int frames) { operationFrames_ = frames < 1 ? 1 : frames; }

    void Progress();  // frame point: advances the queued operations

private:
    struct Operation {
        enum class Kind { Load, Unload } kind;
        std::string name;
        LoadSceneMode mode;
        int64_t readyFrame;
        AsyncOperationPtr state;
    };
    Scene* Build(const std::string& name, LoadSceneMode mode);
    int FramesOf(const std::string& name, bool load) const;
    void Unload(Scene& scene);
    void SetSceneOfSubtree(GameObject& object, Scene* scene);

    const TimeState& time_;
    World* world_ = nullptr;
    std::map<std::string, SceneEntry> catalog_;
    std::vector<std::unique_ptr<Scene>> scenes_;  // every scene ever made; loaded ones are flagged
    Scene* active_ = nullptr;
    Scene* keptScene_ = nullptr;
    Scene* building_ = nullptr;
    std::deque<Operation> queue_;
    std::vector<std::pair<int, std::function<void(Scene&, LoadSceneMode)>>> loadedListeners_;
    std::vector<std::pair<int, std::function<void(const std::string&)>>> unloadedListeners_;
    int nextListenerId_ = 1;
    int nextHandle_ = 1;
    int operationFrames_ = 1;
};

}  // namespace engine
