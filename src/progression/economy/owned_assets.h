#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "foundation/flow/scene_transition.h"
#include "progression/economy/achievement_sender.h"
#include "progression/saving/loaded_values.h"
#include "progression/saving/save_chunk.h"
#include "progression/saving/saving.h"

// The owned assets of one kind (trinkets, records, treasure maps): a list in order of gaining,
// without repeats, saved as one chunk holding one text array of the assets' database ids. The
// manager that owns it makes the chunk at start-up and forwards the chunk's events here.
//
// The save file is outside input: a load leaves out ids that name no asset, with a warning, and
// writes them back after the owned ids on every save until a load or the return to the menu
// replaces them, so a row missing from the table (or a hand edit) costs the player nothing once it
// is back. An owned asset that has no row cannot be named: it is left out of the save with an error,
// never stored under an empty id.
template <class Data>
class OwnedAssets {
public:
    using IdOf = std::string (*)(const Data*);
    using FromId = Data* (*)(std::string_view);

    // `owner` names the manager in log lines; `arrayName` is the chunk's one array.
    OwnedAssets(const char* owner, const char* arrayName, IdOf idOf, FromId fromId)
        : _owner(owner), _arrayName(arrayName), _idOf(idOf), _fromId(fromId) {}

    void MakeChunk(const char* fileID, void (*saved)(), void (*loaded)()) {
        if (_chunk) return;
        _chunk = std::make_unique<SaveChunk>(fileID);
        _chunk->chunkSaveEvent().AddListener(saved);
        _chunk->chunkLoadEvent().AddListener(loaded);
        Saving::AddSaveChunk(*_chunk);
    }

    // Appends an asset not yet owned: true. Owned already, or none (an error): false.
    bool Add(Data* data) {
        if (!data) {
            engine::Log::Error("{}: nothing was given to own; nothing is added.", _owner);
            return false;
        }
        if (Has(data)) return false;
        _owned.emplace_back(data);
        return true;
    }
    // A keepsake found: when not owned, in this order, `collected` is raised with it, it is appended,
    // the achievement gets 1 and the chunk is saved. Owned already, or none: nothing.
    template <class Event>
    void Collect(Data* data, Event& collected, const AchievementSender& sender, const char* achievement) {
        if (!data || Has(data)) return;
        collected.Invoke(data);
        _owned.emplace_back(data);
        sender.Send(achievement, 1);
        Save();
    }
    // Some owned asset's own id (not its database id) is `id`.
    bool HasOwnID(std::string_view id) const {
        return std::any_of(_owned.begin(), _owned.end(),
                           [id](const engine::Ref<Data>& owned) { return owned && owned->id == id; });
    }
    // The menu scene of the kind (its grid lists the owned assets), loaded beside the game or unloaded.
    static void RequestMenuScene(const char* scene, bool open) {
        Corvo::Common::Utility::SceneTransitionRequest request;
        (open ? request.loadScenes : request.unloadScenes).push_back(scene);
        Corvo::Common::Utility::SceneTransition::Transition(std::move(request));
    }
    bool Has(const Data* data) const {
        return data && std::any_of(_owned.begin(), _owned.end(),
                                   [data](const engine::Ref<Data>& owned) { return owned.Get() == data; });
    }
    void Clear() {
        _owned.clear();
        _unresolved.clear();
    }
    void Save() const {
        if (_chunk) Saving::SaveChunk(*_chunk);
    }

    const std::vector<engine::Ref<Data>>& owned() const { return _owned; }
    SaveChunk* chunk() const { return _chunk.get(); }

    // On the chunk's save event.
    void WriteChunk() const {
        if (!_chunk) return;
        std::vector<std::string> ids;
        ids.reserve(_owned.size() + _unresolved.size());
        for (const engine::Ref<Data>& owned : _owned) {
            std::string id = _idOf(owned.Get());
            if (id.empty()) {
                engine::Log::Error(
                    "{}: \"{}\" has no row in its database, so it cannot be named in the save and is left "
                    "out "
                    "of it; add it to the database.",
                    _owner, owned ? owned->name() : std::string("an asset that is no longer loaded"));
                continue;
            }
            ids.push_back(std::move(id));
        }
        ids.insert(ids.end(), _unresolved.begin(), _unresolved.end());
        _chunk->savableValues().SetStringArray(_arrayName, std::move(ids));
    }

    // On the chunk's load event: replaces the list with the stored one.
    void ReadChunk() {
        if (!_chunk) return;
        Clear();
        const SaveChunk::SavableValues& record = _chunk->savableValues();
        const LoadedValues loaded(*_chunk);
        if (!record.HasStringArray(_arrayName)) return;  // an absent array reads as empty
        std::vector<std::string> ids;
        loaded.AppendOnce(_arrayName, record.GetStringArray(_arrayName)->values, ids);
        for (size_t i = 0; i < ids.size(); ++i) {
            if (Data* data = ids[i].empty() ? nullptr : _fromId(ids[i])) {
                if (Has(data)) {
                    loaded.Warn(
                        fmt::format("{}[{}]", _arrayName, i),
                        fmt::format("(\"{}\") names an asset owned already", LoadedValues::Shown(ids[i])),
                        "it is owned once");
                    continue;
                }
                _owned.emplace_back(data);
                continue;
            }
            if (ids[i].empty()) {
                loaded.Warn(fmt::format("{}[{}]", _arrayName, i), "is empty", "it is left out");
                continue;
            }
            loaded.Warn(fmt::format("{}[{}]", _arrayName, i),
                        fmt::format("(\"{}\") is in no database row", LoadedValues::Shown(ids[i])),
                        "it is not owned now and kept in the save");
            _unresolved.push_back(ids[i]);
        }
    }

private:
    const char* _owner;
    const char* _arrayName;
    IdOf _idOf;
    FromId _fromId;
    std::vector<engine::Ref<Data>> _owned;  // in order of gaining
    std::vector<std::string> _unresolved;   // stored ids that named no asset at the last load
    std::unique_ptr<SaveChunk> _chunk;
};
