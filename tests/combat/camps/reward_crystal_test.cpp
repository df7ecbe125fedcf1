/*
 * Takes reward crystals from shielded to revealed to broken and checks what the player sees, what
 * is written to the save files and what the map shows. The fixture starts the save system and the
 * camp and map managers first, then builds camps whose crystals share one reveal event. A test
 * usually spawns the camp's enemies, reveals the crystal through that event and strikes its
 * hitbox, in that order, because hits on a shielded crystal count for nothing. Camp progress lives
 * in static managers, so the restart test has to relaunch and load before it can tell saved state
 * from remembered state.
 */
#include "combat/camps/reward_crystal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "combat/attacks/attack_target.h"
#include "combat/camps/enemy_camp_saving.h"
#include "combat/camps/void_camp_data.h"
#include "combat/camps/void_camp_database.h"
#include "combat/damage/hitbox_root.h"
#include "combat/enemies/enemy_spawn_group.h"
#include "content/heroes/hero_builder.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_info.h"
#include "foundation/gameevents/game_event_manager.h"
#include "player/actor/actor.h"
#include "player/camera/actor_camera2.h"
#include "player/camera/camera_zone.h"
#include "player/movement/actor_movement.h"
#include "player/multiplayer/multiplayer.h"
#include "progression/economy/points_of_interest.h"
#include "progression/saving/save_system_fixture.h"
#include "story/activities/cutscenes.h"

namespace {

using Corvo::Common::GameEvents::GameEventData;
using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventManager;
using Corvo::Common::GameEvents::GameEventTrigger;
using POIState = PointOfInterest::POIState;

// One camp's crystal with its shield, models, hitbox, lock-on target, camp group and camera zone,
// over the desktop save back end in a folder of the test's own.
struct Camp {
    RewardCrystal* crystal = nullptr;
    EnemySpawnGroup* group = nullptr;
    HitboxRoot* hitbox = nullptr;
    AttackTarget* target = nullptr;
    CameraZone* zone = nullptr;
    engine::GameObject* shield = nullptr;
    engine::GameObject* mesh = nullptr;
    engine::GameObject* brokenMesh = nullptr;
    int rewards = 0;  // runs of the break triggers

    // Asks for the flag, the shield object and the hitbox together because they do not change at
    // the same moment. During a camera cut the flag is down while the shield still stands, and
    // that state must not pass as shielded.
    bool shielded() const {
        return !crystal->shieldDown() && shield->activeSelf() && !hitbox->gameObject().activeSelf();
    }
};

class RewardCrystalTest : public veyran::testing::SaveSystemTest {
protected:
    void SetUp() override {
        SaveSystemTest::SetUp();
        Launch();
    }

    // The save system, the camp and map managers, the shared reveal event and the camps' data.
    void Launch() {
        // The save system comes up before the managers that keep their progress in it, and one
        // frame passes before the active slot is asked for.
        StartSaveSystem();
        EnemyCampSaving::Initialize();
        PointsOfInterest::Initialize();
        StepFrames(1);
        ASSERT_NE(Saving::activeSlot(), nullptr);
        // Launch runs a second time in the restart test, so these pointers are set anew here;
        // camps made before that belong to the earlier run.
        reveal = engine::Assets::Create<GameEventData>("RevealRewardCrystal");
        database = engine::Assets::Create<VoidCampDatabase>("VoidCampDatabase");
        forest = AddCampData("ForestCamp", "camp.forest");
        city = AddCampData("CityCamp", "camp.city");
    }

    VoidCampData* AddCampData(const std::string& name, const std::string& id) {
        auto* data = engine::Assets::Create<VoidCampData>(name);
        data->id = id;
        // The id goes into both the camp's data and the database entry, and the two must agree:
        // progress is stored by id, while lookups go through the entries.
        database->databaseEntries.push_back({id, data});
        return data;
    }

    // Builds a camp and fills in the crystal's fields by hand. Without data the crystal goes by
    // its own unique id, which is the name given here. Without the camera cut a reveal takes full
    // effect inside the call, so tests that are not about the cut switch it off.
    Camp& MakeCamp(const std::string& name, VoidCampData* data, bool useCameraCut = true,
                   bool saveCrystal = true) {
        // Heap-held: the reward counter is captured by the break trigger's listener.
        Camp& camp = *camps.emplace_back(std::make_unique<Camp>());
        // Spans the rest of the function, so the objects are made and the crystal's references are
        // filled in within one batch.
        engine::CreationBatch batch(world());
        engine::GameObject* root = engine::GameObject::Create(name);
        auto child = [root](const std::string& childName) {
            engine::GameObject* o = engine::GameObject::Create(childName);
            o->transform().SetParent(&root->transform(), false);
            return o;
        };
        camp.shield = child("Shield");
        camp.mesh = child("Mesh");
        camp.brokenMesh = child("BrokenMesh");
        camp.hitbox = child("Hitbox")->AddComponent<HitboxRoot>();
        camp.target = root->AddComponent<AttackTarget>();
        // The group and the zone stand apart from the crystal's object, so they outlive it when a
        // test destroys or deactivates the crystal and then looks at the zone.
        camp.group = engine::GameObject::Create(name + "Group")->AddComponent<EnemySpawnGroup>();
        camp.zone = engine::GameObject::Create(name + "Zone")->AddComponent<CameraZone>();
        // No transition time, so the checks after a cut need not wait for the zone's camera to
        // blend.
        camp.zone->_transitionLength = 0;

        RewardCrystal* crystal = camp.crystal = root->AddComponent<RewardCrystal>();
        crystal->voidCampData = data;
        crystal->_uniqueID = name;
        crystal->_useCameraCut = useCameraCut;
        crystal->_saveCrystal = saveCrystal;
        // Three points, which the tests spend as 1, 0.5 and 1.5 or in a single blow of 3.
        crystal->_startingHealth = 3;
        crystal->_hitbox = camp.hitbox;
        crystal->_mesh = camp.mesh;
        crystal->_brokenMesh = camp.brokenMesh;
        crystal->_spawnPoint = child("SpawnPoint");
        crystal->_shield = camp.shield;
        crystal->_revealRewardCrystalEvent = reveal;
        crystal->_cameraZone = camp.zone;
        crystal->_spawnGroup = camp.group;
        crystal->_attackTarget = camp.target;
        // A reward event of the camp's own, named after it, so that breaking one crystal leaves
        // another camp's counter alone.
        GameEventTrigger reward(engine::Assets::Create<GameEventData>(name + "Reward"));
        GameEventManager::AddListener(reward.gameEventData.Get(),
                                      [&camp](const GameEventInfo&) { ++camp.rewards; });
        crystal->_eventsOnBreak.push_back(reward);
        return camp;
    }

    // All crystals listen to the same event; the object in the payload says which of them is
    // meant.
    void Reveal(const Camp& camp) {
        GameEventInfo payload;
        payload.PutObject(RewardCrystal::kCrystalPayload, &camp.crystal->gameObject());
        GameEventManager::Invoke(reveal, payload);
    }

    // Hits through the hitbox as a player's attack would. The default force points along z, and a
    // zero force is allowed.
    static void Strike(const Camp& camp, float amount, const engine::Vector3& force = {0, 0, 2}) {
        DamageInfo hit;
        hit.amount = amount;
        hit.force = force;
        hit.damageTeam = DamageTeam::Player1;
        camp.hitbox->Hit(hit);
    }

    // The stored "enemycamps" array of that name; none without a file.
    std::optional<std::vector<std::string>> Stored(const char* name) const {
        // Tells a missing file from an empty array: before anything is written the answer is none,
        // while a written chunk without broken crystals gives an empty list. A file that cannot be
        // parsed also counts as none. The name has to be one of the chunk's arrays.
        const auto files = SaveFiles();
        const auto file = files.find("saving.slot1.enemycamps.sav");
        if (file == files.end()) return std::nullopt;
        std::string error;
        std::vector<std::string> warnings;
        const auto record = SaveChunk::SavableValues::FromJson(file->second, error, warnings);
        if (!record) return std::nullopt;
        return record->GetStringArray(name)->values;
    }

    // None means the map has no point for the camp, which is different from a point in an early
    // state.
    static std::optional<POIState> MapPoint(const VoidCampData* data) {
        const PointOfInterest* point = PointsOfInterest::Find(data);
        return point ? std::optional(point->poiState) : std::nullopt;
    }

    // Counts the cut's tagged sources in the player's movement and turning groups together. A held
    // player is expected to show two, a free one none; sources put there by others are not
    // counted.
    static size_t HeldByCut(Actor_Movement* mover) {
        const auto& moves = mover->movementGroup().movementSources();
        const auto& yaws = mover->yawRotationGroup().rotationSources();
        auto tagged = [](const auto* source) { return source->tag() == RewardCrystal::kCutTag; };
        return std::count_if(moves.begin(), moves.end(), tagged) +
               std::count_if(yaws.begin(), yaws.end(), tagged);
    }

    // Two players on split screen, each with his mover and camera rig.
    void TwoPlayers() {
        veyran::content::HeroOptions options;
        options.forms = false;
        options.name = "Jory";
        lead = veyran::content::BuildHero(options);
        options.name = "Dax";
        options.position = {2, 0, 0};
        second = veyran::content::BuildHero(options);
        // Begins after both heroes exist. The split is asserted because the cut tests check that
        // it is given back, which would mean nothing on a screen that was never split.
        Multiplayer::BeginMultiplayer();
        ASSERT_TRUE(Multiplayer::cameraSplit());
    }

    GameEventData* reveal = nullptr;
    VoidCampDatabase* database = nullptr;
    VoidCampData* forest = nullptr;
    VoidCampData* city = nullptr;
    // Holds the camps that the break listeners point into, so it may be cleared only once no break
    // event can reach them. References from MakeCamp end with it too.
    std::vector<std::unique_ptr<Camp>> camps;
    veyran::content::Hero lead;
    veyran::content::Hero second;
};

// ---- Seen, revealed, broken ---------------------------------------------------------------------

TEST_F(RewardCrystalTest, AFreshCampIsShieldedAndUntargetableAndItsSpawnMarksItSeenAndDiscovered) {
    Camp& camp = MakeCamp("Forest", forest);
    StepFrames(2);
    EXPECT_TRUE(camp.shielded());
    EXPECT_FALSE(camp.target->valid());  // also after the target's own start
    EXPECT_FALSE(camp.crystal->broken());
    EXPECT_TRUE(camp.mesh->activeSelf());
    EXPECT_FALSE(camp.brokenMesh->activeSelf());
    EXPECT_EQ(camp.crystal->currentHealth(), 3);

    // Nothing asks for a save here: the spawn itself has to register the camp, write the chunk and
    // put the point on the map.
    camp.group->Spawn();
    EXPECT_TRUE(EnemyCampSaving::IsCrystalSeen("camp.forest"));
    EXPECT_EQ(Stored(EnemyCampSaving::kSeenName), std::vector<std::string>{"camp.forest"});
    // An empty list and not none, since the file now exists and holds both arrays.
    EXPECT_EQ(Stored(EnemyCampSaving::kBrokenName), std::vector<std::string>{});
    EXPECT_EQ(MapPoint(forest), POIState::Discovered);
    EXPECT_EQ(MapPoint(city), std::nullopt);
}

TEST_F(RewardCrystalTest, HitsOnAShieldedCrystalDoNothingAndARevealForAnotherCrystalLeavesItShielded) {
    Camp& forestCamp = MakeCamp("Forest", forest, false);
    Camp& cityCamp = MakeCamp("City", city, false);
    StepFrames(1);
    DamageInfo blow;
    blow.amount = 10;
    // Raises the hit event directly while the hitbox object is switched off, so it is the crystal
    // itself that has to ignore the blow, 10 points against a health of 3.
    forestCamp.hitbox->hitEvent().Invoke(blow);
    EXPECT_EQ(forestCamp.crystal->currentHealth(), 3);
    EXPECT_FALSE(forestCamp.crystal->broken());

    // Both crystals hear this event, and the one not named in the payload must stay as it was.
    Reveal(cityCamp);
    EXPECT_TRUE(forestCamp.shielded());
    EXPECT_FALSE(cityCamp.shielded());
    EXPECT_TRUE(cityCamp.target->valid());
    StepFrames(1);
    EXPECT_TRUE(cityCamp.target->valid());
}

TEST_F(RewardCrystalTest, StrikesPushTheModelWhichEasesBackAndTheLastBreaksItSavesItAndCompletesTheCamp) {
    Camp& camp = MakeCamp("Forest", forest, false);
    StepFrames(1);
    camp.group->Spawn();
    Reveal(camp);

    // A force of 5 still moves the model by the fixed push distance, so the force gives the
    // direction and not the length.
    Strike(camp, 1, {0, 0, 5});
    EXPECT_EQ(camp.crystal->currentHealth(), 2);
    EXPECT_NEAR(camp.mesh->transform().localPosition().z, RewardCrystal::kHitPush, 1e-5f);
    StepFrames(1);
    // Each frame takes off a share of what is left, sixteen times the frame's length. With frames
    // of a sixtieth of a second, about 0.73 of the push would remain after one. A whole second
    // brings the model back to within the tolerance.
    EXPECT_NEAR(camp.mesh->transform().localPosition().z, RewardCrystal::kHitPush * (1 - 16 * kFrame), 1e-5f);
    StepSeconds(1);
    EXPECT_NEAR(glm::length(camp.mesh->transform().localPosition()), 0, 1e-4f);
    EXPECT_EQ(camp.rewards, 0);

    Strike(camp, 0.5f, {0, 0, 0});  // a hit without force pushes nowhere
    EXPECT_NEAR(glm::length(camp.mesh->transform().localPosition()), 0, 1e-4f);
    // Brings the damage to 1 + 0.5 + 1.5 = 3, exactly the starting health. The amounts are halves,
    // so no rounding can leave a remainder.
    Strike(camp, 1.5f);
    StepFrames(1);  // the rewards go out on the routine host
    EXPECT_TRUE(camp.crystal->broken());
    EXPECT_FALSE(camp.mesh->activeSelf());
    EXPECT_TRUE(camp.brokenMesh->activeSelf());
    EXPECT_EQ(camp.rewards, 1);
    EXPECT_EQ(Stored(EnemyCampSaving::kBrokenName), std::vector<std::string>{"camp.forest"});
    EXPECT_EQ(MapPoint(forest), POIState::Complete);

    // A broken crystal takes no more hits and gives no second reward.
    Strike(camp, 5);
    // Rewards go out a frame after the break, so a wrongly repeated one would show only after this
    // step.
    StepFrames(1);
    EXPECT_EQ(camp.crystal->currentHealth(), 0);
    EXPECT_EQ(camp.rewards, 1);
}

TEST_F(RewardCrystalTest, TheCameraCutJoinsTheScreenHoldsThePlayersInTheZoneAndGivesEverythingBack) {
    TwoPlayers();
    Camp& camp = MakeCamp("Forest", forest);
    StepFrames(1);
    // The reveal drops the flag and makes the crystal targetable at once, but leaves the shield
    // object to the cut's second step.
    Reveal(camp);
    EXPECT_TRUE(camp.target->valid());
    EXPECT_TRUE(camp.crystal->shieldDown());
    EXPECT_TRUE(camp.shield->activeSelf());  // the shield falls inside the cut

    // The small extra puts this check, and the two that follow a full step later, just past a
    // step's boundary instead of on it.
    StepSeconds(RewardCrystal::kCutStep + 0.05f);
    EXPECT_FALSE(Multiplayer::cameraSplit());
    EXPECT_TRUE(Cutscenes::inCutscene());
    EXPECT_EQ(HeldByCut(lead.mover), 2u);
    EXPECT_EQ(HeldByCut(second.mover), 2u);
    EXPECT_EQ(camp.zone->cameraZoneControllers().size(), 2u);
    EXPECT_NE(camp.zone->GetCameraSourceFromActor(second.actor), nullptr);
    EXPECT_TRUE(camp.shield->activeSelf());

    // The shield falls and the hitbox opens here, while the cutscene still holds the players.
    // Control and the split screen come back one step later.
    StepSeconds(RewardCrystal::kCutStep);
    EXPECT_FALSE(camp.shield->activeSelf());
    EXPECT_TRUE(camp.hitbox->gameObject().activeSelf());
    EXPECT_TRUE(Cutscenes::inCutscene());

    StepSeconds(RewardCrystal::kCutStep);
    EXPECT_FALSE(Cutscenes::inCutscene());
    EXPECT_TRUE(Multiplayer::cameraSplit());
    EXPECT_EQ(HeldByCut(lead.mover), 0u);
    EXPECT_EQ(HeldByCut(second.mover), 0u);
    EXPECT_TRUE(camp.zone->cameraZoneControllers().empty());
    EXPECT_TRUE(lead.cameraRig->cameraSources().empty() ||
                std::none_of(lead.cameraRig->cameraSources().begin(), lead.cameraRig->cameraSources().end(),
                             [](const CameraSource* s) { return s->tag == "CameraZone"; }));
    EXPECT_FALSE(camp.crystal->cutRunning());
}

// A crystal destroyed (or switched off with its region) in the middle of its cut must not leave
// the game in a cutscene, the players in its zone or the screen joined.
TEST_F(RewardCrystalTest, ACrystalGoneDuringItsCutGivesBackTheFlagTheZoneTheSplitAndTheTokens) {
    for (const bool destroy : {true, false}) {
        SCOPED_TRACE(destroy ? "destroyed" : "deactivated");
        // The heroes are built once and stay for the second pass, which therefore also starts from
        // the state that the first pass gave back.
        if (!lead.actor) TwoPlayers();
        // The second pass uses the other camp, so nothing of the first crystal can answer for it.
        Camp& camp = MakeCamp(destroy ? "Forest" : "City", destroy ? forest : city);
        StepFrames(1);
        Reveal(camp);
        StepSeconds(RewardCrystal::kCutStep + 0.05f);
        ASSERT_TRUE(Cutscenes::inCutscene());

        if (destroy)
            engine::Destroy(&camp.crystal->gameObject());
        else
            camp.crystal->gameObject().SetActive(false);
        // A frame for the destruction to take effect, since it is not the immediate kind. The
        // clean-up has to be complete by its end.
        StepFrames(1);
        EXPECT_FALSE(Cutscenes::inCutscene());
        EXPECT_TRUE(Multiplayer::cameraSplit());
        EXPECT_TRUE(camp.zone->cameraZoneControllers().empty());
        EXPECT_EQ(HeldByCut(lead.mover), 0u);
        EXPECT_EQ(HeldByCut(second.mover), 0u);

        // Nothing of the cut comes back later.
        StepSeconds(3 * RewardCrystal::kCutStep);
        // Three steps are the length of a whole cut, so any part of it still running would have
        // shown itself by now.
        EXPECT_FALSE(Cutscenes::inCutscene());
        EXPECT_TRUE(Multiplayer::cameraSplit());
    }
}

// ---- Loading ------------------------------------------------------------------------------------

TEST_F(RewardCrystalTest, TheSeenAndBrokenSetsAndTheMapPointsSurviveARestart) {
    {
        Camp& forestCamp = MakeCamp("Forest", forest, false);
        Camp& cityCamp = MakeCamp("City", city, false);
        StepFrames(1);
        forestCamp.group->Spawn();
        cityCamp.group->Spawn();
        Reveal(forestCamp);
        Strike(forestCamp, 3);
        ASSERT_TRUE(forestCamp.crystal->broken());
    }
    // The old camps go before the relaunch, and the scope above has already ended the references
    // to them.
    camps.clear();
    Relaunch();
    Launch();
    // Starting up is not loading: the broken set stays empty until the slot is loaded.
    EXPECT_FALSE(EnemyCampSaving::IsCrystalBroken("camp.forest"));

    Camp& forestCamp = MakeCamp("Forest", forest, false);
    Camp& cityCamp = MakeCamp("City", city, false);
    StepFrames(1);
    // The crystals are built and started before the load, so it has to change crystals already
    // standing in the scene, not just ones made later.
    EXPECT_FALSE(forestCamp.crystal->broken());
    Saving::LoadActiveSlot();
    EXPECT_TRUE(EnemyCampSaving::IsCrystalBroken("camp.forest"));
    EXPECT_FALSE(EnemyCampSaving::IsCrystalBroken("camp.city"));
    // The stored order is the order in which the camps were spawned.
    EXPECT_EQ(EnemyCampSaving::seenCrystals(), (std::vector<std::string>{"camp.forest", "camp.city"}));
    EXPECT_TRUE(forestCamp.crystal->broken());
    EXPECT_TRUE(forestCamp.crystal->shieldDown());
    EXPECT_FALSE(forestCamp.shield->activeSelf());
    // A broken crystal has no shield either, yet it must not be a target again; the lowered shield
    // alone does not make it one.
    EXPECT_FALSE(forestCamp.target->valid());
    EXPECT_TRUE(forestCamp.brokenMesh->activeSelf());
    // The city was seen but never revealed or broken, so it comes back shielded and its point
    // stays at discovered.
    EXPECT_TRUE(cityCamp.shielded());
    EXPECT_EQ(MapPoint(forest), POIState::Complete);
    EXPECT_EQ(MapPoint(city), POIState::Discovered);

    // The enemies are never saved: the camp fights anew, but the broken crystal stays broken.
    EXPECT_EQ(forestCamp.group->spawnGroupState, EnemySpawnGroup::SpawnGroupState::ReadyToSpawn);
}

TEST_F(RewardCrystalTest, ALoadPutsTheShieldBackOnARevealedCrystalAndLeavesAnUnsavedOneAlone) {
    Camp& saved = MakeCamp("Forest", forest, false);
    Camp& unsaved = MakeCamp("Loose", nullptr, false, false);
    StepFrames(1);
    EXPECT_FALSE(unsaved.crystal->shieldDown());
    unsaved.group->Spawn();
    // A crystal that is not saved must not register even as seen, though its group has spawned.
    EXPECT_TRUE(EnemyCampSaving::seenCrystals().empty());
    saved.group->Spawn();  // the chunk's file exists from here on
    Reveal(saved);
    Reveal(unsaved);
    // Leaves the crystal revealed and damaged but not broken, a state that the load turns back
    // into shielded.
    Strike(saved, 1);

    Saving::LoadActiveSlot();
    EXPECT_TRUE(saved.shielded());
    EXPECT_FALSE(saved.target->valid());
    EXPECT_FALSE(saved.crystal->broken());
    EXPECT_TRUE(unsaved.crystal->shieldDown());  // untouched by the load

    // The loose crystal still has its full 3 points, because the earlier strike hit the other one.
    // It breaks and pays its reward like any crystal, but stays out of the broken set.
    Strike(unsaved, 3);
    StepFrames(1);
    EXPECT_TRUE(unsaved.crystal->broken());
    EXPECT_EQ(unsaved.rewards, 1);
    EXPECT_TRUE(EnemyCampSaving::brokenCrystals().empty());
}

TEST_F(RewardCrystalTest, ALoadDuringTheCutEndsItBehindTheShield) {
    TwoPlayers();
    Camp& camp = MakeCamp("Forest", forest);
    StepFrames(1);
    // Writes the chunk's file, so the load in the middle of the cut has something to read.
    camp.group->Spawn();
    Reveal(camp);
    StepSeconds(RewardCrystal::kCutStep + 0.05f);
    Saving::LoadActiveSlot();
    // Checked without stepping a frame, so the load itself has to end the cut and split the screen
    // again.
    EXPECT_FALSE(Cutscenes::inCutscene());
    EXPECT_TRUE(Multiplayer::cameraSplit());
    // Runs past the moment when the cut would have dropped the shield; a routine left alive would
    // open the crystal again.
    StepSeconds(3 * RewardCrystal::kCutStep);
    EXPECT_TRUE(camp.shielded());
}

TEST_F(RewardCrystalTest, TheReturnToTheMenuEmptiesBothSetsAndACrystalWithoutCampDataUsesItsOwnId) {
    Camp& camp = MakeCamp("Loose", nullptr, false);
    StepFrames(1);
    camp.group->Spawn();
    Reveal(camp);
    Strike(camp, 3);
    // Read before any frame passes, so the break is written during the strike itself. With no camp
    // data, the entry is the crystal's own id.
    EXPECT_EQ(Stored(EnemyCampSaving::kBrokenName), std::vector<std::string>{"Loose"});
    EXPECT_TRUE(PointsOfInterest::currentPointsOfInterest().empty());  // no camp, no map point

    // Called directly in place of a real return to the menu. The checks after it look at the sets
    // in memory, not at the file.
    EnemyCampSaving::QuitReceived();
    EXPECT_TRUE(EnemyCampSaving::brokenCrystals().empty());
    EXPECT_TRUE(EnemyCampSaving::seenCrystals().empty());
}

// ---- The camp database and the map's saved points -----------------------------------------------

TEST_F(RewardCrystalTest, TheDatabaseFindsCampsBothWaysAndAnswersNoneForTheUnknown) {
    EXPECT_EQ(database->GetVoidCampFromID("camp.city"), city);
    EXPECT_EQ(database->GetIDFromVoidCamp(forest), "camp.forest");
    // The two directions answer the unknown differently: a null camp for an id, an empty optional
    // for a camp.
    EXPECT_EQ(database->GetVoidCampFromID("camp.moon"), nullptr);
    // Creating the asset does not enter it in the database, so it is a real camp that the lookup
    // cannot name.
    auto* stray = engine::Assets::Create<VoidCampData>("Stray");
    EXPECT_EQ(database->GetIDFromVoidCamp(stray), std::nullopt);
    EXPECT_EQ(database->GetIDFromVoidCamp(nullptr), std::nullopt);
}

TEST_F(RewardCrystalTest, ASavedMapPointOfAnUnknownCampIsLoggedAndTheOthersLoad) {
    // Marks the city as seen, so that its own progress amounts to discovered. The state loaded
    // later differs from that, which shows which of the two wins.
    EnemyCampSaving::RegisterSeenCrystal("camp.city");
    PointsOfInterest::AddOrUpdatePOI(city);
    SaveChunk::SavableValues& values = PointsOfInterest::saveChunk()->savableValues();
    PointsOfInterest::ChunkSaved();
    // The three arrays run in parallel, one index to a point: kind 0, "camp.moon", state 1, and
    // kind 0, "camp.city", state 2. They are written between the save step and the load step, so
    // the load reads these values and not the running game's points.
    values.SetIntArray("poiTypes", std::vector<int32_t>{0, 0});
    values.SetStringArray("poiIDs", std::vector<std::string>{"camp.moon", "camp.city"});
    values.SetIntArray("poiStates", std::vector<int32_t>{1, 2});
    PointsOfInterest::ChunkLoaded();
    // The unknown entry comes first, so this also shows that skipping it does not stop the ones
    // behind it.
    ASSERT_EQ(PointsOfInterest::currentPointsOfInterest().size(), 1u);
    EXPECT_EQ(MapPoint(city), POIState::Complete);  // the saved state, not the one progress gives
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "(\"camp.moon\" of kind 0) names no known place"), 1);
}

}  // namespace
