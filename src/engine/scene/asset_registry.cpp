/*
 * Owns the assets and decides when each is freed. An asset gets its owner scene as it is added, a
 * lookup during a build may pass it on, and a release frees those whose owner is no longer loaded.
 * An asset with no owner goes only by Unload or with the registry.
 */
#include "engine/scene/asset_registry.h"

#include <algorithm>

#include "engine/runtime/time.h"

namespace engine {

AssetRegistry::~AssetRegistry() {
    for (auto& asset : assets_)
        if (asset) asset->MarkDestroyed();
    assets_.clear();
}

void AssetRegistry::AddAsset(std::unique_ptr<DataAsset> asset) {
    if (!asset) return;
    DataAsset* raw = asset.get();
    // Set before OnLoaded, which can then read its owner and find the asset in the registry.
    raw->ownerScene_ = scenes_.buildingScene();
    assets_.push_back(std::move(asset));
    raw->OnLoaded();
}

void AssetRegistry::ClaimForBuildingScene(DataAsset& asset) const {
    Scene* building = scenes_.buildingScene();
    if (building && asset.ownerScene_ && asset.ownerScene_ != building && !asset.ownerScene_->isLoaded())
        asset.ownerScene_ = building;
}

void AssetRegistry::Unload(DataAsset* asset) {
    if (!asset || asset->IsDestroyed()) return;
    asset->MarkDestroyed();
    for (auto& owned : assets_)
        if (owned.get() == asset) owned.reset();
    std::erase(assets_, nullptr);
}

AsyncOperationPtr AssetRegistry::UnloadUnusedAssets() {
    if (release_ && !release_->isDone()) return release_;
    release_ = std::make_shared<AsyncOperation>();
    releaseFrame_ = Time::frameCount();
    return release_;
}

void AssetRegistry::Progress() {
    // A request made in frame 10 completes at the first call in frame 11 or later, never in its
    // own frame.
    if (!release_ || release_->isDone() || Time::frameCount() <= releaseFrame_) return;
    ReleaseUnused();
    release_->done_ = true;
}

void AssetRegistry::ReleaseUnused() {
    for (auto& asset : assets_) {
        if (!asset || asset->keepLoaded()) continue;
        Scene* owner = asset->ownerScene();
        // The owner is read after its unloading, so the Scene object must outlive that.
        if (owner && !owner->isLoaded()) {
            asset->MarkDestroyed();
            asset.reset();
        }
    }
    std::erase(assets_, nullptr);
}

}  // namespace engine
