#include "engine/platform/prefs.h"

#include <sqlite3.h>

#include <ctime>
#include <filesystem>

#include "engine/core/log.h"

namespace fs = std::filesystem;

namespace eng {

namespace {

// The file format: a number in the database's user_version, and the oldest still read.
constexpr int kFormat = 1;
constexpr int kOldestFormat = 1;

// Files SQLite keeps beside the store; they belong to it and move with it.
constexpr const char* kSidecars[] = {"-wal", "-shm", "-journal"};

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

PrefStore::PrefStore(Log& log, std::string path) : log_(log), path_(std::move(path)) {
    if (!path_.empty() && !OpenFile()) path_.clear();
}

PrefStore::~PrefStore() {
    Flush();
    CloseDb();
}

// ---- Reads and writes (memory) ----

const PrefStore::Entry* PrefStore::Find(std::string_view key) const {
    auto it = entries_.find(key);
    return it != entries_.end() && it->second.present ? &it->second : nullptr;
}

PrefStore::Map::value_type& PrefStore::Slot(std::string_view key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) it = entries_.emplace(std::string(key), Entry{}).first;
    return *it;
}

void PrefStore::MarkWritten(Map::value_type& kv, bool present) {
    Entry& e = kv.second;
    if (!e.dirty) {
        e.dirty = true;
        dirty_.push_back(&kv);
    }
    keyCount_ = keyCount_ + present - e.present;
    e.present = present;
}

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
    if (kv.second.present && kv.second.value == Value(value)) return;
    kv.second.value = value;
    MarkWritten(kv, true);
}

void PrefStore::SetFloat(std::string_view key, float value) {
    Record(key);
    auto& kv = Slot(key);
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
    MarkWritten(*it, false);
}

void PrefStore::DeleteAll() {
    entries_.clear();
    dirty_.clear();
    keyCount_ = 0;
    clearPending_ = true;
}

// ---- Commits ----

void PrefStore::Flush() {
    if (transactionDepth_ > 0 || pendingWrites() == 0) return;
    if (db_) {
        std::string error;
        if (!Commit(error)) {
            if (!failing_) log_.Warning("PrefStore: could not write " + path_ + " (" + error + "); will retry");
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
        sqlite3_reset(s);
        return rc == SQLITE_DONE;
    };
    auto fail = [&] {
        error = sqlite3_errmsg(db_);
        if (!sqlite3_get_autocommit(db_)) run(rollback_);
        return false;
    };
    if (!run(begin_)) return fail();
    if (clearPending_ && !run(clear_)) return fail();
    for (const Map::value_type* kv : dirty_) {
        const std::string& key = kv->first;
        const Entry& e = kv->second;
        sqlite3_stmt* s = e.present ? upsert_ : erase_;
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
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);

    std::string reason;
    bool damaged = false;
    if (TryOpen(reason, damaged)) return true;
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
    if (TryOpen(reason, damaged)) return true;
    log_.Error("PrefStore: cannot create " + path_ + " (" + reason + "); changes this run will not be saved");
    return false;
}

bool PrefStore::TryOpen(std::string& reason, bool& damaged) {
    std::error_code ec;
    const bool existed = fs::exists(path_, ec);
    int rc =
        sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);

    auto fail = [&](std::string why, int code) {
        reason = std::move(why);
        // Another program holding the file is no damage: leave it alone.
        damaged = existed && code != SQLITE_BUSY && code != SQLITE_LOCKED && code != SQLITE_NOMEM;
        CloseDb();
        entries_.clear();
        keyCount_ = 0;
        return false;
    };
    auto dbFail = [&] { return db_ ? fail(sqlite3_errmsg(db_), sqlite3_errcode(db_)) : fail(sqlite3_errstr(rc), rc); };

    // No busy timeout: a write that finds the file locked is retried next frame
    // instead of stalling this one.
    if (rc != SQLITE_OK) return dbFail();

    // Read-only checks first: a file that turns out damaged or foreign is moved
    // aside exactly as it was found.
    sqlite3_stmt* s = nullptr;
    auto single = [&](const char* sql, std::string& out) {
        out.clear();
        if (sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) != SQLITE_OK) return false;
        int step = sqlite3_step(s);
        if (step == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        sqlite3_finalize(s);
        return step == SQLITE_ROW;
    };
    std::string check, version, objects;
    if (!single("PRAGMA quick_check(1)", check)) return dbFail();
    if (check != "ok") return fail("integrity check: " + check, SQLITE_CORRUPT);
    if (!single("PRAGMA user_version", version) || !single("SELECT count(*) FROM sqlite_master", objects))
        return dbFail();
    const int format = std::stoi(version);
    const bool fresh = format == 0;
    if (fresh && objects != "0") return fail("a database of something else", SQLITE_NOTADB);
    if (!fresh && (format < kOldestFormat || format > kFormat))
        return fail("format " + version + " is not one this game reads", SQLITE_NOTADB);

    if (!fresh) {
        if (sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &s, nullptr) != SQLITE_OK) return dbFail();
        int skipped = 0;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            const int type = sqlite3_column_type(s, 1);
            const sqlite3_int64 i = sqlite3_column_int64(s, 1);
            if (type == SQLITE_INTEGER ? i != int32_t(i) : type != SQLITE_FLOAT && type != SQLITE_TEXT) {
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
            entries_.emplace(std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                                         size_t(sqlite3_column_bytes(s, 0))),
                             std::move(e));
        }
        sqlite3_finalize(s);
        if (rc != SQLITE_DONE) return dbFail();
        if (skipped > 0)
            log_.Warning("PrefStore: ignored " + std::to_string(skipped) + " entries of " + path_ +
                         " that are not an int, float or text");
    }
    keyCount_ = entries_.size();

    if (!Exec(db_, "PRAGMA journal_mode=WAL") || !Exec(db_, "PRAGMA synchronous=NORMAL")) return dbFail();
    if (fresh) {
        const std::string create =
            "BEGIN; CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
            "PRAGMA user_version=" +
            std::to_string(kFormat) + "; COMMIT";
        if (!Exec(db_, create.c_str())) return dbFail();
    }
    auto prepare = [&](const char* sql, sqlite3_stmt** out) {
        return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) == SQLITE_OK;
    };
    if (!prepare("BEGIN IMMEDIATE", &begin_) || !prepare("COMMIT", &commit_) || !prepare("ROLLBACK", &rollback_) ||
        !prepare("INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                 &upsert_) ||
        !prepare("DELETE FROM prefs WHERE key = ?1", &erase_) || !prepare("DELETE FROM prefs", &clear_))
        return dbFail();
    return true;
}

bool PrefStore::MoveAside(std::string& aside) {
    const std::string base = path_ + ".damaged-" + Stamp();
    std::error_code ec;
    aside = base;
    for (int i = 1; fs::exists(aside, ec); ++i) aside = base + "-" + std::to_string(i);
    fs::rename(path_, aside, ec);
    if (ec) return false;
    // A stale journal left beside a fresh file would be replayed into it.
    for (const char* suffix : kSidecars)
        if (fs::exists(path_ + suffix, ec)) fs::rename(path_ + suffix, aside + suffix, ec);
    return true;
}

void PrefStore::CloseDb() {
    for (sqlite3_stmt** s : {&begin_, &commit_, &rollback_, &upsert_, &erase_, &clear_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

}  // namespace eng
