/*
 * Implements small helpers over ranges, headings, arrays, text, scene objects and physics queries.
 * They keep no state of their own, so no call has to come before another. The array and text
 * conversions share the file-local CopyElements and ParseParts, which fill a plain float buffer
 * that the caller then packs into a vector. The overlap forms that return a vector forward to the
 * ones that fill a given vector. Short arrays, unreadable text and unknown physics layer names are
 * logged and answered with a fallback instead of an exception.
 */
#include "foundation/utility/extension_functions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "engine/animation/animator.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/game_object.h"

namespace Corvo::Common::Utility {

bool ExtensionFunctions::InRange(const engine::Vector2& vector2, float value) {
    return vector2.x <= value && value <= vector2.y;
}

float ExtensionFunctions::RandomBetween(const engine::Vector2& vector2) {
    return engine::Random::Range(vector2.x, vector2.y);
}

float ExtensionFunctions::Midpoint(const engine::Vector2& vector2) {
    return (vector2.x + vector2.y) * 0.5f;
}

float ExtensionFunctions::Clamp(const engine::Vector2& vector, float value) {
    // Because this end is tested first, a reversed range such as (5, 1) turns the value 3 into 5.
    if (value < vector.x) return vector.x;
    if (value > vector.y) return vector.y;
    return value;
}

float ExtensionFunctions::Lerp(const engine::Vector2& vector2, float time) {
    return engine::math::Lerp(vector2.x, vector2.y, time);
}

float ExtensionFunctions::LerpUnclamped(const engine::Vector2& vector2, float time) {
    return engine::math::LerpUnclamped(vector2.x, vector2.y, time);
}

float ExtensionFunctions::LerpAngle(const engine::Vector2& vector2, float time) {
    // Repeat wraps the difference into [0, 360), and anything above 180 then becomes the negative
    // way round. From 350 to 10 the difference of -340 wraps to 20, so time 0.5 gives 360: the
    // result itself is not wrapped back.
    float delta = engine::math::Repeat(vector2.y - vector2.x, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return vector2.x + delta * engine::math::Clamp01(time);
}

float ExtensionFunctions::InverseLerp(const engine::Vector2& vector2, float value) {
    return engine::math::InverseLerp(vector2.x, vector2.y, value);
}

float ExtensionFunctions::AngleInRadians(const engine::Vector2& vector2) {
    const float length = glm::length(vector2);
    if (length <= 0.00001f) return 0;
    // x is passed where atan2 expects y. That swap puts the zero heading on +y and makes angles
    // grow clockwise: (0, 1) gives 0 and (1, 0) gives pi/2.
    const float radians = std::atan2(vector2.x / length, vector2.y / length);
    // A negative zero x would give -pi; the range is (-pi, pi].
    return radians <= -engine::math::kPi ? engine::math::kPi : radians;
}

float ExtensionFunctions::AngleInDegrees(const engine::Vector2& vector2) {
    return AngleInRadians(vector2) * engine::math::kRad2Deg;
}

engine::Vector2 ExtensionFunctions::AngleToVector2Direction(float degrees) {
    const float a = degrees * engine::math::kDeg2Rad;
    return {std::cos(a), std::sin(a)};
}

engine::Vector3 ExtensionFunctions::AngleToVector3Direction(float degrees) {
    // The sine goes to z and y stays 0, so the direction lies flat on the ground plane: 90 degrees
    // gives about (0, 0, 1).
    const float a = degrees * engine::math::kDeg2Rad;
    return {std::cos(a), 0.0f, std::sin(a)};
}

float ExtensionFunctions::Angle(const engine::Vector3& a, const engine::Vector3& b) {
    // The product of both lengths is taken with a single square root, since |a| * |b| equals
    // sqrt(a.a * b.b).
    const float lengths = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (lengths < 1e-15f) return 0;
    // Rounding can push the quotient of two parallel vectors slightly past 1, where acos returns
    // NaN; the clamp keeps it in the valid domain.
    return std::acos(std::clamp(glm::dot(a, b) / lengths, -1.0f, 1.0f)) * engine::math::kRad2Deg;
}

engine::Vector3 ExtensionFunctions::NearestPointOnLine(const engine::Vector3& point,
                                                       const engine::Vector3& start,
                                                       const engine::Vector3& end) {
    const engine::Vector3 direction = end - start;
    const float length = glm::length(direction);
    if (length <= 0.0f) return start;  // no direction to project on
    const engine::Vector3 unit = direction / length;
    // Distance along the segment from start, in world units because the direction is normalized.
    // Limiting it to [0, length] keeps the point between the ends: for start (0, 0, 0), end (10,
    // 0, 0) and point (12, 3, 0), t is 12, is cut to 10, and the result is the end.
    float t = glm::dot(point - start, unit);
    if (t < 0) t = 0;
    if (t > length) t = length;
    return start + unit * t;
}

namespace {

// Copies the first `count` elements, reading missing ones as 0 with one logged error.
void CopyElements(std::span<const float> floatArray, float* out, size_t count, const char* what) {
    if (floatArray.size() < count)
        engine::Log::Error(
            "ExtensionFunctions.{}: the array has {} elements, {} needed; missing ones read as 0.", what,
            floatArray.size(), count);
    // The size is tested for each element so that a short span is not read past its end. Elements
    // beyond count are ignored.
    for (size_t i = 0; i < count; ++i) out[i] = i < floatArray.size() ? floatArray[i] : 0.0f;
}

// Splits at every ',' keeping empty parts, strips '(', ')' and blanks from both ends of each of the
// first `count` parts and reads them as reals. False when a part is missing or is not a real.
bool ParseParts(std::string_view serialized, float* out, size_t count) {
    size_t begin = 0;
    // Text after the requested parts is not looked at, so "(1, 2, 3)" reads as 1 and 2 when two
    // are asked for.
    for (size_t i = 0; i < count; ++i) {
        // After a last part with no comma behind it, begin is size() + 1, so a missing part fails
        // here. A trailing comma leaves begin equal to size(); that empty part fails at the strip
        // test below instead.
        if (begin > serialized.size()) return false;
        size_t end = serialized.find(',', begin);
        if (end == std::string_view::npos) end = serialized.size();
        std::string_view part = serialized.substr(begin, end - begin);
        begin = end + 1;
        constexpr std::string_view kStrip = "() ";
        const size_t first = part.find_first_not_of(kStrip);
        // This has to come before the substr below, which would throw for a start position of
        // npos.
        if (first == std::string_view::npos) return false;
        part = part.substr(first, part.find_last_not_of(kStrip) - first + 1);
        // from_chars ignores the locale, so '.' is the decimal separator on every machine. It also
        // takes no leading '+'.
        const auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), out[i]);
        // from_chars stops at the first character it can't use and still reports success, so the
        // end pointer is compared as well: "1.5x" yields 1.5 but is refused.
        if (ec != std::errc() || ptr != part.data() + part.size()) return false;
    }
    return true;
}

void ReportUnreadable(std::string_view serialized, int parts) {
    engine::Log::Error(
        "ExtensionFunctions.Parse: \"{}\" is not {} comma-separated reals; returning the zero vector.",
        serialized, parts);
}

}  // namespace

engine::Vector2 ExtensionFunctions::ToVector2(std::span<const float> floatArray) {
    float v[2];
    CopyElements(floatArray, v, 2, "ToVector2");
    return {v[0], v[1]};
}

engine::Vector3 ExtensionFunctions::ToVector3(std::span<const float> floatArray) {
    float v[3];
    CopyElements(floatArray, v, 3, "ToVector3");
    return {v[0], v[1], v[2]};
}

engine::Vector2 ExtensionFunctions::Parse(const engine::Vector2&, std::string_view serialized) {
    float parts[2];
    // A failure in the second part leaves the first already written, so the buffer is dropped as a
    // whole and zero is returned.
    if (!ParseParts(serialized, parts, 2)) {
        ReportUnreadable(serialized, 2);
        return {0, 0};
    }
    return {parts[0], parts[1]};
}

engine::Vector3 ExtensionFunctions::Parse(const engine::Vector3&, std::string_view serialized) {
    float parts[3];
    if (!ParseParts(serialized, parts, 3)) {
        ReportUnreadable(serialized, 3);
        return {0, 0, 0};
    }
    return {parts[0], parts[1], parts[2]};
}

std::optional<std::vector<int>> ExtensionFunctions::AllIndexOf(std::string_view text, std::string_view str) {
    if (str.empty()) {
        // An empty pattern matches everywhere without advancing: the search would never end.
        engine::Log::Error("ExtensionFunctions.AllIndexOf: the text to search for is empty; returning none.");
        return std::nullopt;
    }
    std::vector<int> positions;
    // The search resumes after the whole match, not one character further on, which keeps matches
    // from overlapping: "aa" in "aaaa" gives 0 and 2.
    for (size_t at = text.find(str); at != std::string_view::npos; at = text.find(str, at + str.size()))
        positions.push_back(static_cast<int>(at));
    // No match becomes nullopt, so a returned vector holds at least one position.
    if (positions.empty()) return std::nullopt;
    return positions;
}

void ExtensionFunctions::SetLayerRecursively(engine::GameObject& gameObject, int newLayer) {
    gameObject.SetLayer(newLayer);
    for (engine::Transform* child : gameObject.transform().children())
        SetLayerRecursively(child->gameObject(), newLayer);
}

void ExtensionFunctions::SetLayerRecursively(engine::GameObject& gameObject, std::string_view layerName) {
    const int layer = engine::LayerMask::NameToLayer(layerName);
    if (layer < 0) {
        engine::Log::Error(
            "ExtensionFunctions.SetLayerRecursively: no physics layer is named \"{}\"; the layers of \"{}\" "
            "are unchanged.",
            layerName, gameObject.name());
        return;
    }
    // The name is resolved once, and the recursion then runs through the overload that takes the
    // number.
    SetLayerRecursively(gameObject, layer);
}

void ExtensionFunctions::SetLayerWeight(engine::Animator& animator, std::string_view layerName,
                                        float weight) {
    animator.SetLayerWeight(animator.GetLayerIndex(layerName), weight);
}

float ExtensionFunctions::GetLayerWeight(const engine::Animator& animator, std::string_view layerName) {
    return animator.GetLayerWeight(animator.GetLayerIndex(layerName));
}

std::vector<engine::Collider*> ExtensionFunctions::OverlapBox(const engine::BoxCollider& box, int layerMask,
                                                              TriggerChoice queryTriggerInteraction) {
    std::vector<engine::Collider*> results;
    OverlapBox(box, results, layerMask, queryTriggerInteraction);
    return results;
}

int ExtensionFunctions::OverlapBox(const engine::BoxCollider& box, std::vector<engine::Collider*>& results,
                                   int layerMask, TriggerChoice queryTriggerInteraction) {
    const engine::Transform& transform = box.transform();
    return engine::Physics::OverlapBox(transform.position(), box.size() * 0.5f, results, transform.rotation(),
                                       layerMask, queryTriggerInteraction);
}

std::vector<engine::Collider*> ExtensionFunctions::OverlapSphere(const engine::SphereCollider& sphere,
                                                                 int layerMask,
                                                                 TriggerChoice queryTriggerInteraction) {
    std::vector<engine::Collider*> results;
    OverlapSphere(sphere, results, layerMask, queryTriggerInteraction);
    return results;
}

int ExtensionFunctions::OverlapSphere(const engine::SphereCollider& sphere,
                                      std::vector<engine::Collider*>& results, int layerMask,
                                      TriggerChoice queryTriggerInteraction) {
    // No rotation is passed, unlike for the box, because turning a sphere about its centre changes
    // nothing.
    return engine::Physics::OverlapSphere(sphere.transform().position(), sphere.radius(), results, layerMask,
                                          queryTriggerInteraction);
}

void ExtensionFunctions::Teleport(engine::CharacterController& controller, const engine::Vector3& position) {
    controller.SetEnabled(false);
    // The position is written between the two switches, so the controller is off while its object
    // jumps.
    controller.transform().SetPosition(position);
    controller.SetEnabled(true);
}

}  // namespace Corvo::Common::Utility
