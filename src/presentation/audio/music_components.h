#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "foundation/gameevents/trigger_object.h"
#include "player/actor/actor_behaviour.h"

// The scene's side of the overworld music (Music): what starts it, which region a scene belongs
// to, and the designers' volumes that switch or blend a region's parameters.

// Starts the music when it starts (the game scene has one).
class Music_Starter : public engine::Component {
private:
    void Start() override;
};

// Marks its scene as belonging to the region of a track: entered when it starts, left when it goes.
class Music_Region : public engine::Component {
public:
    void SetEventPath(std::string path) { _eventPath = std::move(path); }  // authored

private:
    void Start() override;
    void OnDestroy() override;

    std::string _eventPath;
};

// A volume that turns one binary parameter of a region's track on while an actor is inside it.
class Music_BinaryCollider : public TriggerObject {
public:
    void SetEventPath(std::string path) { _eventPath = std::move(path); }  // authored
    void SetParameterID(std::string id) { _parameterID = std::move(id); }  // authored

    void TriggerAction(Actor* actor) override;  // the base action, then the parameter on
    void ResetAction(Actor* actor) override;    // the base reset, then the parameter off

private:
    std::string _eventPath;
    std::string _parameterID;
};

// Blends one parameter of a region's track by the lead player's distance to a collider: 1 inside
// or on it, falling linearly to 0 at the blend distance.
class Music_BlendCollider : public engine::Component {
public:
    void SetEventPath(std::string path) { _eventPath = std::move(path); }   // authored
    void SetParameterID(std::string id) { _parameterID = std::move(id); }   // authored
    void SetCollider(engine::Collider* collider) { _collider = collider; }  // authored
    void SetBlendDistance(float metres) { _blendDistance = metres; }        // authored

    float blendAmount() const { return _blendAmount; }  // the last value sent

private:
    void Update() override;

    std::string _eventPath;
    std::string _parameterID;
    engine::Ref<engine::Collider> _collider;
    float _blendDistance = 0;  // metres
    float _blendAmount = 0;
};

// Designers' settings from an earlier music layout that nothing reads any more. They stay so that
// scenes authored with them still load; none of them has behaviour.

class MusicBlendZone : public engine::Component {
public:
    void SetId(std::string id) { _id = std::move(id); }                             // authored
    void SetZoneCollider(engine::Collider* collider) { _zoneCollider = collider; }  // authored

    // Never filled: no zone registers itself.
    static std::vector<MusicBlendZone*>& musicBlendZones() {
        static std::vector<MusicBlendZone*> zones;
        return zones;
    }

private:
    std::string _id;
    engine::Ref<engine::Collider> _zoneCollider;
};

class MusicHeight : public engine::Component {};

class MusicZone : public TriggerObject {
public:
    void SetFmodParameterName(std::string name) { _fmodParameterName = std::move(name); }  // authored
    void SetPriority(int priority) { _priority = priority; }                               // authored

private:
    std::string _fmodParameterName;
    int _priority = 0;
};

class Actor_MusicBlending : public ActorBehaviour {
public:
    void SetHeightRange(const engine::Vector2& range) { _heightRange = range; }  // authored
    void SetBlendDistance(float metres) { _blendDistance = metres; }             // authored

private:
    engine::Vector2 _heightRange{0, 0};
    float _blendDistance = 0;
};
