#pragma once

#include <string>
#include <typeinfo>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/data_asset.h"

namespace Corvo::Common::Utility {

// Base of the one-of-a-kind data assets (databases, configuration, global references). `T` is the
// concrete subclass itself. The base only finds the asset among the loaded ones; it never makes one.
template <class T>
class ScriptableObjectSingleton : public engine::DataAsset {
public:
    using engine::DataAsset::DataAsset;

    // The one loaded asset of type T, or null (with an error logged on every read while none is
    // loaded). With several loaded, the first in load order is kept and the error logged once.
    static T* instance();

protected:
    // Loaded singletons stay loaded for the whole run, with whatever code has written into them.
    void OnLoaded() override { SetKeepLoaded(true); }

private:
    static inline engine::Ref<T> _instance;  // filled on the first successful read, never cleared
};

template <class T>
T* ScriptableObjectSingleton<T>::instance() {
    if (T* cached = _instance.Get()) return cached;
    const std::string name = engine::ShortTypeName(typeid(T).name());
    std::vector<T*> found = engine::Assets::FindAll<T>();
    if (found.empty()) {
        engine::Log::Error(
            "No asset of type \"{}\" has been found in loaded resources. Please create a new one and add it "
            "to the preloaded assets of the application (the asset set that the shipped content registers at "
            "start-up).",
            name);
        _instance = nullptr;
        return nullptr;
    }
    if (found.size() > 1)
        engine::Log::Error(
            "There's more than one asset of type \"{}\" loaded in this project. It's called a Singleton for "
            "a reason, buddy! Please remove other assets of that type from this project.",
            name);
    _instance = found.front();
    return found.front();
}

}  // namespace Corvo::Common::Utility
