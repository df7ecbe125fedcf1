#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/events/secure_event.h"
#include "progression/platform/platform_feature.h"

namespace Corvo::Common::Platform {

// The save back end: stores save texts under full keys ("slot", "saving.slot1.coins", ...) and
// answers loads through events, so a back end may answer inside the call or frames later. Chunks,
// the save slot and the player's chunk reach it through Platform::serialization().
//
// Failures: a load that finds nothing, or whose text could not be read, raises dataLoadFailedEvent
// with the key; every save ends with dataSavedEvent carrying whether the text reached storage. A
// failed save is also logged as an error; it is never reported as a success.
class PlatformSerialization : public PlatformFeature {
public:
    static constexpr std::string_view kOptionsKey = "saving.slot1.options";  // never arms the region
    static constexpr std::string_view kRegionKey = "saving.slot1.region";    // the announced key

    using PlatformFeature::Initialize;

    // Storage (public entries)
    void Save(const std::string& id, const std::string& json);  // UTF-8 bytes of json to the byte Save
    virtual void Load(const std::vector<std::string>& ids);     // answers the first key; callers pass one
    virtual void Delete(const std::string& id) = 0;             // removes the key and its stored text
    virtual bool ChunkExists(const std::string& id) = 0;        // whether a text is stored under id
    // Whether a text is stored under id that could not be read back, so a failed load of it is no
    // sign that nothing was ever saved there. Base: false.
    virtual bool StoredTextUnreadable(const std::string& id);

    // Events
    Utility::SecureEvent<>& storageCreated() { return _storageCreated; }  // storage ready; slot loads
    Utility::SecureEvent<int, int>& userSignedInEvent() { return _userSignedInEvent; }  // result, user
    Utility::SecureEvent<std::string, std::string>& dataLoadedEvent() {
        return _dataLoadedEvent;
    }                                                                                          // key, text
    Utility::SecureEvent<std::string>& dataLoadFailedEvent() { return _dataLoadFailedEvent; }  // key
    Utility::SecureEvent<bool>& dataSavedEvent() { return _dataSavedEvent; }  // a save's success

    // Queries
    bool userDataLoaded() const { return userDataLoaded_; }  // console back ends: stored data retrieved
    const std::string& containerName() const { return _containerName; }

protected:
    virtual void CleanUp() = 0;                         // release the current user's storage
    virtual void UserSignedIn(int result, int userId);  // raises userSignedInEvent
    virtual void Save(const std::string& id, std::span<const uint8_t> data);  // base: re-arms the region
    virtual void Suspended() {}
    virtual void Resumed(double secondsSuspended);
    void Initialized() override;  // reports the back end initialised in the log

    // Region announcement: after a save of any key but the options key, the first load of any key
    // but the options key is followed by one dataLoadedEvent of kRegionKey with `regionText`.
    void AnnounceRegion(const std::string& loadedKey, const std::string& regionText);

    std::string _containerName = "SaveContainer";  // consoles' storage container
    bool userDataLoaded_ = false;
    bool _loadedRegion = false;  // the region was announced since the last save

private:
    Utility::SecureEvent<> _storageCreated;
    Utility::SecureEvent<int, int> _userSignedInEvent;
    Utility::SecureEvent<std::string, std::string> _dataLoadedEvent;
    Utility::SecureEvent<std::string> _dataLoadFailedEvent;
    Utility::SecureEvent<bool> _dataSavedEvent;
};

}  // namespace Corvo::Common::Platform
