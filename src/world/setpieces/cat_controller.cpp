/*
 * Turns the reports of up to three volumes into the steps of the set piece. Start logs what is
 * missing and subscribes one handler to the volumes that exist; TriggerObjectReceived then tells
 * by identity which one reported, and either calls Flee or shows the interactable. No progress is
 * stored, so the steps do not wait for one another and a repeated report acts again.
 */
#include "world/setpieces/cat_controller.h"

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/scene/transform.h"

void CatController::Start() {
    // Every missing piece is told at once, so one look at the log fixes the whole set piece.
    if (!_pathFollower.Get())
        engine::Log::Error(
            "CatController \"{}\" has no path follower; the cat never runs. Give it the cat's "
            "PathFollowerObj.",
            gameObject().name());
    // Covers list slots that do not exist: with one path given, i starts at 1 and path 2 is
    // reported.
    for (size_t i = _paths.size(); i < 2; ++i)
        engine::Log::Error("CatController \"{}\" has no path {}; its volume {} sends the cat nowhere.",
                           gameObject().name(), i + 1, i + 1);
    // Covers slots that exist but are empty; paths beyond the second are ignored.
    for (size_t i = 0; i < _paths.size() && i < 2; ++i)
        if (!_paths[i].Get())
            engine::Log::Error(
                "CatController \"{}\": path {} is missing; its volume {} sends the cat nowhere.",
                gameObject().name(), i + 1, i + 1);
    int index = 0;
    for (TriggerObject* volume : {_firstTrigger.Get(), _secondTrigger.Get(), _thirdTrigger.Get()}) {
        ++index;
        if (!volume) {
            engine::Log::Error(
                "CatController \"{}\" has no volume {}; that step of the set piece never comes.",
                gameObject().name(), index);
            continue;
        }
        volume->triggerEvent().AddListener(this, &CatController::TriggerObjectReceived);
    }
}

void CatController::TriggerObjectReceived(TriggerObject* volume) {
    // Without this, null would match a volume reference that is unset, and the cat could flee.
    if (!volume) return;
    if (volume == _firstTrigger.Get()) {
        Flee(0);
    } else if (volume == _secondTrigger.Get()) {
        Flee(1);
    } else if (volume == _thirdTrigger.Get()) {
        if (engine::GameObject* interactable = _interactable.Get()) interactable->SetActive(true);
    }
}

void CatController::Flee(size_t pathIndex) {
    PathFollowerObj* follower = _pathFollower.Get();
    engine::PathComponent* path = pathIndex < _paths.size() ? _paths[pathIndex].Get() : nullptr;
    // Checked before the sound, so no flee is heard when nothing can run.
    if (!follower || !path) return;  // told at start
    // Heard where the cat was seen: starting the path puts it on the path's start at once.
    PlayOneShot(_fleeEvent, follower->transform().position());
    StartPath(path);
}

void CatController::StartPath(engine::PathComponent* path) {
    if (PathFollowerObj* follower = _pathFollower.Get()) follower->MoveMe(path);
}

void CatController::PlayOneShot(const std::string& eventPath, const engine::Vector3& position) {
    if (eventPath.empty()) return;
    engine::Audio::PlayOneShot(eventPath, position);
}
