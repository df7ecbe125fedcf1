/*
 * Keeps a target face for a block and eases the block's rotation towards it on each update, so
 * choosing a face and turning to it are separate steps. Every change of face goes through
 * SetRotation, which wraps the index, stores the target angle and sends triggers on reaching or
 * leaving the right face. The check at the start settles _authored, and until it is true the
 * turning methods return without effect.
 */
#include "story/activities/fountain_symbol_object.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/runtime/time.h"
#include "engine/scene/transform.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/utility/extra_math.h"

using Corvo::Common::GameEvents::GameEventManager;
using Corvo::Common::GameEvents::GameEventTrigger;
using Corvo::Common::Utility::ExtraMath;

namespace {

// An unauthored trigger (no event) is no send.
void Fire(const GameEventTrigger& trigger) {
    if (trigger.gameEventData.Get()) trigger.Trigger(true);
}

}  // namespace

bool FountainSymbolObject::CheckAuthoring() {
    std::string missing;
    const auto faces = static_cast<int32_t>(_rotationAngles.size());
    // The tests are chained, so only the first one that fails is named. With 4 faces the indexes
    // run from 0 to 3, so a right face of 4 is refused.
    if (faces < kMinimumFaces)
        missing =
            "it has " + std::to_string(faces) + " faces and needs at least " + std::to_string(kMinimumFaces);
    else if (_correctIndex < 0 || _correctIndex >= faces)
        missing = "its right face " + std::to_string(_correctIndex) + " is none of its " +
                  std::to_string(faces) + " faces";
    else if (!_objectToRotate.Get())
        missing = "it has no object to rotate";
    if (missing.empty()) return true;
    engine::Log::Error("FountainSymbolObject on \"{}\": {}; the block is refused and does nothing.",
                       gameObject().name(), missing);
    return false;
}

void FountainSymbolObject::Start() {
    _authored = CheckAuthoring();
    if (!_authored) return;
    // _authored has to be set before this call, because SetRotation returns early without it. If
    // the draw is the right face, its triggers are sent already at the start.
    SetRotation(engine::Random::Range(1, 4));  // 1 to 3
}

void FountainSymbolObject::Update() {
    engine::GameObject* turned = _objectToRotate.Get();
    if (!_authored || !turned) return;
    engine::Transform& at = turned->transform();
    // Each step starts from the current rotation, so the block slows as it nears the face: at
    // speed 5 and a frame of 0.02 s it covers a tenth of what is left.
    at.SetLocalRotation(engine::math::Slerp(at.localRotation(), engine::math::Euler(_targetAngle),
                                            _rotationSpeed * engine::Time::deltaTime()));
}

void FountainSymbolObject::Interact(Actor* actor) {
    Interactable::Interact(actor);
    if (!_authored) return;
    RotateRight();
    // Comes after the turn, so any right-face or wrong-face triggers are sent before these.
    GameEventManager::Execute(_interactedTriggers);
}

void FountainSymbolObject::RotateRight() {
    if (!_authored) return;
    SetRotation(ExtraMath::Modulus(_targetedIndex + 1, static_cast<int32_t>(_rotationAngles.size())));
}

void FountainSymbolObject::RotateLeft() {
    if (!_authored) return;
    // From face 0 of 4 this asks for -1, which has to become 3; the plain % of C++ would keep it
    // negative and point outside the list.
    SetRotation(ExtraMath::Modulus(_targetedIndex - 1, static_cast<int32_t>(_rotationAngles.size())));
}

void FountainSymbolObject::SetRotation(int32_t index) {
    if (!_authored) return;
    const auto faces = static_cast<int32_t>(_rotationAngles.size());
    _targetedIndex = ExtraMath::Modulus(index, faces);
    _targetAngle = _rotationAngles[static_cast<size_t>(_targetedIndex)];
    // Only the leaving branch looks at _correct, so setting the right face again while it is shown
    // sends its triggers again.
    if (_targetedIndex == _correctIndex) {
        for (const GameEventTrigger& trigger : _correctSymbolShownTrigger) Fire(trigger);
        _correct = true;
        Fire(_correctSymbol);
    } else if (_correct) {
        for (const GameEventTrigger& trigger : _incorrectSymbolShownTrigger) Fire(trigger);
        _correct = false;
        Fire(_incorrectSymbol);
    }
}
