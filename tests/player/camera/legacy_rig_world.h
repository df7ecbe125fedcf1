#pragma once

// An actor carrying the older camera rig with its whole chain (pivot, yaw, pitch and roll rotators,
// holder with the game camera, each the child of the one before), as its template builds it, and
// the marker chains its Static camera behaviours frame.

#include <functional>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "foundation/utility/global_references.h"
#include "player/actor/actor.h"
#include "player/camera/actor_camera.h"
#include "player/camera/cam_behav_static.h"
#include "player/camera/camera_rig_world.h"
#include "player/input/input_device_data.h"
#include "progression/application_config_data.h"

namespace camera_test {

struct LegacyRig {
    engine::GameObject* object = nullptr;
    Actor* actor = nullptr;
    Actor_Camera* rig = nullptr;
    engine::GameObject* pivot = nullptr;
    engine::GameObject* yaw = nullptr;
    engine::GameObject* pitch = nullptr;
    engine::GameObject* roll = nullptr;
    engine::GameObject* holder = nullptr;
    engine::Camera* camera = nullptr;
};

inline engine::GameObject* Stage(engine::GameObject* parent, const std::string& name,
                                 const engine::Vector3& local = {0, 0, 0}) {
    engine::GameObject* child = engine::GameObject::Create(name);
    if (parent) child->transform().SetParent(&parent->transform(), false);
    child->transform().SetLocalPosition(local);
    return child;
}

// The rig and its chain on `object`, which the caller's creation batch is building; the caller puts
// the rig into the actor's list.
inline LegacyRig AddLegacyRig(engine::GameObject& object, const std::string& name) {
    LegacyRig r;
    r.object = &object;
    r.rig = object.AddComponent<Actor_Camera>();
    r.pivot = Stage(&object, name + " Pivot");
    r.yaw = Stage(r.pivot, name + " Yaw");
    r.pitch = Stage(r.yaw, name + " Pitch");
    r.roll = Stage(r.pitch, name + " Roll");
    r.holder = Stage(r.roll, name + " Holder");
    r.camera = r.holder->AddComponent<engine::Camera>();
    r.rig->SetChain(r.pivot, r.yaw, r.pitch, r.roll, r.holder, r.camera);
    return r;
}

// `extra` behaviours, built on the actor's object inside the same batch, go ahead of the rig.
inline LegacyRig MakeLegacyRig(
    engine::World& world, const std::string& name,
    const std::function<std::vector<ActorBehaviour*>(engine::GameObject&)>& extra = {}) {
    engine::GameObject* object = engine::GameObject::Create(name);
    engine::CreationBatch batch(world);
    Actor* actor = object->AddComponent<Actor>();
    std::vector<ActorBehaviour*> behaviours;
    if (extra) behaviours = extra(*object);
    LegacyRig r = AddLegacyRig(*object, name);
    r.actor = actor;
    behaviours.push_back(r.rig);
    actor->SetActorBehaviours(behaviours);
    return r;
}

// The assets the heroes' input needs on the desktop, for tests that write the action sets.
inline void UseDesktopInput() {
    engine::Assets::Create<ApplicationConfigData>("ApplicationConfig");
    auto* globals = engine::Assets::Create<GlobalReferences>("GlobalReferences");
    globals->keyboardDevice = engine::Assets::Create<Corvo::Common::Input::InputDeviceData>("Keyboard");
    engine::Input::SetPlatform(engine::RuntimePlatform::WindowsDesktop);
}

// A marker chain in the scene: pivot at `pivot` (world), yaw 1.5 m up, the camera 5 m behind the
// pitch marker. Markers are ordinary scene objects that designers place.
struct Markers {
    engine::GameObject* pivot = nullptr;
    engine::GameObject* yaw = nullptr;
    engine::GameObject* pitch = nullptr;
    engine::GameObject* roll = nullptr;
    engine::GameObject* holder = nullptr;
};

inline Markers MakeMarkers(const std::string& name, const engine::Vector3& pivot) {
    Markers m;
    m.pivot = Stage(nullptr, name + " Pivot Marker", pivot);
    m.yaw = Stage(m.pivot, name + " Yaw Marker", {0, 1.5f, 0});
    m.pitch = Stage(m.yaw, name + " Pitch Marker");
    m.roll = Stage(m.pitch, name + " Roll Marker", {0, 0, -5});
    m.holder = Stage(m.roll, name + " Holder Marker");
    return m;
}

inline void Frame(CamBehav_Static& behaviour, const Markers& m) {
    behaviour.SetMarkers(m.pivot, m.yaw, m.pitch, m.roll, m.holder);
}

}  // namespace camera_test
