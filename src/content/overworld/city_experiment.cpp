/*
 * Sets up a one-step mission in which goo is heated as it flows through a pipe. The mission is
 * registered at load; building the city then ties the step to a builder function, marks the place
 * and puts the professor there. When the step is built, that function finds the marker and
 * assembles the pipe, the burners and the game around it. From then on events carry the control:
 * one starts a round, a delayed one ends it, and a win completes the mission, while small report
 * components write the log.
 */
#include "content/overworld/city_experiment.h"

#include <iterator>
#include <string>
#include <vector>

#include "content/assets/mission_offer.h"
#include "content/sandbox/sandbox_report.h"
#include "engine/core/bezier_path.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/startup.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/path_component.h"
#include "engine/scene/prefab.h"
#include "forms/ability_objects/flammable.h"
#include "foundation/gameevents/game_event_data.h"
#include "story/activities/experiment_game.h"
#include "story/activities/experiment_game_goo.h"
#include "story/missions/mission_data.h"
#include "story/missions/mission_step_instance.h"
#include "world/props/spaghetti_creator.h"

namespace veyran::content {
namespace {

using engine::Vector3;
using namespace Corvo::Common::GameEvents;

constexpr const char* kStepTemplate = "Missions/HeatTheProfessorsGoo/Apparatus";
constexpr const char* kGooTemplate = "Missions/HeatTheProfessorsGoo/Goo";
// This name is the only link between the place chosen when the city is built and the apparatus
// built later, so the object must keep it and there should be just one.
constexpr const char* kPlaceMarker = "Professor Quill Apparatus Foot";
constexpr float kGooWidth = 0.1f;   // of the pipe, in blob units
constexpr float kGooSpeed = 0.08f;  // blob units a second: a blob takes about 13 s through the pipe

// Finds or creates by name, so everyone who asks for the same name shares one event asset. A
// raiser and a listener holding different assets would never meet.
GameEventData* Event(const char* name) {
    if (auto* found = engine::Assets::Find<GameEventData>(name)) return found;
    return engine::Assets::Create<GameEventData>(name);
}

MissionOffer QuillsOffer() {
    MissionOffer offer;
    offer.conversation = "Conversations/CityExperiment";
    offer.giverCharacter = "Characters/ProfessorQuill";
    offer.giverName = "Professor Quill";
    offer.mission = kCityExperimentMission;
    offer.greeting = "My goo must cook as it flows, and my burners will not light.";
    offer.question = "Could your fiery friend warm them for me?";
    offer.refused = "Then science waits another day.";
    offer.thanks = "Light both burners under the pipe, lad.";
    return offer;
}

// Made once and found again after. The three colours fit the two burners, for heat levels 0, 1 and
// 2; a third burner would call for a fourth colour.
engine::Prefab* GooTemplate() {
    if (auto* found = engine::Assets::Find<engine::Prefab>(kGooTemplate)) return found;
    return engine::Assets::Create<engine::Prefab>(kGooTemplate, [](engine::GameObject& root) {
        auto* renderer = root.AddComponent<engine::MeshRenderer>();
        renderer->SetSharedMaterial(engine::Assets::Create<engine::Material>("Materials/ExperimentGoo"));
        auto* goo = root.AddComponent<ExperimentGame_Goo>();
        goo->SetGooRenderer(renderer);
        goo->SetGooWidth(kGooWidth);
        goo->SetGooSpeed(kGooSpeed);
        // Cold green, warm amber, hot red: one colour per heat level and one for none.
        goo->SetGooColors({{0.3f, 0.9f, 0.3f, 1}, {1.0f, 0.7f, 0.2f, 1}, {1.0f, 0.2f, 0.1f, 1}});
    });
}

// Tells the log each blob's score as it leaves the pipe.
class ExperimentReport : public engine::Component {
public:
    void Watch(ExperimentGame* game) { game_ = game; }

private:
    // Works out departures from the number of live blobs, comparing this frame with the last. A
    // rise from 0 to 1 passes silently; the fall from 1 to 0 writes one line with the score.
    void Update() override {
        const ExperimentGame* game = game_.Get();
        if (!game) return;
        // A blob scores as it leaves and is gone by the next frame.
        const int goos = game->liveGoos();
        if (goos < goos_)
            engine::Log::Message("Experiment: a blob leaves the pipe; the score is {}", game->score());
        // Stored on a rise as well as on a fall, otherwise the next departure would be compared
        // with an old count.
        goos_ = goos;
    }

    engine::Ref<ExperimentGame> game_;
    int goos_ = 0;
};

// Adds one report component for each event. The line is copied into the callback because it is
// needed whenever the event is raised, long after this call.
void Report(engine::GameObject& owner, GameEventData* event, std::string line) {
    auto* report = owner.AddComponent<SandboxReport>();
    report->SetGameEvent(event);
    report->SetLine([line](const GameEventInfo&) { return line; });
}

// Parents first and then sets the world position, so callers can give world points at any depth,
// as for the flame under a burner under the apparatus.
engine::GameObject* Child(const std::string& name, engine::GameObject& parent, const Vector3& world) {
    engine::GameObject* child = engine::GameObject::Create(name);
    child->transform().SetParent(&parent.transform(), false);
    child->transform().SetPosition(world);
    return child;
}

// The apparatus at the professor's place: the pipe with its tube, the burners under it, and the game.
void BuildApparatus(engine::GameObject& root) {
    // Added before the marker is looked for, so the step's root carries its instance even when the
    // function returns early.
    root.AddComponent<MissionStepInstance>();
    const engine::GameObject* marker = engine::GameObject::Find(kPlaceMarker);
    if (!marker) {
        engine::Log::Error("Professor Quill's apparatus: \"{}\" is not in the world; the step is empty.",
                           kPlaceMarker);
        return;
    }
    const Vector3 place = marker->transform().position();
    // The batch lasts until the function returns, by which time all the setters below have run.
    // Ending it sooner could wake the game before its lists and events are in place.
    engine::CreationBatch batch;  // the game and the reports subscribe as they wake
    engine::GameObject* apparatus = Child("Experiment Apparatus", root, place);

    // The pipe: blobs ride its object from its local origin, and its glass is a tube round its line.
    engine::GameObject* pipe = Child("Experiment Pipe", *apparatus, place + kCityExperimentPipeFrom);
    auto* line = pipe->AddComponent<engine::PathComponent>();
    // The vertices are relative to the pipe's object, which already stands at the pipe's start,
    // hence the subtraction: (0, 1.4, 8) - (0, 1.4, 2) gives a straight run of 6 m along z.
    line->SetPath(
        engine::BezierPath::FromVertices({{0, 0, 0}, kCityExperimentPipeTo - kCityExperimentPipeFrom}));
    auto* glass = pipe->AddComponent<SpaghettiCreator>();
    glass->SetPath(line);
    glass->SetMeshFilter(pipe->AddComponent<engine::MeshFilter>());
    pipe->AddComponent<engine::MeshRenderer>();
    glass->SetSides(8);
    glass->SetThiccness(0.15f);
    glass->SetBuildAtStart(true);

    auto* game = apparatus->AddComponent<ExperimentGame>();
    GameEventData* lit = Event("City/ExperimentBurnerLit");
    std::vector<float> along;
    std::vector<engine::Ref<engine::GameObject>> points;
    std::vector<engine::Ref<Flammable>> burners;
    for (size_t i = 0; i < std::size(kCityExperimentBurnAt); ++i) {
        const float t = kCityExperimentBurnAt[i];
        // Finds the spot on the pipe at fraction t. With the pipe from z = 2 to z = 8, 0.4 gives 2
        // + 0.4 * 6 = 4.4 and 0.8 gives 6.8, so the burners stand 2.4 m apart.
        Vector3 under =
            place + kCityExperimentPipeFrom + (kCityExperimentPipeTo - kCityExperimentPipeFrom) * t;
        // The pipe hangs 1.4 m up; this brings the point down to the height of the apparatus's
        // foot.
        under.y = place.y;
        engine::GameObject* point =
            Child("Experiment Heating Point " + std::to_string(i + 1), *apparatus, under);
        // Raised by half of the 0.5 m box, so the burner rests on the ground and does not sink
        // into it.
        engine::GameObject* burner =
            Child("Experiment Burner " + std::to_string(i + 1), *apparatus, under + Vector3(0, 0.25f, 0));
        burner->SetLayer(engine::LayerMask::NameToLayer("Ground"));
        burner->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
        auto* flame = burner->AddComponent<Flammable>();
        flame->SetInfiniteBurnTime(true);  // once lit, a burner burns for the rest of the experiment
        engine::GameObject* fire = Child(burner->name() + " Flame", *burner, burner->transform().position());
        flame->SetFireParticles(fire->AddComponent<engine::ParticleSystem>());
        flame->SetLightEvents({GameEventTrigger(lit)});
        // The three lists run in parallel: entry i of each describes the same burner, so they must
        // be filled together and in the same order.
        along.push_back(t);
        points.emplace_back(point);
        burners.emplace_back(flame);
    }
    game->SetGooPrefab(GooTemplate());
    game->SetGooParent(pipe);
    game->SetBurnPipeLocations(std::move(along));
    game->SetBurnWorldLocations(std::move(points));
    game->SetFlammables(std::move(burners));
    game->SetScoreNeeded(kCityExperimentScoreNeeded);

    // Each round ends by itself after its length: the over event goes out that long after it begins.
    GameEventData* over = Event("City/ExperimentOver");
    GameEventData* round = Event("City/ExperimentRound");
    GameEventData* won = Event("City/ExperimentWon");
    // The game is given the same event asset that the delayed trigger below raises. With two
    // different assets the timer would run out without the game hearing of it.
    game->SetExperimentOverEvent(over);
    GameEventTrigger ends(over);
    ends.delay = kCityExperimentRound;
    ends.delayType = TimeType::Scaled;
    // Both triggers go out as a round is set up: the first announces it at once, the second waits
    // out the round's 45 seconds of game time.
    game->SetEventsOnInitialize({GameEventTrigger(round), std::move(ends)});
    // A win raises three things: the event the log reports, the trigger for the professor by his
    // name, and the shared completion event, which carries the mission itself so that listeners
    // can tell which one is done.
    game->SetEventsOnWin({GameEventTrigger(won), QuietGiverTrigger(kCityExperimentGiverName),
                          SharedEventTrigger("MissionComplete", "Mission", CityExperimentMission())});

    Report(*apparatus, lit, "Experiment: a burner is lit");
    Report(*apparatus, round, "Experiment: a round begins");
    Report(*apparatus, won, "Experiment: the goo is cooked; the experiment is won");
    apparatus->AddComponent<ExperimentReport>()->Watch(game);
}

// The mission loads with the game, as the table that names it does (see the forest's story).
const engine::PreloadedAsset kCityExperimentMissionAsset([] {
    AddToMissionDatabase(CityExperimentMission(), "HeatTheProfessorsGoo");
});

}  // namespace

MissionData* CityExperimentMission() {
    return OneStepMission(
        kCityExperimentMission, "Heat the professor's goo",
        "Professor Quill asked for his burners to be lit so that his goo cooks as it flows.");
}

// The step's builder receives only its root object, so the place cannot be passed to it; the
// marker made here keeps it until then and has to be in the world before the step is built. With
// the default place the professor stands at (-6.8, 0, 100), turned 270 degrees to face west.
void BuildCityExperiment(const engine::Vector3& place) {
    SetErrandScene(CityExperimentMission(), "HeatTheProfessorsGoo", kStepTemplate, &BuildApparatus);
    engine::GameObject::Create(kPlaceMarker)->transform().SetPosition(place);
    BuildMissionGiver(kCityExperimentGiverName, QuillsOffer(), place + kCityExperimentGiver, 270);
}

}  // namespace veyran::content
