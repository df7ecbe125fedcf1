#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "progression/platform/platform_serialization.h"

namespace Corvo::Common::Platform {

// The desktop save back end: every text lives in the key-value file store (PlayerPrefs), and every
// save flushes the store to disk, so each answer comes inside the call. Ready on the frame after
// Initialize, when storageCreated is raised.
class PlatformSerialization_PC : public PlatformSerialization {
public:
    using PlatformSerialization::Initialize;
    using PlatformSerialization::Save;

    void Initialize() override;  // the base wait, then an always-true condition: ready next frame

    // dataLoadedEvent or dataLoadFailedEvent; a key whose file could not be read is read again first.
    void Load(const std::vector<std::string>& ids) override;
    void Delete(const std::string& id) override;                // removes the key and its file
    bool ChunkExists(const std::string& id) override;           // PlayerPrefs::HasKey
    bool StoredTextUnreadable(const std::string& id) override;  // PlayerPrefs::IsUnreadable

protected:
    void Initialized() override;  // raises storageCreated
    void CleanUp() override {}
    // Sets the text in the store and flushes; dataSavedEvent carries whether this key's file now
    // holds the text (another key failing in the same flush does not fail this save).
    void Save(const std::string& id, std::span<const uint8_t> data) override;
};

}  // namespace Corvo::Common::Platform
