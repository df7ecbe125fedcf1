#include "content/overworld/city_movers.h"

#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "content/sandbox/sandbox_report.h"
#include "engine/core/bezier_path.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/path_component.h"
#include "engine/scene/transform.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "player/movement/actor_movement.h"
#include "player/movement/custom_character_controller.h"
#include "world/movers/elevator.h"
#include "world/movers/move_along_path.h"
#include "world/movers/move_along_path_activator.h"
#include "world/movers/moving_platform.h"

namespace veyran::content {
namespace {

constexpr float kDeckSize = 4;           // metres square
constexpr float kDeckThickness = 0.25f;  // metres
constexpr int kOvalVertices = 32;

// One line when a player boards a moving platform, one when he jumps on it and one when he leaves it,
// with how far it carried him.
class RideReport : public engine::Component {
private:
    struct Rider {
        engine::Ref<Actor> player;
        engine::Ref<MovingPlatform> platform;  // the one he stands on, or none
        engine::Vector3 boardedAt{0, 0, 0};
        bool grounded = true;
    };

    void Update() override {
        const std::vector<engine::Ref<Actor>>& players = Actor_Player::players();
        for (const engine::Ref<Actor>& entry : players) {
            Actor* player = entry.Get();
            if (!player) continue;
            Rider& rider = RiderFor(*player);
            const CustomCharacterController* controller = ControllerOf(*player);
            const bool grounded = controller && controller->grounded();
            // Leaving the deck upward is a jump; walking or being carried off it is not.
            if (rider.grounded && !grounded && controller && controller->fallSpeed() > 0)
                if (const MovingPlatform* platform = rider.platform.Get())
                    SayOfHero(player, fmt::format("jumps on {}", platform->gameObject().name()));
            rider.grounded = grounded;
            MovingPlatform* now = controller ? controller->currentMovingPlatform() : nullptr;
            if (now == rider.platform.Get()) continue;
            const engine::Vector3 feet = player->transform().position();
            if (const MovingPlatform* before = rider.platform.Get())
                SayOfHero(player,
                          fmt::format("leaves {} at {} after riding {:.1f} m", before->gameObject().name(),
                                      WhereToATenth(feet), glm::distance(feet, rider.boardedAt)));
            rider.platform = now;
            rider.boardedAt = feet;
            if (now)
                SayOfHero(player,
                          fmt::format("boards {} at {}", now->gameObject().name(), WhereToATenth(feet)));
        }
    }

    static CustomCharacterController* ControllerOf(const Actor& player) {
        const Actor_Movement* mover = player.GetBehaviour<Actor_Movement>();
        return mover ? mover->customCharacterController() : nullptr;
    }

    Rider& RiderFor(Actor& player) {
        for (Rider& rider : riders_)
            if (rider.player.Get() == &player) return rider;
        riders_.push_back({&player, nullptr, {0, 0, 0}, true});
        return riders_.back();
    }

    std::vector<Rider> riders_;
};

// A deck whose top is at its object's origin, on the ground layer so characters stand on it.
engine::GameObject* Deck(const std::string& name, const engine::Vector3& top) {
    engine::GameObject* deck = engine::GameObject::Create(name);
    deck->SetLayer(engine::LayerMask::NameToLayer("Ground"));
    deck->transform().SetPosition(top);
    auto* box = deck->AddComponent<engine::BoxCollider>();
    box->SetSize({kDeckSize, kDeckThickness, kDeckSize});
    box->SetCenter({0, -kDeckThickness / 2, 0});
    deck->AddComponent<MovingPlatform>();
    return deck;
}

void BuildFerry(const engine::Vector3& place) {
    const engine::Vector3 dock = place + kCityFerryDock + engine::Vector3(0, kCityFerryDeckHeight, 0);
    // An oval from the dock, round through +x and back: gentle turns, so a rider is not spun.
    std::vector<engine::Vector3> oval;
    oval.reserve(kOvalVertices);
    const engine::Vector3 centre = dock + engine::Vector3(6, 0, 0);
    for (int i = 0; i < kOvalVertices; ++i) {
        const float angle = 6.2831853f * static_cast<float>(i) / kOvalVertices;
        oval.push_back(centre + engine::Vector3(-6 * std::cos(angle), 0, 3 * std::sin(angle)));
    }
    engine::GameObject* route = engine::GameObject::Create(std::string(kCityFerryName) + " Route");
    auto* path = route->AddComponent<engine::PathComponent>();
    path->SetPath(engine::BezierPath::FromVertices(std::move(oval), true));

    engine::GameObject* deck = Deck(kCityFerryName, dock);
    // The mover and its caller stand at the dock, where a player steps up to the ferry.
    engine::GameObject* pilot = engine::GameObject::Create(std::string(kCityFerryName) + " Pilot");
    pilot->transform().SetPosition(dock);
    auto* mover = pilot->AddComponent<MoveAlongPath>();
    mover->SetPath(path);
    mover->SetRoot(&deck->transform());
    mover->SetSpeed(kCityFerrySpeed);
    mover->SetLoop(true);
    auto* caller = pilot->AddComponent<MoveAlongPathActivator>();
    caller->SetPathMover(mover);
    caller->SetActivationDistance(kCityFerryCallDistance);
    caller->SetTrackOnAwake(true);
}

void BuildLift(const engine::Vector3& place) {
    engine::GameObject* deck =
        Deck(kCityLiftName, place + kCityLiftFoot + engine::Vector3(0, kCityFerryDeckHeight, 0));
    auto* lift = deck->AddComponent<Elevator>();
    lift->SetEndPoints({0, 0, 0}, {0, kCityLiftRise, 0});
    lift->SetMoveSpeed(kCityLiftSpeed);
}

}  // namespace

void BuildCityMovers(const engine::Vector3& place) {
    BuildFerry(place);
    BuildLift(place);
    engine::GameObject::Create("Ride Report")->AddComponent<RideReport>();
}

}  // namespace veyran::content
