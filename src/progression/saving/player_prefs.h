#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/manager_state.h"
#include "engine/storage/storage.h"

// The system's own persistent store of texts by key. Every key and value lives in memory and is
// mirrored to disk as one file per key, "Save/<key>.sav" under the per-user persistent data
// folder (engine::Storage), whole UTF-8 text without a byte-order mark. The disk is read once, at
// start-up; it is written only by a flush, which rewrites the file of every key whose text differs
// from what its file is known to hold, or whose file was removed, replaced or written by anyone
// else since the store last read or wrote it (seen from its stamp: size, times and identity).
//
// Keys name files, so only a checked key is ever stored: letters, digits, '.', '_' and '-', not
// empty, no "..". Anything else is refused with a logged error. A file is replaced through a
// temporary file in the same folder, so an interrupted flush leaves each file with its old or its
// new text. Start-up reads only regular files named "<key>.sav", in file-name order; anything else
// in the folder (".bak" copies, temporary files, folders, links) is left alone and never becomes
// a key. Deleting a key removes its file too.
class PlayerPrefs {
public:
    static constexpr std::string_view kFolder = "Save";  // under the persistent data folder
    static constexpr std::string_view kExtension = ".sav";
    static constexpr size_t kMaxKeyLength = 240;  // file names stop at 255 bytes, with ".sav.tmp"
    // The largest save file read, in bytes: far above any real chunk (a few kilobytes). A larger
    // file (a runaway write, a sparse file) is refused with a logged error instead of claiming the
    // memory it announces, and kept like any file that cannot be read (see IsUnreadable).
    static constexpr size_t kMaxFileSize = 16 * 1024 * 1024;

    // Start-up (the hook of the phase after the code is loaded): reads the folder, or creates it.
    static void Initialize();
    static void LoadPrefsBuffer();  // every "<key>.sav" of the folder into memory
    // One file name of the folder ("<key>.sav"); false on failure. Called again for a key that
    // could not be read, it retries the read and lifts the protection once the read succeeds.
    static bool LoadBuffer(std::string_view entry);

    // Memory
    static bool SetString(std::string_view key, std::string_view value);  // false: bad key, refused
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static bool HasKey(std::string_view key);
    static bool DeleteKey(std::string_view key);  // memory and file; false when the file stays
    static bool DeleteAll();                      // every key, memory and files

    // Flush: every changed key in memory to its file. False when any file failed (each failure is
    // logged; the keys that could be written are, and the failed ones are written again next time).
    static bool Save();
    static bool SavePrefsBuffer();
    static bool SaveBuffer(std::string_view keyName, std::string_view content);

    // Queries
    static bool IsValidKey(std::string_view key);  // at most kMaxKeyLength of the characters above
    static std::string dataPath();                 // the persistent data folder + "/Save"
    static const std::map<std::string, std::string, std::less<>>& buffer() { return state->_buffer; }
    // Whether the key's file holds its text in memory, as the store last wrote or read it: the
    // outcome of the flush for that one key (false for a key not in memory).
    static bool IsSaved(std::string_view key);
    // Keys whose file exists but could not be read (no permission, an I/O error, over
    // kMaxFileSize). Such a file may hold the stored game, so it is protected: the key is not
    // loaded, no flush writes it (SaveBuffer refuses, logged) and only DeleteKey removes it, until
    // LoadBuffer reads it. A file that is simply gone is no such key: it is missing.
    static bool IsUnreadable(std::string_view key) { return state->_unreadable.contains(key); }

    // Empty memory, nothing read, as every new runtime starts; for benchmarks that read the folder
    // again on each pass without a runtime.
    static void ResetState() { state.Reset(); }

private:
    static void RememberDisk(std::string_view key, std::string_view text);  // after a read or a write
    static bool IsOnDisk(std::string_view key, std::string_view text);  // the file holds `text`, unchanged

    // What each key's file is known to hold (read at start-up or written by a flush), and the
    // file's stamp then; a flush skips keys whose memory text equals it while the stamp is the same.
    struct DiskCopy {
        std::string text;
        engine::StorageFileStamp stamp;
    };
    struct State {
        // Key order is the flush order. Memory only, filled by Initialize.
        std::map<std::string, std::string, std::less<>> _buffer;
        std::set<std::string, std::less<>> _unreadable;
        std::map<std::string, DiskCopy, std::less<>> _onDisk;
    };
    static engine::ManagerState<State> state;
};
