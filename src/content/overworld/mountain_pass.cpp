/*
 * Lays out the pass as separate world objects measured from one origin: a named place, a wind
 * volume with its cliff and sheltering rock, a tilted slope with a flat shoulder, and the fog and
 * sky. The report built last holds references to the wind and the place. Each frame it compares
 * their state, and the players' wind and snow behaviours, with what it last saw, and it logs the
 * changes without altering the things it watches.
 */
#include "content/overworld/mountain_pass.h"

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "foundation/localisation/lingva_data.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "world/props/actor_snow.h"
#include "world/props/actor_wind.h"
#include "world/props/fog_changer.h"
#include "world/props/skybox_changer.h"
#include "world/props/trigger_object_named_location.h"
#include "world/props/wind_trigger.h"

namespace veyran::content {
namespace {

using State = WindTrigger::WindState;
using Zone = TriggerObject_NamedLocation::MissionZone;

constexpr const char* kSnowSky = "Sky/Snow";

// A solid box on "Ground". The size is measured along the box's own axes and the rotation turns it
// about its centre; the default rotation leaves it unturned.
engine::GameObject* Rock(const char* name, const engine::Vector3& centre, const engine::Vector3& size,
                         const engine::Quaternion& rotation = engine::Quaternion(1, 0, 0, 0)) {
    engine::GameObject* object = engine::GameObject::Create(name);
    object->SetLayer(engine::LayerMask::NameToLayer("Ground"));
    object->transform().SetPosition(centre);
    object->transform().SetRotation(rotation);
    object->AddComponent<engine::BoxCollider>()->SetSize(size);
    return object;
}

// Returns the collider so that the caller can turn the volume or add the component that uses it
// through its object.
engine::BoxCollider* Volume(const char* name, const engine::Vector3& centre, const engine::Vector3& size) {
    engine::GameObject* object = engine::GameObject::Create(name);
    object->SetLayer(engine::LayerMask::NameToLayer("Trigger"));
    object->transform().SetPosition(centre);
    auto* box = object->AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize(size);
    return box;
}

// Having no default case lets a compiler that checks switches point out a zone left out here; the
// last return covers other values.
const char* ZoneName(Zone zone) {
    switch (zone) {
        case Zone::Neutral:
            return "Neutral";
        case Zone::Forest:
            return "Forest";
        case Zone::Mountain:
            return "Mountain";
        case Zone::City:
            return "City";
        case Zone::Tutorial:
            return "Tutorial";
    }
    return "unknown";
}

// Tells the run's log what the pass does to the players: the gusts, who they blow and who shelters,
// the place's name as they arrive and the snowfall as they climb. Reads only.
class PassReport : public engine::Component {
public:
    // Must be called before the report can say anything: until then wind_ is empty and Update
    // returns at once. Losing the wind later silences the place and snow lines too.
    void Watch(WindTrigger& wind, TriggerObject_NamedLocation& place) {
        wind_ = &wind;
        place_ = &place;
    }

private:
    // What was last logged for one player. Snow starts at -1, the same as no snowfall, so a player
    // first seen under a clear sky logs nothing, while one first seen at level 0 logs light snow
    // at once.
    struct Watched {
        engine::Ref<Actor> player;
        bool blown = false, sheltered = false;  // this gust
        int snow = -1;
    };

    void Update() override {
        const WindTrigger* wind = wind_.Get();
        if (!wind) return;
        if (wind->windState() != state_) {
            state_ = wind->windState();
            engine::Log::Message("The wind over the pass {}", state_ == State::PreWind ? "builds up"
                                                              : state_ == State::Wind  ? "gusts"
                                                                                       : "drops");
            // Cleared at each change of phase, so a player gets at most one "blown" and one
            // "shelters" line in a gust, and can get both by stepping out from behind the rock.
            for (Watched& entry : watched_) entry.blown = entry.sheltered = false;
        }
        // The current zone is shared by all named locations, so it may change because of another
        // place. The new zone is remembered either way but logged only if it is this place's:
        // going from Mountain to Forest is silent, and coming back logs the arrival again.
        if (const TriggerObject_NamedLocation* place = place_.Get();
            place && TriggerObject_NamedLocation::currentZone() != zone_) {
            zone_ = TriggerObject_NamedLocation::currentZone();
            if (zone_ == place->zone() && place->locationName())
                engine::Log::Message("The players enter {} ({})", place->locationName()->GetLine(),
                                     ZoneName(zone_));
        }
        // The player list is read afresh each frame, so someone who joins later is followed from
        // then on.
        for (const engine::Ref<Actor>& player : Actor_Player::players()) Follow(player.Get());
    }

    void Follow(Actor* player) {
        if (!player) return;
        Watched* entry = nullptr;
        for (Watched& watched : watched_)
            if (watched.player.Get() == player) entry = &watched;
        // Adding an entry can move the others in the vector, so the pointer is looked up on each
        // call and never kept.
        if (!entry) entry = &watched_.emplace_back(Watched{engine::Ref<Actor>(player)});
        const std::string& name = player->gameObject().name();
        // Shelter is judged only while the wind gusts; records from the build-up or the lull are
        // ignored.
        if (const Actor_Wind* wind = player->GetBehaviour<Actor_Wind>(); wind && state_ == State::Wind) {
            for (const Actor_Wind::ActiveWindTrigger& record : wind->windTriggers()) {
                // A player may be inside other wind volumes as well; only this pass's wind counts.
                if (record.windTrigger.Get() != wind_.Get()) continue;
                if (!record.blocked && !entry->blown) {
                    entry->blown = true;
                    engine::Log::Message("{} is blown across the pass", name);
                }
                if (record.blocked && !entry->sheltered) {
                    entry->sheltered = true;
                    engine::Log::Message("{} shelters from the wind behind the rock", name);
                }
            }
        }
        // Outside the wind check, so snowfall is followed in every phase. Below 0 means none, 0
        // light, and anything above 0 heavy.
        if (const Actor_Snow* snow = player->GetBehaviour<Actor_Snow>();
            snow && snow->snowLevel() != entry->snow) {
            entry->snow = snow->snowLevel();
            if (entry->snow < 0)
                engine::Log::Message("The snow stops falling around {}", name);
            else if (entry->snow == 0)
                engine::Log::Message("Light snow falls around {}", name);
            else
                engine::Log::Message("Heavy snow falls around {}", name);
        }
    }

    engine::Ref<WindTrigger> wind_;
    engine::Ref<TriggerObject_NamedLocation> place_;
    // Starting values match a lull and no zone, so neither is logged as a change on the first
    // frame.
    State state_ = State::Break;
    Zone zone_ = Zone::Neutral;
    std::vector<Watched> watched_;
};

}  // namespace

void BuildMountainPass(const engine::Vector3& origin) {
    // With the present constants the volume is centred 20 m past the origin and is 16 m long.
    const float windZ = (kPassWindFromZ + kPassWindToZ) / 2, windLength = kPassWindToZ - kPassWindFromZ;

    // The place, over the whole pass and its slope.
    engine::BoxCollider* placeBox =
        Volume("Windy Pass", origin + engine::Vector3(kPassSlopeCentreX, 5, kPassSlopeToZ / 2),
               {kPassWidth, 20, kPassSlopeToZ + 6});
    // The box reaches 3 m beyond both ends: centred at z 26 and 58 long, it runs from -3 to 55.
    // Across, it covers x -32 to 12.
    auto* place = placeBox->gameObject().AddComponent<TriggerObject_NamedLocation>();
    place->SetZone(Zone::Mountain);
    // Find can come back empty, which is why the report checks the name before reading its line.
    place->SetLocationName(engine::Assets::Find<Corvo::Lingva::LingvaData>(kWindyPassName));

    // The gusts blow toward -x, from the cliff on the right.
    engine::GameObject* cliff =
        Rock("Pass Cliff", origin + engine::Vector3(kPassCliffX, 5, windZ), {1, 10, windLength + 4});
    // Sized on its own axes: turned to blow toward -x, its z runs across the path.
    engine::BoxCollider* windBox =
        Volume("Pass Wind", origin + engine::Vector3(0, 4, windZ), {windLength, 8, 2 * kPassWindHalfWidth});
    // The quarter turn lays the box's 16 m x side along the path, z 12 to 28, and its 30 m z side
    // across it, x -15 to 15. Swapping the sizes without the turn would cover the same ground but
    // no longer face -x.
    windBox->transform().SetRotation(engine::math::YawRotation(-90));
    auto* wind = windBox->gameObject().AddComponent<WindTrigger>();
    // One round of break, build-up and gust lasts 1.5 + 1 + 4 = 6.5 seconds.
    wind->SetTimes(kPassBreakTime, kPassPreWindTime, kPassWindTime);
    wind->SetWindPower(kPassWindPower);
    wind->SetBaseCollider(cliff->GetComponent<engine::BoxCollider>());
    engine::GameObject* flurries = engine::GameObject::Create("Pass Wind Flurries");
    // Passing false keeps the local pose, so the flurries take on the volume's position and its
    // turn toward -x.
    flurries->transform().SetParent(&windBox->transform(), false);
    wind->SetParticles(flurries->AddComponent<engine::ParticleSystem>(), 40);
    // Stands between the cliff at x 20 and the path at x 0, covering z 21 to 27 and rising 2 m
    // from the ground.
    Rock("Pass Rock", origin + engine::Vector3(kPassRockX, 1, (kPassRockFromZ + kPassRockToZ) / 2),
         {1, 2, kPassRockToZ - kPassRockFromZ});

    // The slope, as one tilted slab whose top runs from the origin's height to the shoulder's, and the
    // shoulder beyond.
    const engine::Vector3 rise(0, kPassShoulderHeight, kPassSlopeToZ - kPassSlopeFromZ);
    // Points the slab's z axis up the slope. A rise of 5 over 20 m is about 14 degrees and makes
    // the slab about 20.6 m long, longer than its run on the ground.
    const engine::Quaternion tilt = engine::math::LookRotation(glm::normalize(rise));
    const engine::Vector3 topCentre = origin + engine::Vector3(kPassSlopeCentreX, kPassShoulderHeight / 2,
                                                               (kPassSlopeFromZ + kPassSlopeToZ) / 2);
    // The centre lies half the thickness below the top, measured along the slab's own tilted up
    // axis. Lowering it straight down instead would leave the surface slightly too high to meet
    // the ground and the shoulder.
    Rock("Pass Slope", topCentre - tilt * engine::Vector3(0, 0.5f, 0),
         {kPassSlopeWidth, 1, glm::length(rise)}, tilt);
    // Also 1 m thick, so its centre is half a metre below the top. It starts at z 52, level with
    // the slope's upper edge.
    Rock("Pass Shoulder",
         origin + engine::Vector3(kPassSlopeCentreX, kPassShoulderHeight - 0.5f,
                                  kPassSlopeToZ + kPassShoulderLength / 2),
         {kPassSlopeWidth, 1, kPassShoulderLength});

    // The mountain's air and sky come with it.
    engine::GameObject* air = engine::GameObject::Create("Pass Air");
    // The fog's values go in before UpdateFog is called on the same component.
    air->AddComponent<FogChanger>()->SetFog(true, {0.85f, 0.88f, 0.95f, 1}, 0.02f);
    air->GetComponent<FogChanger>()->UpdateFog();
    engine::Material* sky = engine::Assets::Find<engine::Material>(kSnowSky);
    // The sky is shared by name: a material already there is used as it is, and one is made only
    // if none is found.
    if (!sky) sky = engine::Assets::Create<engine::Material>(kSnowSky);
    air->AddComponent<SkyboxChanger>()->SetSkybox(sky);

    engine::GameObject::Create("Pass Report")->AddComponent<PassReport>()->Watch(*wind, *place);
}

}  // namespace veyran::content
