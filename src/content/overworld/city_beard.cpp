#include "content/overworld/city_beard.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "content/assets/mission_offer.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/render/particle_system.h"
#include "engine/render/screen.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/startup.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "foundation/localisation/lingva_data.h"
#include "foundation/utility/global_references.h"
#include "player/camera/camera_zone_static.h"
#include "player/camera/trigger_object_camera_zone.h"
#include "story/activities/beard_game.h"
#include "story/missions/mission_data.h"
#include "story/missions/mission_step_instance.h"

namespace veyran::content {
namespace {

using engine::Vector3;

constexpr const char* kStepTemplate = "Missions/GrowBramsBeard/BeardScene";
constexpr const char* kCursorTemplate = "Missions/GrowBramsBeard/Cursor";
constexpr const char* kHeadName = "Bram Head";
constexpr float kFaceFront = 0.15f;     // metres from his head's centre to the front of his face
constexpr float kStationDistance = 1;   // metres from a station to his face
constexpr float kStationRaise = 0.05f;  // metres a station stands above his head's centre
constexpr float kZoneFov = 60;          // degrees: the camera zone's own
// His left cheek, his chin, his right cheek: he faces -z, so his left is +x.
constexpr std::array<float, BeardGame::kStations> kStationAcross{0.15f, 0, -0.15f};
constexpr int kHairColumns = 5, kHairRows = 4;  // a station's hairs, in viewport steps of 0.01
static_assert(kHairColumns * kHairRows == kCityBeardHairsPerStation);

MissionOffer BramsOffer() {
    MissionOffer offer;
    offer.conversation = "Conversations/CityBeard";
    offer.giverCharacter = "Characters/Bram";
    offer.giverName = "Bram";
    offer.mission = kCityBeardMission;
    offer.greeting = "A fire-breather sneezed at me, lad. My beard went up in one puff.";
    offer.question = "Will you pour my tonic on and grow it back?";
    offer.refused = "Then I'll keep my chin out of the wind.";
    offer.thanks = "Pour where the stubble is, and mind my nose.";
    return offer;
}

Corvo::Lingva::LingvaData* Text(const std::string& name, const char* english) {
    if (auto* found = engine::Assets::Find<Corvo::Lingva::LingvaData>(name)) return found;
    return engine::Assets::Create<Corvo::Lingva::LingvaData>(
        name, std::vector<Corvo::Lingva::LingvaLine>{{Corvo::Lingva::LingvaLanguage::English, english}});
}

engine::Prefab* CursorTemplate() {
    if (auto* found = engine::Assets::Find<engine::Prefab>(kCursorTemplate)) return found;
    return engine::Assets::Create<engine::Prefab>(kCursorTemplate, [](engine::GameObject& root) {
        engine::GameObject* pour = engine::GameObject::Create("Tonic Pour");
        pour->transform().SetParent(&root.transform(), false);
        pour->AddComponent<engine::ParticleSystem>();
    });
}

// Tells the log how the scene goes: each station's next control, each move and the end.
class BeardReport : public engine::Component {
public:
    void Watch(BeardGame* game) { game_ = game; }

private:
    void Update() override {
        const BeardGame* game = game_.Get();
        if (!game || reportedEnd_) return;
        if (game->gameFinished()) {
            reportedEnd_ = true;
            engine::Log::Message("Beard: Bram's beard is grown");
            return;
        }
        if (game->currentCameraPosition() != station_) {
            station_ = game->currentCameraPosition();
            offered_ = false;
            engine::Log::Message("Beard: the camera moves to station {}", station_ + 1);
        }
        if (game->nextHUDControlActive() && !offered_) {
            offered_ = true;
            engine::Log::Message("Beard: station {} has grown; the next control is offered", station_ + 1);
        }
    }

    engine::Ref<BeardGame> game_;
    int station_ = 0;
    bool offered_ = false;
    bool reportedEnd_ = false;
};

engine::GameObject* Child(const char* name, engine::GameObject& parent, const Vector3& world) {
    engine::GameObject* child = engine::GameObject::Create(name);
    child->transform().SetParent(&parent.transform(), false);
    child->transform().SetPosition(world);
    return child;
}

// The scene before Bram, built where his head stands: the stations, the camera zone that the first
// player's camera takes while he stands before Bram, the hairs each station's camera sees under the
// cursor's pour, and the game that ends the mission.
void BuildBeardScene(engine::GameObject& root) {
    root.AddComponent<MissionStepInstance>();
    engine::GameObject* head = engine::GameObject::Find(kHeadName);
    if (!head) {
        engine::Log::Error("Bram's beard scene: \"{}\" is not in the world; the scene is empty.", kHeadName);
        return;
    }
    const Vector3 centre = head->transform().position();
    const float faceZ = centre.z - kFaceFront;
    const float halfHeight = std::tan(kZoneFov / 2 * engine::math::kDeg2Rad) * kStationDistance;
    const float halfWidth = halfHeight * engine::Screen::aspect();

    engine::GameObject* scene = Child("Beard Scene", root, centre);
    auto* game = scene->AddComponent<BeardGame>();
    engine::GameObject* beard = Child("Bram Beard", *scene, centre);
    for (int s = 0; s < BeardGame::kStations; ++s) {
        const Vector3 station{centre.x + kStationAcross[static_cast<size_t>(s)], centre.y + kStationRaise,
                              faceZ - kStationDistance};
        game->_cameraPositions.emplace_back(
            Child(("Beard Station " + std::to_string(s + 1)).c_str(), *scene, station));
        // On his face, where this station's camera sees the pour of a cursor left at its start.
        for (int column = 0; column < kHairColumns; ++column)
            for (int row = 0; row < kHairRows; ++row) {
                const float vx = 0.01f * (static_cast<float>(column) - (kHairColumns - 1) / 2.0f);
                const float vy =
                    -BeardGame::kPourOffset + 0.01f * (static_cast<float>(row) - (kHairRows - 1) / 2.0f);
                const Vector3 at{station.x + 2 * vx * halfWidth, station.y + 2 * vy * halfHeight, faceZ};
                game->_beardHairs.emplace_back(Child("Beard Hair", *beard, at));
            }
    }
    game->_beardParents.emplace_back(beard);
    game->_headJoints.emplace_back(head);

    // The shot stands on the zone's own object, which the game carries from station to station.
    engine::GameObject* shot =
        Child("Beard Camera", *scene, game->_cameraPositions[0]->transform().position());
    auto* zone = shot->AddComponent<CameraZone_Static>();
    zone->_cameraPosition = shot;
    zone->_fov = kZoneFov;
    game->_cameraZone = zone;
    engine::GameObject* stand = Child("Beard Camera Volume", *scene, {centre.x, 1, faceZ - 2});
    stand->SetLayer(engine::LayerMask::NameToLayer("Trigger"));
    auto* box = stand->AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize({4, 2, 4});
    stand->AddComponent<TriggerObject_CameraZone>()->_cameraZone = zone;

    game->_cursorPrefab = CursorTemplate();
    if (const GlobalReferences* globals = GlobalReferences::instance())
        game->_keyboardData = globals->keyboardDevice;
    game->_moveLingva = Text("Text/BeardGame/Move", "Aim the tonic");
    game->_pourLingva = Text("Text/BeardGame/Pour", "Pour");
    game->_nextLingva = Text("Text/BeardGame/Next", "Next");
    game->_pourEvent = "event:/City/Beard/Pour";
    game->_hairGrowEvent = "event:/City/Beard/HairGrow";
    game->_endTriggers.push_back(QuietGiverTrigger(kCityBeardGiverName));
    game->_endTriggers.push_back(SharedEventTrigger("MissionComplete", "Mission", CityBeardMission()));
    scene->AddComponent<BeardReport>()->Watch(game);
}

// The mission loads with the game, as the table that names it does (see the forest's story).
const engine::PreloadedAsset kCityBeardMissionAsset([] {
    AddToMissionDatabase(CityBeardMission(), "GrowBramsBeard");
});

}  // namespace

MissionData* CityBeardMission() {
    return OneStepMission(kCityBeardMission, "Grow Bram's beard",
                          "Old Bram of the city asked for his singed beard to be grown back with his tonic.");
}

void BuildCityBeard(const engine::Vector3& feet) {
    SetErrandScene(CityBeardMission(), "GrowBramsBeard", kStepTemplate, &BuildBeardScene);
    engine::GameObject* bram = BuildMissionGiver(kCityBeardGiverName, BramsOffer(), feet, 180);
    engine::GameObject* head = engine::GameObject::Create(kHeadName);
    head->transform().SetParent(&bram->transform(), false);
    head->transform().SetLocalPosition({0, kCityBeardFaceHeight, 0});
}

}  // namespace veyran::content
