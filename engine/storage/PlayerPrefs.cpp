#include "engine/storage/PlayerPrefs.h"

#include "engine/core/Debug.h"

#include <sqlite3.h>

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <unordered_map>

namespace engine {

namespace {

// "KUVO": marks a database file as this game's preference store.
constexpr int APPLICATION_ID = 0x4B55564F;
constexpr int SCHEMA_VERSION = 1;
constexpr int BUSY_TIMEOUT_MS = 2000;

enum class OpenResult { Ok, Unusable, Failed };

struct Statements {
    sqlite3_stmt* Get = nullptr;
    sqlite3_stmt* Has = nullptr;
    sqlite3_stmt* Set = nullptr;
    sqlite3_stmt* Delete = nullptr;
    sqlite3_stmt* DeleteAll = nullptr;
    sqlite3_stmt* Begin = nullptr;
    sqlite3_stmt* Commit = nullptr;
};

// Everything written since the last commit, so a commit that fails (and rolls back) can be
// replayed into a fresh transaction by the next Save: a failed disk write loses nothing.
struct PendingWrites {
    bool DeleteAll = false;
    std::unordered_map<std::string, std::optional<std::string>> Values;  // nullopt = deleted

    bool Empty() const { return !DeleteAll && Values.empty(); }
    void Clear() { DeleteAll = false; Values.clear(); }
};

struct Store {
    sqlite3* Db = nullptr;
    std::string Path;            // empty while in memory
    bool InTransaction = false;
    Statements Stmt;
    PendingWrites Pending;

    ~Store();
};

Store store;

void FinalizeStatements(Statements& s) {
    for (sqlite3_stmt** st : {&s.Get, &s.Has, &s.Set, &s.Delete, &s.DeleteAll, &s.Begin, &s.Commit}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
}

bool IsUnusableCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Runs one statement that needs no parameters; the first column of its first row goes to `firstValue`.
int Exec(sqlite3* db, const char* sql, std::string* firstValue = nullptr) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(st);
        return rc;
    }
    bool first = true;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (first && firstValue != nullptr) {
            const unsigned char* text = sqlite3_column_text(st, 0);
            *firstValue = text != nullptr ? reinterpret_cast<const char*>(text) : "";
        }
        first = false;
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool Prepare(sqlite3* db, const char* sql, sqlite3_stmt** out) {
    return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) == SQLITE_OK;
}

bool PrepareAll(sqlite3* db, Statements& s) {
    return Prepare(db, "SELECT value FROM prefs WHERE key = ?1", &s.Get)
        && Prepare(db, "SELECT 1 FROM prefs WHERE key = ?1", &s.Has)
        && Prepare(db, "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                       "ON CONFLICT(key) DO UPDATE SET value = excluded.value", &s.Set)
        && Prepare(db, "DELETE FROM prefs WHERE key = ?1", &s.Delete)
        && Prepare(db, "DELETE FROM prefs", &s.DeleteAll)
        && Prepare(db, "BEGIN IMMEDIATE", &s.Begin)
        && Prepare(db, "COMMIT", &s.Commit);
}

int StepOnce(sqlite3_stmt* st) {
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return rc;
}

void BindText(sqlite3_stmt* st, int index, std::string_view text) {
    sqlite3_bind_text(st, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

int CreateSchema(sqlite3* db) {
    int rc = Exec(db, "CREATE TABLE IF NOT EXISTS prefs("
                      "key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID");
    if (rc != SQLITE_OK) return rc;
    const std::string pragmas = "PRAGMA application_id = " + std::to_string(APPLICATION_ID)
                              + "; PRAGMA user_version = " + std::to_string(SCHEMA_VERSION);
    return sqlite3_exec(db, pragmas.c_str(), nullptr, nullptr, nullptr);
}

// Opens `path` and checks that it is a sound database of ours (or a new, empty one).
OpenResult TryOpenFile(const std::string& path, sqlite3** outDb, std::string& why) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](OpenResult result) {
        why = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close_v2(db);
        return result;
    };
    if (rc != SQLITE_OK) return fail(IsUnusableCode(rc) ? OpenResult::Unusable : OpenResult::Failed);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);

    std::string check;
    rc = Exec(db, "PRAGMA quick_check", &check);
    if (rc != SQLITE_OK) return fail(IsUnusableCode(rc) ? OpenResult::Unusable : OpenResult::Failed);
    if (check != "ok") {
        why = "integrity check: " + check;
        sqlite3_close_v2(db);
        return OpenResult::Unusable;
    }

    std::string appId, objects, prefsTable;
    rc = Exec(db, "PRAGMA application_id", &appId);
    if (rc == SQLITE_OK) rc = Exec(db, "SELECT count(*) FROM sqlite_master", &objects);
    if (rc == SQLITE_OK) rc = Exec(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", &prefsTable);
    if (rc != SQLITE_OK) return fail(IsUnusableCode(rc) ? OpenResult::Unusable : OpenResult::Failed);
    const bool ours = appId == std::to_string(APPLICATION_ID) && prefsTable == "1";
    const bool blank = appId == "0" && objects == "0";
    if (!ours && !blank) {
        why = "not a preference store of this game";
        sqlite3_close_v2(db);
        return OpenResult::Unusable;
    }

    // WAL: a commit appends to the log and a kill at any point reopens at the last commit.
    // NORMAL sync is crash-safe in WAL mode; only a power cut may drop the latest commits.
    std::string mode;
    rc = Exec(db, "PRAGMA journal_mode = WAL", &mode);
    if (rc == SQLITE_OK) rc = Exec(db, "PRAGMA synchronous = NORMAL");
    if (rc == SQLITE_OK && blank) rc = CreateSchema(db);
    if (rc != SQLITE_OK) return fail(IsUnusableCode(rc) ? OpenResult::Unusable : OpenResult::Failed);
    *outDb = db;
    return OpenResult::Ok;
}

std::string CorruptStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &utc);
    return buffer;
}

// Moves the unusable file (and its log files) aside; returns the new name, empty on failure.
std::string MoveAside(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::string aside = path + ".corrupt-" + CorruptStamp();
    for (int n = 2; fs::exists(aside, ec); ++n) aside = path + ".corrupt-" + CorruptStamp() + "-" + std::to_string(n);
    fs::rename(path, aside, ec);
    if (ec) return {};
    for (const char* suffix : {"-wal", "-journal"}) {
        if (fs::exists(path + suffix, ec)) fs::rename(path + suffix, aside + suffix, ec);
    }
    fs::remove(path + "-shm", ec);
    return aside;
}

bool Attach(sqlite3* db, std::string path) {
    Statements s;
    if (!PrepareAll(db, s)) {
        Debug::LogErrorFormat("Error: the preference store can't prepare its statements: {}", sqlite3_errmsg(db));
        FinalizeStatements(s);
        sqlite3_close_v2(db);
        return false;
    }
    store.Db = db;
    store.Path = std::move(path);
    store.Stmt = s;
    store.InTransaction = false;
    return true;
}

void OpenMemory() {
    sqlite3* db = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK || CreateSchema(db) != SQLITE_OK) {
        Debug::LogError("Error: the in-memory preference store can't be created");
        sqlite3_close_v2(db);
        return;
    }
    Attach(db, {});
}

bool EnsureStore() {
    if (store.Db == nullptr) OpenMemory();
    return store.Db != nullptr;
}

void BeginIfNeeded() {
    if (store.InTransaction) return;
    const int rc = StepOnce(store.Stmt.Begin);
    if (rc == SQLITE_DONE) store.InTransaction = true;
    else Debug::LogErrorFormat("Error: the preference store can't start a write: {}", sqlite3_errmsg(store.Db));
}

// `value` null deletes the key.
bool WriteValue(std::string_view key, const std::string_view* value) {
    sqlite3_stmt* st = value != nullptr ? store.Stmt.Set : store.Stmt.Delete;
    BindText(st, 1, key);
    if (value != nullptr) BindText(st, 2, *value);
    return StepOnce(st) == SQLITE_DONE;
}

// Writes every pending change into the open transaction (after a rolled-back commit).
void ReplayPending() {
    BeginIfNeeded();
    if (store.Pending.DeleteAll) StepOnce(store.Stmt.DeleteAll);
    for (const auto& [key, value] : store.Pending.Values) {
        const std::string_view text = value ? std::string_view(*value) : std::string_view();
        WriteValue(key, value ? &text : nullptr);
    }
}

void CloseStore(bool quiet) {
    if (store.Db == nullptr) return;
    if (store.InTransaction || !store.Pending.Empty()) {
        if (quiet) {
            if (store.InTransaction) StepOnce(store.Stmt.Commit);
        } else {
            PlayerPrefs::Save();
        }
    }
    FinalizeStatements(store.Stmt);
    sqlite3_close_v2(store.Db);
    store.Db = nullptr;
    store.Path.clear();
    store.InTransaction = false;
    store.Pending.Clear();
}

Store::~Store() { CloseStore(true); }

}  // namespace

bool PlayerPrefs::Open(const std::string& path) {
    Close();
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);

    sqlite3* db = nullptr;
    std::string why;
    OpenResult result = TryOpenFile(path, &db, why);
    if (result == OpenResult::Unusable) {
        const std::string aside = MoveAside(path);
        if (aside.empty()) {
            Debug::LogErrorFormat("Error: the preference store {} can't be read ({}) and can't be moved aside; "
                                  "this run keeps its progress in memory only", path, why);
            OpenMemory();
            return false;
        }
        Debug::LogErrorFormat("Error: the preference store {} can't be read ({}); kept as {}, starting a fresh store",
                              path, why, aside);
        result = TryOpenFile(path, &db, why);
    }
    if (result != OpenResult::Ok) {
        Debug::LogErrorFormat("Error: the preference store {} can't be opened ({}); this run keeps its progress "
                              "in memory only", path, why);
        OpenMemory();
        return false;
    }
    if (!Attach(db, path)) {
        OpenMemory();
        return false;
    }
    return true;
}

bool PlayerPrefs::OpenInFolder(const std::string& folder) {
    return Open((std::filesystem::path(folder) / DEFAULT_FILE_NAME).string());
}

void PlayerPrefs::Close() { CloseStore(false); }

bool PlayerPrefs::IsOpen() { return store.Db != nullptr && !store.Path.empty(); }

const std::string& PlayerPrefs::GetPath() { return store.Path; }

bool PlayerPrefs::HasKey(std::string_view key) {
    if (!EnsureStore()) return false;
    BindText(store.Stmt.Has, 1, key);
    return StepOnce(store.Stmt.Has) == SQLITE_ROW;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    if (!EnsureStore()) return std::string(defaultValue);
    sqlite3_stmt* st = store.Stmt.Get;
    BindText(st, 1, key);
    std::string result(defaultValue);
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        const auto* text = static_cast<const char*>(sqlite3_column_blob(st, 0));
        result.assign(text != nullptr ? text : "", static_cast<size_t>(sqlite3_column_bytes(st, 0)));
    } else if (rc != SQLITE_DONE) {
        Debug::LogErrorFormat("Error: the preference store can't read \"{}\": {}", key, sqlite3_errmsg(store.Db));
    }
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return result;
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    if (!EnsureStore()) return;
    store.Pending.Values.insert_or_assign(std::string(key), std::string(value));
    BeginIfNeeded();
    if (!WriteValue(key, &value))
        Debug::LogErrorFormat("Error: the preference store can't write \"{}\": {}", key, sqlite3_errmsg(store.Db));
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    if (!EnsureStore()) return;
    store.Pending.Values.insert_or_assign(std::string(key), std::nullopt);
    BeginIfNeeded();
    if (!WriteValue(key, nullptr))
        Debug::LogErrorFormat("Error: the preference store can't delete \"{}\": {}", key, sqlite3_errmsg(store.Db));
}

void PlayerPrefs::DeleteAll() {
    if (!EnsureStore()) return;
    store.Pending.Clear();
    store.Pending.DeleteAll = true;
    BeginIfNeeded();
    if (StepOnce(store.Stmt.DeleteAll) != SQLITE_DONE)
        Debug::LogErrorFormat("Error: the preference store can't be cleared: {}", sqlite3_errmsg(store.Db));
}

bool PlayerPrefs::Save() {
    if (store.Db == nullptr) return true;
    if (!store.InTransaction) {
        if (store.Pending.Empty()) return true;
        ReplayPending();   // an earlier commit failed and rolled back
    }
    const int rc = StepOnce(store.Stmt.Commit);
    if (rc == SQLITE_DONE) {
        store.InTransaction = false;
        store.Pending.Clear();
        return true;
    }
    Debug::LogErrorFormat("Error: the preference store can't save: {}; it tries again at the next save",
                          sqlite3_errmsg(store.Db));
    if (sqlite3_get_autocommit(store.Db) != 0) store.InTransaction = false;   // rolled back
    return false;
}

bool PlayerPrefs::HasPendingWrites() { return store.InTransaction || !store.Pending.Empty(); }

}  // namespace engine
