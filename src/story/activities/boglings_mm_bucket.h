#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"

class HeavyPickUp;
namespace engine {
class GameObject;
class Renderer;
class Transform;
}  // namespace engine

// The cooking game's bucket: carried from station to station, it takes up to three ingredients
// (never three of a kind) and shows them as liquid rising in it, in their mixed colour.
class BoglingsMM_Bucket : public engine::Component {
public:
    static constexpr int kMaxIngredients = 3;
    static constexpr float kFullFill = 0.666f;                           // the fill at three ingredients
    static constexpr float kFillRate = 0.5f;                             // fill per second
    static constexpr float kColourRate = 0.5f;                           // RGB distance per second
    static constexpr float kSurfaceLow = -0.988f, kSurfaceHigh = 0.34f;  // liquid surface heights
    static constexpr float kSurfaceFullFrom = 0.23f;  // fill at which the surface has its full width
    static constexpr float kSurfaceScale = 1.03f;

    // ---- Commands ---------------------------------------------------------------------------------
    void Initialize(std::vector<engine::Color> colours) { _colors = std::move(colours); }
    // Only while carried; at most three, and no third of a pair already held.
    void AddMixture(int ingredient);
    void ThrowBucket();  // thrown from its carrier's hands; it breaks where it lands
    const std::vector<int>& MixtureSorted();

    // ---- Queries ----------------------------------------------------------------------------------
    bool CanMix() const { return static_cast<int>(mixture.size()) < kMaxIngredients; }
    bool IsHeld() const;
    HeavyPickUp* pickup() const;
    float currentFill() const { return _currentFill; }
    const engine::Vector3& currentColor() const { return _currentColor; }

    // ---- Authoring --------------------------------------------------------------------------------
    void SetMesh(engine::Renderer* mesh);
    void SetLiquidTopRenderer(engine::Renderer* renderer);
    void SetPickup(HeavyPickUp* pickup);
    void SetLiquidTop(engine::Transform* surface);

    std::vector<int> mixture;  // ingredient indexes, in the order they went in

private:
    void Update() override;
    engine::Vector3 TargetColour() const;

    engine::Ref<engine::Renderer> _mesh;
    engine::Ref<engine::Renderer> _liquidTopRenderer;
    engine::Ref<HeavyPickUp> _pickup;
    engine::Ref<engine::GameObject> _liquidTop;  // its transform is the surface
    std::vector<engine::Color> _colors;

    float _currentFill = 0, _targetFill = 0;
    engine::Vector3 _currentColor{0, 0, 0}, _targetColor{0, 0, 0};
};
