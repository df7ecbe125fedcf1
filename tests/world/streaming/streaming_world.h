#pragma once

// A small streamed world for the streaming tests: regions with 10 m square footprints on the layer
// "Regions", each with a sub-scene that takes a few frames to load and unload, and agents that the
// tests move about.

#include <ostream>
#include <string>
#include <vector>

#include "engine/physics/layer_mask.h"
#include "engine/scene/game_object.h"
#include "engine/scenes/scene_manager.h"
#include "foundation/flow/game_time.h"
#include "support/runtime_fixture.h"
#include "world/streaming/region.h"
#include "world/streaming/region_agent.h"
#include "world/streaming/region_loading.h"

namespace Corvo::OpenWorld::RegionLoading {
inline void PrintTo(Region::LoadState state, std::ostream* os) {
    static constexpr const char* kNames[] = {"Loading", "Loaded", "Unloading", "Unloaded"};
    const auto index = static_cast<int>(state);
    *os << (index >= 0 && index < 4 ? kNames[index] : "LoadState?");
}
}  // namespace Corvo::OpenWorld::RegionLoading

namespace streaming_test {

using Corvo::OpenWorld::RegionLoading::Region;
using Corvo::OpenWorld::RegionLoading::RegionAgent;
using Corvo::OpenWorld::RegionLoading::RegionLoading;
using engine::Vector3;
using LoadState = Region::LoadState;

class StreamingTest : public veyran::testing::RuntimeTest {
protected:
    static constexpr engine::SceneFrames kRegionFrames{.load = 4, .unload = 3};

    StreamingTest() {
        runtime->scenes().AddLoadedListener([this](engine::Scene& scene, engine::LoadSceneMode) {
            sceneLog.push_back("loaded " + scene.name());
        });
        runtime->scenes().AddUnloadedListener(
            [this](const std::string& name) { sceneLog.push_back("unloaded " + name); });
    }

    // A region whose footprint is the 10 m square around `position` (x, z), its sub-scene "<name>
    // Content" holding one object "<name> Thing".
    Region* AddRegion(const std::string& name, const Vector3& position,
                      engine::SceneFrames frames = kRegionFrames) {
        const std::string content = name + " Content";
        runtime->scenes().AddToCatalog(
            content, [name](engine::Scene&) { engine::GameObject::Create(name + " Thing"); }, frames);
        engine::GameObject* object = engine::GameObject::Create(name);
        object->SetLayer(engine::LayerMask::NameToLayer("Regions"));
        object->transform().SetPosition(position);
        auto* region = object->AddComponent<Region>();
        region->SetSceneName(content);
        return region;
    }

    RegionAgent* AddAgent(const std::string& name, const Vector3& position) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->transform().SetPosition(position);
        return object->AddComponent<RegionAgent>();
    }

    static void MoveTo(RegionAgent* agent, const Vector3& position) {
        agent->transform().SetPosition(position);
    }

    bool ContentIn(const std::string& region) const {
        return runtime->scenes().GetSceneByName(region + " Content") != nullptr;
    }
    static bool EmergencyFrozen() {
        for (const GameTimeFreeze* freeze : GameTime::timeFreezes())
            if (freeze->tag() == "Emergency load") return true;
        return false;
    }
    // Steps until `done` holds, at most `limit` frames; returns the frames stepped.
    template <class Done>
    int StepUntil(Done done, int limit = 50) {
        int frames = 0;
        while (!done() && frames < limit) {
            StepFrames(1);
            ++frames;
        }
        return frames;
    }
    int Count(const std::string& line) const {
        int n = 0;
        for (const std::string& entry : sceneLog) n += entry == line;
        return n;
    }

    std::vector<std::string> sceneLog;  // "loaded X" / "unloaded X", in order
};

}  // namespace streaming_test
