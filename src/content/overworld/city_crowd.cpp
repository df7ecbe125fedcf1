/*
 * Registers the city's pedestrians as prefabs and lays the loops they walk. At startup one
 * function makes a shared voice, the clothing materials and the numbered body templates, and lists
 * those templates in the NPC database. A template holds only a callback, which assembles the
 * collider, mesh and NPC component on the body it is given. The walkway builder is separate: it
 * makes one object per loop, with the path and the route that uses it side by side.
 */
#include "content/overworld/city_crowd.h"

#include <fmt/format.h>

#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/render/material.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/startup.h"
#include "engine/scene/game_object.h"
#include "engine/scene/path_component.h"
#include "engine/scene/prefab.h"
#include "world/crowds/ambient_npc.h"
#include "world/crowds/npc_database.h"
#include "world/crowds/npc_route.h"
#include "world/crowds/npc_vo_data.h"

namespace veyran::content {
namespace {

constexpr std::array<const char*, 4> kClothes{"Clothes/Ochre", "Clothes/Slate", "Clothes/Moss",
                                              "Clothes/Brick"};

// One voice asset serves all the templates, so a change to it is heard from every pedestrian.
NPCVOData* PedestrianVoice() {
    auto* voice = engine::Assets::Create<NPCVOData>("NPCVO/Pedestrian");
    voice->idleEvent = kPedestrianIdleEvent;
    // The list holds pointers to the asset's own strings, so the assignment writes into the voice
    // and not into copies. A sighting line left out of this list would not get the shared event.
    for (std::string* line : {&voice->seeCinderjawEvent, &voice->seeBrawnoxEvent, &voice->seeGroltEvent,
                              &voice->seeGlasshornEvent, &voice->seeZipwingEvent, &voice->seeVoltgritEvent,
                              &voice->seeSablefinEvent})
        *line = kPedestrianSeeFormEvent;
    return voice;
}

// A walker's body: a capsule on "Actor" (the heroes' voices find it there), its clothes on one
// skinned mesh, and its voice.
void BuildPedestrian(engine::GameObject& body, NPCVOData* voice,
                     std::vector<engine::Ref<engine::Material>> clothes) {
    body.SetLayer(engine::LayerMask::NameToLayer("Actor"));
    auto* capsule = body.AddComponent<engine::CapsuleCollider>();
    capsule->SetRadius(0.3f);
    capsule->SetHeight(1.7f);
    // Half the height, 1.7 / 2 = 0.85, puts the capsule's lower end at the body's origin, so
    // change the two together.
    capsule->SetCenter({0, 0.85f, 0});
    engine::GameObject* mesh = engine::GameObject::Create("Body");
    mesh->transform().SetParent(&body.transform(), false);
    auto* renderer = mesh->AddComponent<engine::SkinnedMeshRenderer>();
    mesh->AddComponent<engine::Animator>();  // idle for a walker; a critter wearing the body drives it
    auto* npc = body.AddComponent<AmbientNPC>();
    npc->SetVOData(voice);
    npc->SetClothing({renderer}, std::move(clothes));
}

void LoadCityCrowd() {
    NPCVOData* voice = PedestrianVoice();
    std::vector<engine::Ref<engine::Material>> clothes;
    for (const char* name : kClothes) clothes.emplace_back(engine::Assets::Create<engine::Material>(name));
    auto* database = engine::Assets::Create<NPCDatabase>("NPCDatabase");
    for (int i = 1; i <= kCityPedestrianTemplates; ++i) {
        const engine::Ref<NPCVOData> voiceRef(voice);
        // The callback can run long after this function has returned, so it captures the voice and
        // the clothes by value; references to these locals would dangle.
        database->npcs.emplace_back(engine::Assets::Create<engine::Prefab>(
            fmt::format("Pedestrian {:02}", i), [voiceRef, clothes](engine::GameObject& body) {
                BuildPedestrian(body, voiceRef.Get(), clothes);
            }));
    }
}

const engine::PreloadedAsset kCrowd(&LoadCityCrowd);

}  // namespace

void BuildCityWalkways() {
    for (const CityWalkway& walkway : kCityWalkways) {
        engine::GameObject* object = engine::GameObject::Create(walkway.name);
        auto* path = object->AddComponent<engine::PathComponent>();
        // The final argument closes the loop: on Gate Street the fourth corner (8, 0, 92) joins
        // back to the first (8, 0, 72). Measured straight between corners that lap is 27 + 20 + 27
        // + 20 = 94 m, a little over a minute at 1.4 m/s.
        path->SetPath(engine::BezierPath::Through({walkway.corners.begin(), walkway.corners.end()}, true));
        auto* route = object->AddComponent<NPCRoute>();
        route->SetPath(path);
        route->SetWalkSpeed(kCityWalkSpeed);
        route->SetSpawnDistance(kCitySpawnDistance);
    }
}

}  // namespace veyran::content
