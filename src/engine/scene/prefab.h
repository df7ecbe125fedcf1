#pragma once

#include <functional>
#include <string>

#include "engine/scene/data_asset.h"

namespace engine {

class GameObject;

// A template: a named factory that fills a fresh root object with components and children.
// Instantiating runs it inside a creation batch, so the new components wake together.
class Prefab : public DataAsset {
public:
    using Builder = std::function<void(GameObject& root)>;
    Prefab(std::string name, Builder builder) : DataAsset(std::move(name)), builder_(std::move(builder)) {}

    void Build(GameObject& root) const {
        if (builder_) builder_(root);
    }

private:
    Builder builder_;
};

}  // namespace engine
