#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/data_asset.h"
#include "engine/scenes/scene_manager.h"

namespace engine {

// The loaded data assets of one runtime, in load order.
class AssetRegistry {
public:
    explicit AssetRegistry(SceneManager& scenes) : scenes_(scenes) {}
    ~AssetRegistry();

    // Takes an asset in. Assets added while a scene is being built belong to that scene.
    template <class T>
    T* Add(std::unique_ptr<T> asset) {
        T* raw = asset.get();
        AddAsset(std::move(asset));
        return raw;
    }
    template <class T, class... Args>
    T* Create(Args&&... args) {
        return Add(std::make_unique<T>(std::forward<Args>(args)...));
    }

    // Every loaded asset of type T (subclasses included), in load order. A scene whose build finds
    // an asset of a scene no longer loaded takes it over, so the next release of unused assets
    // keeps what the loaded scene was built with.
    template <class T>
    std::vector<T*> FindAll() const {
        std::vector<T*> found;
        for (const auto& asset : assets_)
            if (asset && !asset->IsDestroyed())
                if (T* typed = dynamic_cast<T*>(asset.get())) {
                    ClaimForBuildingScene(*asset);
                    found.push_back(typed);
                }
        return found;
    }
    template <class T>
    T* Find(std::string_view name) const {
        for (const auto& asset : assets_)
            if (asset && !asset->IsDestroyed() && asset->name() == name)
                if (T* typed = dynamic_cast<T*>(asset.get())) {
                    ClaimForBuildingScene(*asset);
                    return typed;
                }
        return nullptr;
    }

    void Unload(DataAsset* asset);  // handles to it read as empty from then on
    // Releases the assets of scenes that are no longer loaded, except those marked keep-loaded.
    // Only one release runs at a time: a second request while one runs gets the running one.
    AsyncOperationPtr UnloadUnusedAssets();
    void Progress();  // frame point: completes a running release
    size_t count() const { return assets_.size(); }

private:
    void AddAsset(std::unique_ptr<DataAsset> asset);
    void ClaimForBuildingScene(DataAsset& asset) const;
    void ReleaseUnused();

    SceneManager& scenes_;
    std::vector<std::unique_ptr<DataAsset>> assets_;
    AsyncOperationPtr release_;
    int64_t releaseFrame_ = 0;
};

}  // namespace engine
