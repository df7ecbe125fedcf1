#include "content/forms/form_models.h"

#include <memory>
#include <vector>

#include "engine/render/mesh_filter.h"
#include "engine/scene/game_object.h"
#include "presentation/animation/actor_animation_voltgrit.h"
#include "presentation/animation/actor_animation_zipwing.h"

namespace veyran::content {
namespace {

using engine::Vector3;

constexpr Vector3 kRightHand{0.35f, 1.0f, 0.25f};  // metres from the model's feet

// A box of the given half extents around the grip, lengthened along the weapon's forward.
std::shared_ptr<const engine::Mesh> Shape(const Vector3& half, float reach) {
    std::vector<Vector3> corners;
    for (const float x : {-half.x, half.x})
        for (const float y : {-half.y, half.y})
            for (const float z : {-half.z, half.z + reach}) corners.emplace_back(x, y, z);
    return std::make_shared<const engine::Mesh>(std::move(corners));
}

// The three shapes a combo draws from, made once: a staff, a hammer and a blade.
const std::vector<std::shared_ptr<const engine::Mesh>>& WeaponShapes() {
    static const std::vector<std::shared_ptr<const engine::Mesh>> shapes{Shape({0.03f, 0.03f, 0.03f}, 1.4f),
                                                                         Shape({0.15f, 0.15f, 0.1f}, 0.6f),
                                                                         Shape({0.01f, 0.06f, 0.02f}, 0.9f)};
    return shapes;
}

engine::GameObject* Child(engine::GameObject& parent, const std::string& name, const Vector3& local) {
    engine::GameObject* child = engine::GameObject::Create(name);
    child->transform().SetParent(&parent.transform(), false);
    child->transform().SetLocalPosition(local);
    return child;
}

}  // namespace

void AddVoltgritWeapon(Actor_Animation_Voltgrit& driver, const HeroModel& model) {
    engine::GameObject* weapon = Child(*model.model, model.model->name() + " Weapon", kRightHand);
    driver.SetWeapon(weapon, weapon->AddComponent<engine::MeshFilter>());
    driver.SetWeaponMeshes(WeaponShapes());
}

void AddZipwingTilt(Actor_Animation_Zipwing& driver, const HeroModel& model) {
    driver.SetTiltRotator(Child(*model.model, model.model->name() + " Tilt", {0, 0, 0}));
}

}  // namespace veyran::content
