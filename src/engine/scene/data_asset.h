#pragma once

#include <string>

#include "engine/core/object.h"

namespace engine {

class Scene;

// Base of authored data assets. Assets live in the runtime's asset registry.
class DataAsset : public Object {
public:
    explicit DataAsset(std::string name = {}) : Object(std::move(name)) {}

    // Marked assets survive the release of unused assets for the rest of the run.
    bool keepLoaded() const { return keepLoaded_; }
    void SetKeepLoaded(bool keep) { keepLoaded_ = keep; }

    // The scene the asset was loaded with, or null for assets loaded with the application.
    Scene* ownerScene() const { return ownerScene_; }

protected:
    // Runs once when the registry takes the asset in, like a load.
    virtual void OnLoaded() {}

private:
    friend class AssetRegistry;
    bool keepLoaded_ = false;
    Scene* ownerScene_ = nullptr;
};

}  // namespace engine
