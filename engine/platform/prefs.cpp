/*
 * Keeps typed preferences in memory and saves changes to an SQLite file in batches. Opening reads
 * the whole table into entries_, so getters touch only memory. Setters change entries_ and list
 * each changed entry in dirty_; Flush writes that list in one transaction and keeps it when the
 * commit fails, so a later call can retry. The file is judged before it is altered: a damaged or
 * foreign one is moved aside for a fresh store, and when no file can be used the store runs from
 * memory.
 */
#include "engine/platform/prefs.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "engine/core/log.h"

namespace fs = std::filesystem;

namespace eng {

namespace {

// The file format: a number in the database's user_version, and the oldest still read.
constexpr int kFormat = 1;
// Format 0 is not available for a store, because SQLite reports user_version 0 for a new database
// and TryOpen takes that as fresh.
constexpr int kOldestFormat = 1;

// Files SQLite keeps beside the store; they belong to it and move with it.
constexpr const char* kSidecars[] = {"-wal", "-shm", "-journal"};

// The table of a store.
constexpr const char* kCreateTable = "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";

// Looks at the path itself and does not follow links, so a symbolic link does not count as a
// regular file here.
bool IsRegularFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(fs::symlink_status(p, ec));
}

// A store is written through files beside it too (the write-ahead log), so its folder must be writable.
bool Writable(const std::string& path) {
    fs::path dir = fs::path(path).parent_path();
    // A bare file name has an empty parent path, which access would reject; it stands for the
    // current folder.
    if (dir.empty()) dir = ".";
    return access(path.c_str(), W_OK) == 0 && access(dir.c_str(), W_OK) == 0;
}

// A read-only open that changes nothing, not even files beside the store.
std::string ReadOnlyUri(const std::string& path) {
    std::string uri = "file:";
    static const char kHexDigits[] = "0123456789ABCDEF";
    // Characters with a meaning in a URI are percent-encoded, or a '?' in a folder name would
    // start the query part: it is byte 0x3F and becomes %3F. The unsigned type keeps both digit
    // indices within 0 to 15.
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~') {
            uri += char(c);
        } else {
            uri += '%';
            uri += kHexDigits[c >> 4];
            uri += kHexDigits[c & 15];
        }
    }
    std::error_code ec;
    // Without a log beside it the file holds every commit and can be read as it is.
    return uri + (fs::exists(path + "-wal", ec) ? "?mode=ro" : "?mode=ro&immutable=1");
}

bool Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::string Stamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

}  // namespace

// An empty path asks for a store in memory and is not reported as NotSaved. A path that cannot be
// opened is cleared, and noFile_ makes saveStatus report it.
PrefStore::PrefStore(Log& log, std::string path) : log_(log), path_(std::move(path)) {
    if (!path_.empty() && !OpenFile()) {
        path_.clear();
        noFile_ = true;
    }
}

PrefStore::~PrefStore() {
    // Frames must not stall on a locked file, but at shutdown there is no next frame, so SQLite
    // may wait up to two seconds here.
    if (db_ && pendingWrites() > 0) sqlite3_busy_timeout(db_, 2000);  // a last chance for a locked file
    Flush();
    if (pendingWrites() > 0 && !path_.empty())
        log_.Error("PrefStore: " + std::to_string(pendingWrites()) + " changes could not be saved to " + path_);
    CloseDb();
}

PrefStore::SaveStatus PrefStore::saveStatus() const {
    if (readOnly_) return SaveStatus::ReadOnly;
    if (failing_) return SaveStatus::Retrying;
    if (noFile_) return SaveStatus::NotSaved;
    return SaveStatus::Saving;
}

// ---- Reads and writes (memory) ----

const PrefStore::Entry* PrefStore::Find(std::string_view key) const {
    // An entry with present false is a deleted key waiting for its commit, and readers must see it
    // as missing.
    auto it = entries_.find(key);
    return it != entries_.end() && it->second.present ? &it->second : nullptr;
}

// May add an entry that is not yet present, so the caller has to follow with a value and
// MarkWritten.
PrefStore::Map::value_type& PrefStore::Slot(std::string_view key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) it = entries_.emplace(std::string(key), Entry{}).first;
    return *it;
}

// Lists an entry once however often it changes between commits, so many writes to a key cost one
// row. dirty_ holds pointers into the map, so entries must keep their address and may not be
// erased while listed.
void PrefStore::MarkWritten(Map::value_type& kv, bool present) {
    Entry& e = kv.second;
    if (!e.dirty) {
        e.dirty = true;
        dirty_.push_back(&kv);
    }
    // Must run before present is updated: a new key adds 1 - 0, an overwrite 1 - 1 and a deletion
    // 0 - 1.
    keyCount_ = keyCount_ + present - e.present;
    e.present = present;
}

// Types are not converted: a key that holds a float gives the fallback here, just as a missing key
// does. GetFloat and GetString work the same way.
int32_t PrefStore::GetInt(std::string_view key, int32_t fallback) const {
    const Entry* e = Find(key);
    const int32_t* v = e ? std::get_if<int32_t>(&e->value) : nullptr;
    return v ? *v : fallback;
}

float PrefStore::GetFloat(std::string_view key, float fallback) const {
    const Entry* e = Find(key);
    const float* v = e ? std::get_if<float>(&e->value) : nullptr;
    return v ? *v : fallback;
}

std::string PrefStore::GetString(std::string_view key, std::string_view fallback) const {
    const Entry* e = Find(key);
    const std::string* v = e ? std::get_if<std::string>(&e->value) : nullptr;
    return v ? *v : std::string(fallback);
}

bool PrefStore::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

// Adds the key to the innermost active recorder and each one around it. Setters call this before
// their equality test, so writes that change nothing are noted too.
void PrefStore::Record(std::string_view key) {
    for (KeyRecorder* r = recorder_; r; r = r->outer_) r->keys_.emplace_back(key);
}

PrefType PrefStore::TypeOf(std::string_view key) const {
    const Entry* e = Find(key);
    if (!e) return PrefType::Missing;
    if (std::holds_alternative<int32_t>(e->value)) return PrefType::Int;
    if (std::holds_alternative<float>(e->value)) return PrefType::Float;
    return PrefType::String;
}

// Goes through the setters, so an equal value costs no write. Copying a missing key deletes `to`,
// which makes the two match in that case as well.
void PrefStore::CopyKey(std::string_view from, std::string_view to) {
    const Entry* e = Find(from);
    if (!e) {
        DeleteKey(to);
    } else if (const auto* i = std::get_if<int32_t>(&e->value)) {
        SetInt(to, *i);
    } else if (const auto* f = std::get_if<float>(&e->value)) {
        SetFloat(to, *f);
    } else {
        std::string text = std::get<std::string>(e->value);  // `to` may be `from`
        SetString(to, text);
    }
}

// Writing the value a key already holds changes nothing and costs no commit.
void PrefStore::SetInt(std::string_view key, int32_t value) {
    Record(key);
    auto& kv = Slot(key);
    // The comparison covers the type as well as the number, so int 1 over a stored float 1 is a
    // change and gets written.
    if (kv.second.present && kv.second.value == Value(value)) return;
    kv.second.value = value;
    MarkWritten(kv, true);
}

void PrefStore::SetFloat(std::string_view key, float value) {
    Record(key);
    auto& kv = Slot(key);
    // A NaN is not equal to itself, so storing one again counts as a change.
    if (kv.second.present && kv.second.value == Value(value)) return;
    kv.second.value = value;
    MarkWritten(kv, true);
}

void PrefStore::SetString(std::string_view key, std::string_view value) {
    Record(key);
    auto& kv = Slot(key);
    if (auto* s = std::get_if<std::string>(&kv.second.value)) {
        if (kv.second.present && *s == value) return;
        s->assign(value);  // keeps its buffer
    } else {
        kv.second.value.emplace<std::string>(value);
    }
    MarkWritten(kv, true);
}

void PrefStore::DeleteKey(std::string_view key) {
    auto it = entries_.find(key);
    if (it == entries_.end() || !it->second.present) return;
    it->second.value = int32_t{0};
    // The entry stays in the map as a marker, since Commit needs its key for the DELETE. Flush
    // erases it once the commit has succeeded.
    MarkWritten(*it, false);
}

void PrefStore::DeleteAll() {
    entries_.clear();
    // The pointers in dirty_ refer to entries that were just cleared, so they must go too.
    // clearPending_ stands in for them and has Commit empty the table.
    dirty_.clear();
    keyCount_ = 0;
    clearPending_ = true;
}

// ---- Commits ----

void PrefStore::Flush() {
    // Nothing is written while a transaction is open, so its changes reach the file together in a
    // later Flush.
    if (transactionDepth_ > 0 || pendingWrites() == 0) return;
    if (readOnly_) return;  // the changes stay in memory; the log said so at the start
    // A store with no file skips the commit but still clears the marks and drops deleted entries
    // below.
    if (db_) {
        std::string error;
        if (!Commit(error)) {
            // Only the first failure in a row is logged, since retries may come every frame.
            if (!failing_)
                log_.Warning("PrefStore: could not write " + path_ + " (" + error +
                             "); the changes are kept and saving will retry every frame");
            failing_ = true;
            return;
        }
        if (failing_) log_.Info("PrefStore: writing " + path_ + " again");
        failing_ = false;
    }
    for (Map::value_type* kv : dirty_) {
        kv->second.dirty = false;
        if (!kv->second.present) entries_.erase(entries_.find(kv->first));
    }
    dirty_.clear();
    clearPending_ = false;
}

bool PrefStore::Commit(std::string& error) {
    auto run = [this](sqlite3_stmt* s) {
        int rc = sqlite3_step(s);
        // The reset makes the statement ready for the next run and keeps the failed step's error
        // for sqlite3_errmsg.
        sqlite3_reset(s);
        return rc == SQLITE_DONE;
    };
    // The message is copied first because the rollback would replace it. Autocommit is on when
    // BEGIN failed or SQLite already rolled back, and a ROLLBACK would then be an error itself.
    auto fail = [&] {
        error = sqlite3_errmsg(db_);
        if (!sqlite3_get_autocommit(db_)) run(rollback_);
        return false;
    };
    if (!run(begin_)) return fail();
    // The table is emptied before the rows are written, so keys set after DeleteAll survive it.
    if (clearPending_ && !run(clear_)) return fail();
    for (const Map::value_type* kv : dirty_) {
        const std::string& key = kv->first;
        const Entry& e = kv->second;
        sqlite3_stmt* s = e.present ? upsert_ : erase_;
        // SQLITE_STATIC makes SQLite read the bytes in place. That holds because the key and value
        // stay in entries_ untouched until the statement has run.
        sqlite3_bind_text(s, 1, key.data(), int(key.size()), SQLITE_STATIC);
        if (e.present) {
            if (auto* i = std::get_if<int32_t>(&e.value))
                sqlite3_bind_int(s, 2, *i);
            else if (auto* f = std::get_if<float>(&e.value))
                sqlite3_bind_double(s, 2, *f);
            else {
                const std::string& text = *std::get_if<std::string>(&e.value);
                sqlite3_bind_text(s, 2, text.data(), int(text.size()), SQLITE_STATIC);
            }
        }
        if (!run(s)) return fail();
    }
    if (!run(commit_)) return fail();
    return true;
}

// ---- The file ----

bool PrefStore::OpenFile() {
    std::error_code ec;
    fs::path file(path_);
    // An error here is not checked; if the folder is still missing, opening the file fails and
    // reports it.
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    if (const fs::file_status st = fs::status(file, ec); fs::exists(st) && !fs::is_regular_file(st)) {
        log_.Error("PrefStore: " + path_ +
                   " is not a regular file (a folder or a device?); it is left alone and changes this run will not be saved");
        return false;
    }

    std::string reason;
    bool damaged = false;
    if (TryOpen(reason, damaged)) return true;
    // A file that is merely locked or unreadable may be a good store, so only one judged damaged
    // is moved.
    if (!damaged) {
        log_.Error("PrefStore: cannot use " + path_ + " (" + reason + "); changes this run will not be saved");
        return false;
    }
    std::string aside;
    if (!MoveAside(aside)) {
        log_.Error("PrefStore: " + path_ + " is damaged (" + reason +
                   ") and could not be moved aside; changes this run will not be saved");
        return false;
    }
    log_.Warning("PrefStore: " + path_ + " was damaged (" + reason + "); moved it to " + aside +
                 " and started a fresh store");
    movedAsideTo_ = aside;
    // The path is free now, so this attempt creates a new file, and a failure can no longer count
    // as damage.
    if (TryOpen(reason, damaged)) return true;
    log_.Error("PrefStore: cannot create " + path_ + " (" + reason + "); changes this run will not be saved");
    return false;
}

bool PrefStore::TryOpen(std::string& reason, bool& damaged) {
    std::error_code ec;
    const bool existed = fs::exists(path_, ec);
    readOnly_ = existed && !Writable(path_);
    int rc = readOnly_ ? sqlite3_open_v2(ReadOnlyUri(path_).c_str(), &db_,
                                         SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr)
                       : sqlite3_open_v2(path_.c_str(), &db_,
                                         SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);

    // Undoes a half-finished open so that TryOpen can run again. The reason arrives as a string of
    // its own, because SQLite's message would not outlive CloseDb.
    auto fail = [&](std::string why, int code) {
        reason = std::move(why);
        // Only a file judged not to be a sound store is damage. Anything else (locked,
        // no permission, an input/output error) leaves the file alone.
        damaged = existed && (code == SQLITE_CORRUPT || code == SQLITE_NOTADB);
        CloseDb();
        entries_.clear();
        keyCount_ = 0;
        readOnly_ = false;
        return false;
    };
    // SQLite can fail without giving a handle, for example when out of memory; the text then comes
    // from the return code.
    auto dbFail = [&] { return db_ ? fail(sqlite3_errmsg(db_), sqlite3_errcode(db_)) : fail(sqlite3_errstr(rc), rc); };
    // Reported as SQLITE_NOTADB so that OpenFile moves the file aside and starts fresh.
    auto foreign = [&] { return fail(std::string("not a store of this game: ") + sqlite3_errmsg(db_), SQLITE_NOTADB); };

    // No busy timeout: a write that finds the file locked is retried next frame
    // instead of stalling this one.
    if (rc != SQLITE_OK) return dbFail();

    // The file is judged whole before anything in it changes: one that turns out
    // damaged or foreign is moved aside exactly as it was found.
    sqlite3_stmt* s = nullptr;
    // Runs a query for the first column of its first row, as text. A NULL leaves `out` empty, and
    // a query that yields no row counts as failure.
    auto single = [&](const char* sql, std::string& out) {
        out.clear();
        if (sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) != SQLITE_OK) return false;
        int step = sqlite3_step(s);
        if (step == SQLITE_ROW && sqlite3_column_text(s, 0))
            out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        sqlite3_finalize(s);
        return step == SQLITE_ROW;
    };
    std::string check, version, objects;
    if (!single("PRAGMA quick_check(1)", check)) return dbFail();
    if (check != "ok") return fail("integrity check: " + check, SQLITE_CORRUPT);
    if (!single("PRAGMA user_version", version) || !single("SELECT count(*) FROM sqlite_master", objects))
        return dbFail();
    const int format = std::atoi(version.c_str());
    // An existing file of zero bytes also reads as version 0 with no objects, so it is filled as a
    // new store.
    const bool fresh = format == 0;
    if (fresh && objects != "0") return fail("a database of something else", SQLITE_NOTADB);
    if (!fresh && (format < kOldestFormat || format > kFormat))
        return fail("format " + version + " is not one this game reads", SQLITE_NOTADB);

    if (!fresh) {
        if (sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &s, nullptr) != SQLITE_OK) return foreign();
        int skipped = 0;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            // The type is read before the value, because SQLite leaves it undefined after a
            // conversion.
            const int type = sqlite3_column_type(s, 1);
            const sqlite3_int64 i = sqlite3_column_int64(s, 1);
            // Keeps 32-bit integers, floats and text. 2147483648 does not survive the cast to
            // int32_t, so it is skipped and counted, as blobs and NULLs are.
            if (sqlite3_column_type(s, 0) == SQLITE_NULL ||
                (type == SQLITE_INTEGER ? i != int32_t(i) : type != SQLITE_FLOAT && type != SQLITE_TEXT)) {
                ++skipped;
                continue;
            }
            Entry e;
            e.present = true;
            if (type == SQLITE_INTEGER)
                e.value = int32_t(i);
            else if (type == SQLITE_FLOAT)
                e.value = float(sqlite3_column_double(s, 1));
            else
                e.value.emplace<std::string>(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)),
                                             size_t(sqlite3_column_bytes(s, 1)));
            // The length comes from the column's byte count, so a key with a zero byte inside is
            // kept whole.
            entries_.emplace(std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                                         size_t(sqlite3_column_bytes(s, 0))),
                             std::move(e));
        }
        sqlite3_finalize(s);
        // The loop also ends on an error partway through the table, and a partial load must not
        // pass for the whole store.
        if (rc != SQLITE_DONE) return dbFail();
        if (skipped > 0)
            log_.Warning("PrefStore: ignored " + std::to_string(skipped) + " entries of " + path_ +
                         " that are not an int, float or text");
        // Statements that do not fit the file's tables mean the tables are not ours.
        if (!readOnly_ && !PrepareWrites()) return foreign();
    }
    keyCount_ = entries_.size();

    // Everything is in memory by now, so the file need not stay open. readOnly_ stays set and
    // stops Flush from writing.
    if (readOnly_) {
        CloseDb();
        log_.Warning("PrefStore: " + path_ + " is read-only; the game runs with what it holds, but changes this run will not be saved");
        return true;
    }
    // With a write-ahead log and NORMAL syncing, a power cut may lose the latest commits but does
    // not corrupt the file. The journal mode is stored in the file, so it is set only after the
    // checks above.
    if (!Exec(db_, "PRAGMA journal_mode=WAL") || !Exec(db_, "PRAGMA synchronous=NORMAL")) return dbFail();
    if (fresh) {
        // The table and the version appear in one transaction. A crash between separate steps
        // could leave a table with version 0, which the next start would take for another
        // program's database.
        const std::string create = std::string("BEGIN; ") + kCreateTable + "; PRAGMA user_version=" +
                                   std::to_string(kFormat) + "; COMMIT";
        // The write statements name the prefs table, so they can be prepared only once it exists.
        if (!Exec(db_, create.c_str()) || !PrepareWrites()) return dbFail();
    }
    return true;
}

bool PrefStore::PrepareWrites() {
    auto prepare = [&](const char* sql, sqlite3_stmt** out) {
        return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) == SQLITE_OK;
    };
    // BEGIN IMMEDIATE takes the write lock at once, so a file locked by another writer fails
    // before any row is sent.
    return prepare("BEGIN IMMEDIATE", &begin_) && prepare("COMMIT", &commit_) && prepare("ROLLBACK", &rollback_) &&
           prepare("INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                   &upsert_) &&
           prepare("DELETE FROM prefs WHERE key = ?1", &erase_) && prepare("DELETE FROM prefs", &clear_);
}

bool PrefStore::MoveAside(std::string& aside) {
    // Only a file can be a store we made: nothing else is ever moved.
    if (!IsRegularFile(path_)) return false;
    const std::string base = path_ + ".damaged-" + Stamp();
    std::error_code ec;
    aside = base;
    // Looks for a free name by adding -1, -2 and so on, as two moves within one second share a
    // stamp. A dangling link also counts as taken.
    for (int i = 1; fs::exists(fs::symlink_status(aside, ec)); ++i) aside = base + "-" + std::to_string(i);
    fs::rename(path_, aside, ec);
    if (ec) return false;
    // A stale journal left beside a fresh file would be replayed into it.
    for (const char* suffix : kSidecars)
        if (IsRegularFile(path_ + suffix)) fs::rename(path_ + suffix, aside + suffix, ec);
    return true;
}

void PrefStore::CloseDb() {
    // Finalizing a null statement does nothing, so this also works when only some were prepared.
    // Statements go before the connection, and the nulls let the store be opened again.
    for (sqlite3_stmt** s : {&begin_, &commit_, &rollback_, &upsert_, &erase_, &clear_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

}  // namespace eng
