#pragma once

#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/physics/raycast_hit.h"

namespace engine {
class Animator;
class BoxCollider;
class CharacterController;
class GameObject;
class SphereCollider;
}  // namespace engine

namespace Corvo::Common::Utility {

// Stateless helpers that read as if they belonged to their first argument. A range is a 2-vector
// whose x is the lower end and y the upper end. Two heading conventions live here on purpose:
// AngleInDegrees/Radians measure clockwise from +y (so a ground vector taken with XZ gives 0 along
// +z and 90 along +x); AngleToVector*Direction turn counter-clockwise from +x. They are not inverses.
class ExtensionFunctions {
public:
    // Ranges.
    static bool InRange(const engine::Vector2& vector2, float value);  // both ends included
    static float RandomBetween(const engine::Vector2& vector2);        // both ends included; one draw
    static float Midpoint(const engine::Vector2& vector2);
    static float Clamp(const engine::Vector2& vector, float value);  // lower end tested first
    static float Lerp(const engine::Vector2& vector2, float time);   // time clamped to [0, 1]
    static float LerpUnclamped(const engine::Vector2& vector2, float time);
    static float LerpAngle(const engine::Vector2& vector2, float time);     // degrees, the shorter way
    static float InverseLerp(const engine::Vector2& vector2, float value);  // 0 for an empty range

    // Projections, headings and geometry.
    static engine::Vector2 XY(const engine::Vector3& vector3) { return {vector3.x, vector3.y}; }
    static engine::Vector2 XZ(const engine::Vector3& vector3) { return {vector3.x, vector3.z}; }
    static engine::Vector2 YZ(const engine::Vector3& vector3) { return {vector3.y, vector3.z}; }
    static float AngleInDegrees(const engine::Vector2& vector2);    // (-180, 180]; 0 for a ~zero vector
    static float AngleInRadians(const engine::Vector2& vector2);    // (-pi, pi]
    static engine::Vector2 AngleToVector2Direction(float degrees);  // (cos, sin)
    static engine::Vector3 AngleToVector3Direction(float degrees);  // (cos, 0, sin)
    // The unsigned angle between two vectors, degrees; 0 when either is (almost) zero.
    static float Angle(const engine::Vector3& a, const engine::Vector3& b);
    // Point of the segment start..end nearest to `point`; `start` itself for a zero-length segment.
    static engine::Vector3 NearestPointOnLine(const engine::Vector3& point, const engine::Vector3& start,
                                              const engine::Vector3& end);

    // Conversions. Short arrays (a damaged save, say) log an error and read missing elements as 0.
    static std::vector<float> ToFloatArray(const engine::Vector2& vector2) { return {vector2.x, vector2.y}; }
    static std::vector<float> ToFloatArray(const engine::Vector3& vector3) {
        return {vector3.x, vector3.y, vector3.z};
    }
    static engine::Vector2 ToVector2(std::span<const float> floatArray);
    static engine::Vector3 ToVector3(std::span<const float> floatArray);
    // Reads the bracketed, comma-separated text form "(x, y)" / "(x, y, z)" with '.' as the decimal
    // separator; the first argument only picks the overload. Unreadable text logs an error and gives 0.
    static engine::Vector2 Parse(const engine::Vector2& vector2, std::string_view serialized);
    static engine::Vector3 Parse(const engine::Vector3& vector3, std::string_view serialized);
    static engine::Color ToColor(const engine::Vector4& vector4) { return vector4; }
    static engine::Color ToColor(const engine::Vector3& vector3) { return {vector3, 1.0f}; }
    static engine::Vector4 ToVector4(const engine::Color& color) { return color; }
    static engine::Vector3 ToVector3(const engine::Color& color) { return {color.r, color.g, color.b}; }

    // Random picks: the element at a uniform index in [0, size) (one draw). An empty array or list
    // logs an error and gives a default element without drawing.
    template <class List>
    static auto Random(const List& list) -> std::decay_t<decltype(list[0])>;

    // Start positions (bytes) of the non-overlapping occurrences of `str` in `text`, increasing;
    // none when `str` does not occur. An empty `str` logs an error and gives none.
    static std::optional<std::vector<int>> AllIndexOf(std::string_view text, std::string_view str);

    // Scene: sets the layer of the object and of everything below it, depth first. A layer name no
    // layer has logs an error and changes nothing.
    static void SetLayerRecursively(engine::GameObject& gameObject, int newLayer);
    static void SetLayerRecursively(engine::GameObject& gameObject, std::string_view layerName);
    // Animation layer weights by layer name. A name the animator has no layer of gives the index -1,
    // which is passed on as it is: the animator logs it and the weight reads as 0.
    static void SetLayerWeight(engine::Animator& animator, std::string_view layerName, float weight);
    static float GetLayerWeight(const engine::Animator& animator, std::string_view layerName);

    // Physics overlaps shaped by a collider: centred on the collider's object's position, turned by
    // its rotation (boxes), sized by the collider's own size (box half extents = size x 0.5) or
    // radius. The collider's centre offset and the object's scale are deliberately not applied.
    // Without a trigger choice the physics world's default applies. The forms with `results` reuse
    // that vector's storage (per-frame callers) and return the count.
    using TriggerChoice = engine::QueryTriggerInteraction;
    static std::vector<engine::Collider*> OverlapBox(
        const engine::BoxCollider& box, int layerMask,
        TriggerChoice queryTriggerInteraction = TriggerChoice::UseGlobal);
    static int OverlapBox(const engine::BoxCollider& box, std::vector<engine::Collider*>& results,
                          int layerMask, TriggerChoice queryTriggerInteraction = TriggerChoice::UseGlobal);
    static std::vector<engine::Collider*> OverlapSphere(
        const engine::SphereCollider& sphere, int layerMask,
        TriggerChoice queryTriggerInteraction = TriggerChoice::UseGlobal);
    static int OverlapSphere(const engine::SphereCollider& sphere, std::vector<engine::Collider*>& results,
                             int layerMask, TriggerChoice queryTriggerInteraction = TriggerChoice::UseGlobal);

    // Moves a character controller's object without sweeping it through the world: the controller
    // is disabled, placed and enabled again (so it ends enabled).
    static void Teleport(engine::CharacterController& controller, const engine::Vector3& position);
};

template <class List>
auto ExtensionFunctions::Random(const List& list) -> std::decay_t<decltype(list[0])> {
    const int count = static_cast<int>(std::size(list));
    if (count == 0) {
        engine::Log::Error(
            "ExtensionFunctions.Random: the array or list is empty; returning a default element.");
        return {};
    }
    return list[engine::Random::Range(0, count)];
}

}  // namespace Corvo::Common::Utility
