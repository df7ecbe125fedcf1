/*
 * Gives chase tests a fixture to derive from. The constructor fills one GlobalReferences asset
 * with the event assets and lays the floor, and as a base class constructor it finishes before a
 * derived fixture or a test body creates anything of its own. The helpers then add players, paths
 * and plain markers on demand and hand back what they made, so a test composes its scene from
 * them.
 */
#pragma once

// The smallest world a chase runs in: a floor on "Ground", the shared chase, fade and teleport events, and
// players who can be teleported. Paths run straight along +z with a vertex every metre, so a path
// distance reads as a z coordinate.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/heroes/hero_builder.h"
#include "engine/core/bezier_path.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/path_component.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "foundation/utility/global_references.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "player/actor/actor_teleport.h"
#include "support/runtime_fixture.h"

namespace veyran::testing {

class ChaseWorld : public RuntimeTest {
protected:
    using GameEventData = Corvo::Common::GameEvents::GameEventData;

    ChaseWorld() {
        globals = engine::Assets::Create<GlobalReferences>("GlobalReferences");
        globals->teleportPlayerToObjectEvent =
            engine::Assets::Create<GameEventData>("TeleportPlayerToObject");
        globals->teleportPlayerToPositionEvent =
            engine::Assets::Create<GameEventData>("TeleportPlayerToPosition");
        globals->chaseStartEvent = engine::Assets::Create<GameEventData>("ChaseStart");
        globals->chaseResetEvent = engine::Assets::Create<GameEventData>("ChaseReset");
        globals->fadeToBlackTrigger =
            Corvo::Common::GameEvents::GameEventTrigger(engine::Assets::Create<GameEventData>("FadeToBlack"));
        globals->fadeFromBlackTrigger = Corvo::Common::GameEvents::GameEventTrigger(
            engine::Assets::Create<GameEventData>("FadeFromBlack"));
        engine::GameObject* floor = engine::GameObject::Create("Floor");
        floor->SetLayer(engine::LayerMask::NameToLayer("Ground"));
        // The box is 1 m thick, so centring it at y = -0.5 puts its top at y = 0, the height at
        // which paths and feet are placed by default. It reaches 500 m from the origin each way,
        // so a longer path would run off it.
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->SetSize({1000, 1, 1000});
    }

    // A player standing at `feet`, with the teleport behaviour; the first one made leads.
    content::Hero MakePlayer(const std::string& name, const engine::Vector3& feet) {
        content::HeroOptions options;
        options.name = name;
        options.position = feet;
        options.player = false;
        options.camera = false;
        // The lambda holds a reference to name, so it must run before MakePlayer returns and must
        // not be kept for later. It adds Actor_Player itself, as options.player is off, and lists
        // both behaviours it creates.
        options.extra = [&name](engine::GameObject& o, std::vector<ActorBehaviour*>& list) {
            list.push_back(o.AddComponent<Actor_Player>());
            auto* teleport = o.AddComponent<Actor_Teleport>();
            engine::GameObject* beacon = engine::GameObject::Create(name + " Beacon");
            beacon->transform().SetParent(&o.transform(), false);
            teleport->SetTeleportBeacon(beacon);
            list.push_back(teleport);
        };
        return content::BuildHero(options);
    }

    // Straight along +z from `start`, `length` metres, a vertex every metre.
    static engine::PathComponent* MakeStraightPath(const std::string& name, float length,
                                                   engine::Vector3 start = {0, 0, 0}) {
        std::vector<engine::Vector3> vertices;
        // Both ends are included, so a length of 10 gives 11 vertices. A fraction is cut off: 10.5
        // also ends at 10 m, and a length of 0 leaves a single vertex.
        for (int i = 0; i <= static_cast<int>(length); ++i)
            vertices.push_back(start + engine::Vector3(0, 0, static_cast<float>(i)));
        return MakePath(name, std::move(vertices));
    }
    // Takes free vertices for paths that bend or climb; the list is taken by value and moved on
    // into the path.
    static engine::PathComponent* MakePath(const std::string& name, std::vector<engine::Vector3> vertices) {
        auto* path = engine::GameObject::Create(name)->AddComponent<engine::PathComponent>();
        path->SetPath(engine::BezierPath::FromVertices(std::move(vertices)));
        return path;
    }

    // An empty object that only holds a pose. The yaw is in degrees, and 0 faces along +z.
    static engine::GameObject* Marker(const std::string& name, const engine::Vector3& position,
                                      float yaw = 0) {
        engine::GameObject* marker = engine::GameObject::Create(name);
        marker->transform().SetPositionAndRotation(position, engine::math::YawRotation(yaw));
        return marker;
    }

    GlobalReferences* globals = nullptr;
};

}  // namespace veyran::testing
