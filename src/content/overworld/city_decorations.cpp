/*
 * Builds the plaza's bunting, lanterns and pipe sculpture from paths. The bunting's object owns
 * the ring, and both the drawn line and the row of lanterns follow that one path, so changing the
 * ring moves them together. The sculpture has its own open path, which a tube is built around.
 * Each path is set before the components that use it are configured.
 */
#include "content/overworld/city_decorations.h"

#include <vector>

#include "engine/core/bezier_path.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/path_component.h"
#include "engine/scene/prefab.h"
#include "world/props/instantiate_along_path.h"
#include "world/props/line_renderer_on_path.h"
#include "world/props/spaghetti_creator.h"

namespace veyran::content {
namespace {

using engine::Vector3;

constexpr const char* kLanternTemplate = "Props/PlazaLantern";

// Looks the template up by name first, so building the plaza a second time reuses the prefab and
// does not create it again.
engine::Prefab* PlazaLantern() {
    if (auto* found = engine::Assets::Find<engine::Prefab>(kLanternTemplate)) return found;
    return engine::Assets::Create<engine::Prefab>(kLanternTemplate, [](engine::GameObject& root) {
        root.AddComponent<engine::MeshRenderer>();
        root.AddComponent<engine::Light>();
    });
}

engine::GameObject* Placed(const char* name, const Vector3& position) {
    engine::GameObject* object = engine::GameObject::Create(name);
    object->transform().SetPosition(position);
    return object;
}

}  // namespace

void BuildCityDecorations(const engine::Vector3& place) {
    // The bunting's ring, in its object's space: the object hangs it at its height.
    engine::GameObject* bunting = Placed(kPlazaBuntingName, place + Vector3(0, kPlazaBuntingHeight, 0));
    auto* ring = bunting->AddComponent<engine::PathComponent>();
    const float r = kPlazaBuntingRadius;
    // Four points a quarter turn apart, closed into a ring. At the default place, (10, 0, 115),
    // the first point (6, 0, 0) lands at (16, 4.5, 115) in the world.
    ring->SetPath(engine::BezierPath::Through({{r, 0, 0}, {0, 0, r}, {-r, 0, 0}, {0, 0, -r}}, true));
    auto* line = bunting->AddComponent<engine::LineRenderer>();
    line->SetWidths(0.05f, 0.05f);
    auto* onRing = bunting->AddComponent<LineRendererOnPath>();
    onRing->SetPath(ring);
    onRing->SetLine(line);

    // The lanterns are laid along the ring as the editor lays them, once, when the plaza is built.
    engine::GameObject* lanterns = Placed(kPlazaLanternsName, place);
    auto* along = lanterns->AddComponent<InstantiateAlongPath>();
    along->SetTemplate(PlazaLantern());
    along->SetPath(ring);
    along->SetCount(kPlazaLanterns);
    // Comes last because it lays the lanterns there and then, from the template, path and count
    // set above. Eight on a closed ring is one every 45 degrees.
    along->Create();

    // The sculpture's bent path rises from its plinth in three bends; its corners keep their shape.
    engine::GameObject* sculpture = Placed(kPlazaSculptureName, place + Vector3(0, 1, 0));
    auto* bends = sculpture->AddComponent<engine::PathComponent>();
    // The first and last points are the pipe's ends and the three between them are its bends. The
    // object stands 1 m up, so the tip at 3.5 is 4.5 m above a place at height 0.
    bends->SetPath(
        engine::BezierPath::Through({{0, 0, 0}, {0, 1.5f, 0}, {1, 2, 0}, {1, 3, 1}, {0, 3.5f, 1}}));
    auto* holder = sculpture->AddComponent<engine::MeshFilter>();
    sculpture->AddComponent<engine::MeshRenderer>();
    auto* tube = sculpture->AddComponent<SpaghettiCreator>();
    tube->SetPath(bends);
    tube->SetMeshFilter(holder);
    tube->SetSides(kPlazaSculptureSides);
    tube->SetThiccness(0.12f);
    tube->SetNumSegments(kPlazaSculptureSegments);
    // The tube is built at start and not here, so its path, mesh filter and sizes must all be set
    // by then.
    tube->SetBuildAtStart(true);
}

}  // namespace veyran::content
