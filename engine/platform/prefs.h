#pragma once
// PrefStore: the persistent key-value store everything the game remembers between
// runs lives in (save slots, the death snapshot, relationship counters, flags).
//
// Values are 32-bit integers, single-precision floats or text under case-sensitive
// keys. The whole store is held in memory: reads never touch the disk and see every
// write at once. Writes are committed to an SQLite file together at the end of the
// frame (EndFrame), one database transaction per frame, so a crash loses at most the
// current frame's writes and never leaves part of a frame's writes on disk.
//
// Type rule: a key holds one type at a time. Setting it with another type replaces
// the value and its type. Reading it as a type it does not hold gives the default,
// as if it were missing (an int key read as float gives 0.0). HasKey and DeleteKey
// ignore the type.
//
// Durability: the file runs in WAL mode with synchronous=NORMAL. A commit survives
// the process being killed the moment it returns; on a power cut the latest commits
// may be lost, but the file always holds whole commits. NORMAL keeps fsync off the
// per-frame commit on the main thread.
//
// The file is judged before anything in it is changed. A damaged file (not a
// database, corrupt, another program's database or a store whose tables are not
// ours, or a newer format than this game reads) is renamed to
// "<file>.damaged-YYYYMMDD-HHMMSS" exactly as found (kept, never deleted) and a
// fresh store is started in its place; the log says so. Only a regular file is
// ever moved: a path naming a folder, a device or anything else is refused and left
// alone. A file that cannot be read for another reason (locked, no permission) is
// left alone too. A store this process may not write (a read-only file or folder)
// is read and used read-only: the game runs, saving says it cannot, nothing is
// moved. If no file can be used at all, the store runs in memory and the log says
// that changes will not be saved. saveStatus() tells the game which case holds, so
// the player can be told.
//
// Main thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/core/system.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class Log;

enum class PrefType { Missing, Int, Float, String };

class PrefStore : public System {
public:
    // Opens (or creates) the store file at `path`; an empty path keeps the store in
    // memory only. Missing parent folders are created. Never throws: problems with
    // the file are handled as described above and reported to `log`, which must
    // outlive the store.
    explicit PrefStore(Log& log, std::string path = {});
    ~PrefStore() override;  // commits pending writes
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    int32_t GetInt(std::string_view key, int32_t fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    bool HasKey(std::string_view key) const;
    PrefType TypeOf(std::string_view key) const;
    // Calls f(key) for every key present, in no particular order. f must not write.
    template <class F>
    void ForEachKey(F&& f) const {
        for (const auto& [key, entry] : entries_)
            if (entry.present) f(std::string_view(key));
    }

    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    // Gives `to` the value and type of `from`; deletes `to` when `from` is missing.
    void CopyKey(std::string_view from, std::string_view to);
    void DeleteAll();

    // Commits the pending writes now. Does nothing inside a Transaction (the group
    // commits when its outermost scope closes). A failed commit (a locked file, a
    // full disk, a trigger that refuses the write) keeps the writes pending in
    // memory, where reads see them, and is retried at the next flush until it
    // succeeds; the log says so once, and saveStatus() is Retrying meanwhile.
    void Flush();
    void EndFrame() override { Flush(); }

    // Groups a multi-key write: every write made while the scope is open reaches
    // the file in one commit when the outermost scope closes, so a crash leaves
    // either the whole group or none of it. Scopes nest. Keep a scope within one
    // call: frame commits wait while one is open.
    class Transaction {
    public:
        explicit Transaction(PrefStore& store) : store_(store) { ++store_.transactionDepth_; }
        ~Transaction() {
            if (--store_.transactionDepth_ == 0) store_.Flush();
        }
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

    private:
        PrefStore& store_;
    };

    // Whether the game's changes reach the file, for the player to be told when not.
    enum class SaveStatus {
        Saving,    // they do (or the store is in memory by request: no path was given)
        ReadOnly,  // the file was read but may not be written: nothing is saved
        Retrying,  // the last commit failed: the changes are kept and retried every frame
        NotSaved,  // no file could be used: the store runs in memory
    };
    SaveStatus saveStatus() const;

    // Collects the key of every value set while it is open (a write of the value a key
    // already holds included, deletions not), in write order; a key set twice appears
    // twice. Lets a caller copy or check exactly what a multi-key write wrote. Recorders
    // nest: each sees every value set while it is open.
    class KeyRecorder {
    public:
        KeyRecorder(PrefStore& store, std::vector<std::string>& keys)
            : store_(store), keys_(keys), outer_(store.recorder_) {
            store_.recorder_ = this;
        }
        ~KeyRecorder() { store_.recorder_ = outer_; }
        KeyRecorder(const KeyRecorder&) = delete;
        KeyRecorder& operator=(const KeyRecorder&) = delete;

    private:
        friend class PrefStore;
        PrefStore& store_;
        std::vector<std::string>& keys_;
        KeyRecorder* outer_;
    };

    // The file in use; empty when the store is in memory only.
    const std::string& path() const { return path_; }
    // Where a damaged file found at start was moved (kept, never deleted); empty when
    // the file was sound. The game tells the player.
    const std::string& movedAsideTo() const { return movedAsideTo_; }
    bool persistent() const { return db_ != nullptr; }
    size_t keyCount() const { return keyCount_; }
    size_t pendingWrites() const { return dirty_.size() + (clearPending_ ? 1 : 0); }

private:
    struct StringHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Value = std::variant<int32_t, float, std::string>;
    struct Entry {
        Value value;
        bool present = false;  // false: deleted, waiting for its commit
        bool dirty = false;
    };
    using Map = std::unordered_map<std::string, Entry, StringHash, std::equal_to<>>;

    const Entry* Find(std::string_view key) const;
    Map::value_type& Slot(std::string_view key);  // the entry to write, made when missing
    void MarkWritten(Map::value_type& kv, bool present);
    bool OpenFile();
    bool TryOpen(std::string& reason, bool& damaged);
    bool PrepareWrites();
    bool MoveAside(std::string& aside);
    void CloseDb();
    bool Commit(std::string& error);

    Log& log_;
    std::string path_;
    std::string movedAsideTo_;
    Map entries_;
    std::vector<Map::value_type*> dirty_;  // entries written since the last commit
    size_t keyCount_ = 0;                  // present entries
    bool clearPending_ = false;            // DeleteAll since the last commit
    int transactionDepth_ = 0;
    KeyRecorder* recorder_ = nullptr;  // the innermost open recorder
    void Record(std::string_view key);
    bool failing_ = false;   // the last commit failed
    bool readOnly_ = false;  // the file was read and is never written
    bool noFile_ = false;    // a path was given but no file could be used

    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    sqlite3_stmt* clear_ = nullptr;
};

}  // namespace eng
