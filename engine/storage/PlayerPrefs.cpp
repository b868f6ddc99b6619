#include "engine/storage/PlayerPrefs.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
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

enum class OpenResult { Ok, Unusable, ReadOnly, Failed };
enum class StoreKind { Ours, Blank, Foreign };

struct Statements {
    sqlite3_stmt* Get = nullptr;
    sqlite3_stmt* Has = nullptr;
    sqlite3_stmt* Set = nullptr;
    sqlite3_stmt* Delete = nullptr;
    sqlite3_stmt* DeleteAll = nullptr;
    sqlite3_stmt* Begin = nullptr;
    sqlite3_stmt* Commit = nullptr;
    sqlite3_stmt* Rollback = nullptr;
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
    bool WriteFailed = false;    // a write of the open transaction did not land: it can't be committed as is
    std::string WriteError;      // why, for the save that reports it
    Statements Stmt;
    PendingWrites Pending;
    std::string SaveProblem;     // empty while saving works
    bool ListenerTold = false;
    PlayerPrefs::SaveProblemListener Listener;

    ~Store();
};

Store store;

void FinalizeStatements(Statements& s) {
    for (sqlite3_stmt** st : {&s.Get, &s.Has, &s.Set, &s.Delete, &s.DeleteAll, &s.Begin, &s.Commit, &s.Rollback}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
}

OpenResult Classify(int rc) {
    const int primary = rc & 0xff;
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) return OpenResult::Unusable;
    if (primary == SQLITE_READONLY || primary == SQLITE_PERM) return OpenResult::ReadOnly;
    return OpenResult::Failed;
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
        && Prepare(db, "COMMIT", &s.Commit)
        && Prepare(db, "ROLLBACK", &s.Rollback);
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

// The caller runs it inside a transaction, so a second process never sees the table without
// the marks that make it ours.
int CreateSchema(sqlite3* db) {
    int rc = Exec(db, "CREATE TABLE IF NOT EXISTS prefs("
                      "key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID");
    if (rc != SQLITE_OK) return rc;
    const std::string pragmas = "PRAGMA application_id = " + std::to_string(APPLICATION_ID)
                              + "; PRAGMA user_version = " + std::to_string(SCHEMA_VERSION);
    return sqlite3_exec(db, pragmas.c_str(), nullptr, nullptr, nullptr);
}

// Ours: our mark and a prefs table of our shape (the key its primary key, and a value).
// Blank: a new, empty database. Anything else belongs to someone else.
int InspectNow(sqlite3* db, StoreKind& kind) {
    std::string appId, objects, columns, ourColumns;
    int rc = Exec(db, "PRAGMA application_id", &appId);
    if (rc == SQLITE_OK) rc = Exec(db, "SELECT count(*) FROM sqlite_master", &objects);
    if (rc == SQLITE_OK) rc = Exec(db, "SELECT count(*) FROM pragma_table_info('prefs')", &columns);
    if (rc == SQLITE_OK) {
        rc = Exec(db, "SELECT count(*) FROM pragma_table_info('prefs') "
                      "WHERE (name = 'key' AND pk = 1) OR (name = 'value' AND pk = 0)", &ourColumns);
    }
    if (rc != SQLITE_OK) return rc;
    if (appId == std::to_string(APPLICATION_ID) && columns == "2" && ourColumns == "2") kind = StoreKind::Ours;
    else if (appId == "0" && objects == "0") kind = StoreKind::Blank;
    else kind = StoreKind::Foreign;
    return SQLITE_OK;
}

// InspectNow in one read transaction: between two separate looks another process may commit a
// new store, and the table without its mark would look like someone else's.
int Inspect(sqlite3* db, StoreKind& kind) {
    if (sqlite3_get_autocommit(db) == 0) return InspectNow(db, kind);
    int rc = Exec(db, "BEGIN");
    if (rc == SQLITE_OK) rc = InspectNow(db, kind);
    Exec(db, rc == SQLITE_OK ? "COMMIT" : "ROLLBACK");
    return rc;
}

// Changing the journal mode answers "busy" at once, without the busy handler, while another
// process opens the same new file; so it waits here, as long as a write would.
int SwitchToWal(sqlite3* db) {
    constexpr int RETRY_MS = 10;
    for (int waited = 0;; waited += RETRY_MS) {
        const int rc = Exec(db, "PRAGMA journal_mode = WAL");
        if ((rc & 0xff) != SQLITE_BUSY || waited >= BUSY_TIMEOUT_MS) return rc;
        sqlite3_sleep(RETRY_MS);
    }
}

// Checks the open database and makes it a store when it is new. Writing the schema, or (for a
// store of ours) rewriting the schema version and rolling back, shows that this process can write.
//
// A new store is made before the switch to WAL: its schema goes into the file itself in one
// rollback-journal transaction, which SQLite's file locks guard against every other process.
// A brand-new file switched to WAL first would hold its schema in the log only, and a second
// process opening the still empty file at that moment can take it for a new file again.
OpenResult PrepareStore(sqlite3* db, std::string& why) {
    std::string check;
    int rc = Exec(db, "PRAGMA quick_check", &check);
    if (rc != SQLITE_OK) return Classify(rc);
    if (check != "ok") {
        why = "integrity check: " + Debug::Excerpt(check, 120);   // one line per damaged page otherwise
        return OpenResult::Unusable;
    }
    StoreKind kind = StoreKind::Foreign;
    if ((rc = Inspect(db, kind)) != SQLITE_OK) return Classify(rc);
    if (kind == StoreKind::Foreign) {
        why = "not a preference store of this game";
        return OpenResult::Unusable;
    }
    if (sqlite3_db_readonly(db, "main") == 1) {
        why = "the file is opened read-only";
        return OpenResult::ReadOnly;
    }

    if ((rc = Exec(db, "BEGIN IMMEDIATE")) != SQLITE_OK) return Classify(rc);
    // Another instance may have made the store since the look above.
    rc = Inspect(db, kind);
    if (rc == SQLITE_OK && kind == StoreKind::Foreign) {
        Exec(db, "ROLLBACK");
        why = "not a preference store of this game";
        return OpenResult::Unusable;
    }
    if (rc == SQLITE_OK) {
        if (kind == StoreKind::Blank) {
            rc = CreateSchema(db);
        } else {
            std::string version;
            rc = Exec(db, "PRAGMA user_version", &version);
            if (rc == SQLITE_OK) rc = Exec(db, ("PRAGMA user_version = " + version).c_str());
        }
    }
    if (rc != SQLITE_OK) {
        why = sqlite3_errmsg(db);
        Exec(db, "ROLLBACK");
        return Classify(rc);
    }
    if ((rc = Exec(db, kind == StoreKind::Blank ? "COMMIT" : "ROLLBACK")) != SQLITE_OK) return Classify(rc);

    // WAL: a commit appends to the log and a kill at any point reopens at the last commit.
    // NORMAL sync is crash-safe in WAL mode; only a power cut may drop the latest commits.
    rc = SwitchToWal(db);
    if (rc == SQLITE_OK) rc = Exec(db, "PRAGMA synchronous = NORMAL");
    return rc == SQLITE_OK ? OpenResult::Ok : Classify(rc);
}

// Opens `path` and checks that it is a sound, writable database of ours (or a new, empty one).
OpenResult TryOpenFile(const std::string& path, sqlite3** outDb, std::string& why) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        why = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close_v2(db);
        return Classify(rc);
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);
    const OpenResult result = PrepareStore(db, why);
    if (result != OpenResult::Ok) {
        if (why.empty()) why = sqlite3_errmsg(db);
        sqlite3_close_v2(db);
        return result;
    }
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

// Why a file that SQLite can only read can't be written, as the system puts it when it can.
std::string ReadOnlyReason(const std::string& path, const std::string& sqliteWhy) {
    if (::access(path.c_str(), W_OK) != 0 && errno != ENOENT) return std::strerror(errno);
    std::string folder = std::filesystem::path(path).parent_path().string();
    if (folder.empty()) folder = ".";
    if (::access(folder.c_str(), W_OK) != 0) return std::string("its folder: ") + std::strerror(errno);
    return sqliteWhy.empty() ? std::string("the file is read-only") : sqliteWhy;
}

// A URI path: the characters that URIs give a meaning to are escaped.
std::string UriPath(const std::string& path) {
    std::string out;
    for (const char c : path) {
        if (c == '%') out += "%25";
        else if (c == '?') out += "%3f";
        else if (c == '#') out += "%23";
        else out += c;
    }
    return out;
}

int CopyValues(sqlite3* from, sqlite3* into) {
    sqlite3_stmt* read = nullptr;
    sqlite3_stmt* write = nullptr;
    int rc = sqlite3_prepare_v2(from, "SELECT key, value FROM prefs", -1, &read, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(into, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)", -1, &write, nullptr);
    if (rc == SQLITE_OK) rc = Exec(into, "BEGIN");
    while (rc == SQLITE_OK && (rc = sqlite3_step(read)) == SQLITE_ROW) {
        for (int column = 0; column < 2; ++column) {
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(read, column));
            const int size = sqlite3_column_bytes(read, column);
            sqlite3_bind_text(write, column + 1, bytes != nullptr ? bytes : "", size, SQLITE_TRANSIENT);
        }
        rc = StepOnce(write) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(into);
    }
    if (rc == SQLITE_DONE) rc = Exec(into, "COMMIT");
    else Exec(into, "ROLLBACK");
    sqlite3_finalize(read);
    sqlite3_finalize(write);
    return rc;
}

// Reads the values of a store this process can't write into `into`. A WAL store whose folder
// can't be written can't even be read normally (SQLite needs its shared-memory file), so the
// second try reads the file as it stands.
OpenResult ReadOnlyCopy(const std::string& path, sqlite3* into, std::string& why) {
    OpenResult result = OpenResult::Failed;
    for (const char* mode : {"mode=ro", "immutable=1"}) {
        sqlite3* from = nullptr;
        const std::string uri = "file:" + UriPath(path) + "?" + mode;
        int rc = sqlite3_open_v2(uri.c_str(), &from, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        std::string check;
        StoreKind kind = StoreKind::Foreign;
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(from, 1);
            rc = Exec(from, "PRAGMA quick_check", &check);
        }
        if (rc == SQLITE_OK && check != "ok") rc = SQLITE_CORRUPT;
        if (rc == SQLITE_OK) rc = Inspect(from, kind);
        if (rc == SQLITE_OK && kind == StoreKind::Foreign) rc = SQLITE_NOTADB;
        if (rc == SQLITE_OK && kind == StoreKind::Ours) rc = CopyValues(from, into);
        if (rc != SQLITE_OK) why = from != nullptr ? sqlite3_errmsg(from) : sqlite3_errstr(rc);
        sqlite3_close_v2(from);
        if (rc == SQLITE_OK) return OpenResult::Ok;
        result = Classify(rc);
        if (result == OpenResult::Unusable) break;
    }
    return result;
}

bool Attach(sqlite3* db, std::string path) {
    // Whatever a frame wrote is committed at its end, from the first store on.
    static const bool commitSet = [] {
        Application::SetStoreCommit([] {
            if (PlayerPrefs::HasPendingWrites()) PlayerPrefs::Save();
        });
        return true;
    }();
    (void)commitSet;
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
    store.WriteFailed = false;
    return true;
}

sqlite3* CreateMemoryDatabase() {
    sqlite3* db = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK || CreateSchema(db) != SQLITE_OK) {
        Debug::LogError("Error: the in-memory preference store can't be created");
        sqlite3_close_v2(db);
        return nullptr;
    }
    return db;
}

void OpenMemory() {
    if (sqlite3* db = CreateMemoryDatabase()) Attach(db, {});
}

void TellListener() {
    if (store.ListenerTold || store.SaveProblem.empty() || !store.Listener) return;
    store.ListenerTold = true;
    const PlayerPrefs::SaveProblemListener listener = store.Listener;   // it may replace itself
    listener(store.SaveProblem);
}

void SetSaveProblem(std::string problem) {
    store.SaveProblem = std::move(problem);
    TellListener();
}

// The run goes on in memory, with `db` (already holding what could be read) or an empty store.
void RunWithoutSaving(sqlite3* db, std::string problem) {
    if (db != nullptr) Attach(db, {});
    else OpenMemory();
    SetSaveProblem(std::move(problem));
}

bool EnsureStore() {
    if (store.Db == nullptr) OpenMemory();
    return store.Db != nullptr;
}

// What the pending writes say of a key: a value, deleted (nullopt), or nothing (ask the
// database). Reads go through it, so they see every write, landed in the database or not.
std::optional<std::optional<std::string>> FindPending(std::string_view key) {
    if (store.Pending.Empty()) return std::nullopt;
    const auto found = store.Pending.Values.find(std::string(key));
    if (found != store.Pending.Values.end()) return found->second;
    if (store.Pending.DeleteAll) return std::optional<std::string>();
    return std::nullopt;
}

void NoteWriteFailure() {
    if (!store.WriteFailed) store.WriteError = sqlite3_errmsg(store.Db);
    store.WriteFailed = true;
}

bool BeginIfNeeded() {
    if (store.InTransaction) return true;
    if (StepOnce(store.Stmt.Begin) == SQLITE_DONE) {
        store.InTransaction = true;
        return true;
    }
    NoteWriteFailure();
    return false;
}

// `value` null deletes the key. Outside a transaction nothing is written: a lone write would
// commit on its own, apart from the rest of the frame's writes.
void WriteValue(std::string_view key, const std::string_view* value) {
    if (!BeginIfNeeded()) return;
    sqlite3_stmt* st = value != nullptr ? store.Stmt.Set : store.Stmt.Delete;
    BindText(st, 1, key);
    if (value != nullptr) BindText(st, 2, *value);
    if (StepOnce(st) != SQLITE_DONE) NoteWriteFailure();
}

void WriteDeleteAll() {
    if (!BeginIfNeeded()) return;
    if (StepOnce(store.Stmt.DeleteAll) != SQLITE_DONE) NoteWriteFailure();
}

void RollbackIfOpen() {
    if (store.InTransaction && sqlite3_get_autocommit(store.Db) == 0) StepOnce(store.Stmt.Rollback);
    store.InTransaction = false;
}

// Writes every pending change into a fresh transaction (after a rolled-back commit or a write
// that did not land).
void ReplayPending() {
    RollbackIfOpen();
    store.WriteFailed = false;
    if (store.Pending.DeleteAll) WriteDeleteAll();
    for (const auto& [key, value] : store.Pending.Values) {
        const std::string_view text = value ? std::string_view(*value) : std::string_view();
        WriteValue(key, value ? &text : nullptr);
    }
}

// Logged and told once per problem; the writes stay pending for the next Save.
bool SaveFailed(const std::string& why) {
    if (store.SaveProblem.empty()) {
        Debug::LogErrorFormat("Error: the preference store can't save: {}; progress is kept in memory and saved "
                              "as soon as the store can write again", why);
        SetSaveProblem("the save file " + store.Path + " can't be written (" + why + ")");
    }
    return false;
}

void CloseStore(bool quiet) {
    if (store.Db == nullptr) return;
    if (store.InTransaction || !store.Pending.Empty()) {
        if (quiet) {
            if (store.InTransaction && !store.WriteFailed) StepOnce(store.Stmt.Commit);
        } else if (!PlayerPrefs::Save()) {
            Debug::LogErrorFormat("Error: the preference store closes without saving {} of this run's writes",
                                  store.Pending.Values.size() + (store.Pending.DeleteAll ? 1 : 0));
        }
    }
    FinalizeStatements(store.Stmt);
    sqlite3_close_v2(store.Db);
    store.Db = nullptr;
    store.Path.clear();
    store.InTransaction = false;
    store.WriteFailed = false;
    store.Pending.Clear();
    store.SaveProblem.clear();
    store.ListenerTold = false;
}

Store::~Store() { CloseStore(true); }

bool OpenReadOnly(const std::string& path, std::string why) {
    why = ReadOnlyReason(path, why);
    sqlite3* memory = CreateMemoryDatabase();
    std::string readWhy;
    const OpenResult read = memory != nullptr ? ReadOnlyCopy(path, memory, readWhy) : OpenResult::Failed;
    if (read == OpenResult::Ok) {
        Debug::LogErrorFormat("Error: the preference store {} can't be written ({}); this run reads the saved "
                              "progress but can't save any", path, why);
    } else {
        Debug::LogErrorFormat("Error: the preference store {} can't be written ({}) nor read ({}); this run keeps "
                              "its progress in memory only", path, why, readWhy);
        sqlite3_close_v2(memory);
        memory = nullptr;
    }
    RunWithoutSaving(memory, "the save file " + path + " can't be written (" + why + ")");
    return false;
}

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
            RunWithoutSaving(nullptr, "the save file " + path + " can't be read nor replaced (" + why + ")");
            return false;
        }
        Debug::LogErrorFormat("Error: the preference store {} can't be read ({}); kept as {}, starting a fresh store",
                              path, why, aside);
        why.clear();
        result = TryOpenFile(path, &db, why);
    }
    if (result == OpenResult::ReadOnly) return OpenReadOnly(path, why);
    if (result != OpenResult::Ok) {
        Debug::LogErrorFormat("Error: the preference store {} can't be opened ({}); this run keeps its progress "
                              "in memory only", path, why);
        RunWithoutSaving(nullptr, "the save file " + path + " can't be opened (" + why + ")");
        return false;
    }
    if (!Attach(db, path)) {
        RunWithoutSaving(nullptr, "the save file " + path + " can't be used");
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
    if (const auto pending = FindPending(key)) return pending->has_value();
    BindText(store.Stmt.Has, 1, key);
    return StepOnce(store.Stmt.Has) == SQLITE_ROW;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    if (!EnsureStore()) return std::string(defaultValue);
    if (const auto pending = FindPending(key)) return pending->has_value() ? **pending : std::string(defaultValue);
    sqlite3_stmt* st = store.Stmt.Get;
    BindText(st, 1, key);
    std::string result(defaultValue);
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        const auto* text = static_cast<const char*>(sqlite3_column_blob(st, 0));
        result.assign(text != nullptr ? text : "", static_cast<size_t>(sqlite3_column_bytes(st, 0)));
    } else if (rc != SQLITE_DONE) {
        Debug::LogErrorFormat("Error: the preference store can't read \"{}\": {}", Debug::Excerpt(key),
                              sqlite3_errmsg(store.Db));
    }
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return result;
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    if (!EnsureStore()) return;
    store.Pending.Values.insert_or_assign(std::string(key), std::string(value));
    WriteValue(key, &value);
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    if (!EnsureStore()) return;
    store.Pending.Values.insert_or_assign(std::string(key), std::nullopt);
    WriteValue(key, nullptr);
}

void PlayerPrefs::DeleteAll() {
    if (!EnsureStore()) return;
    store.Pending.Clear();
    store.Pending.DeleteAll = true;
    WriteDeleteAll();
}

bool PlayerPrefs::Save() {
    if (store.Db == nullptr) return true;
    if (store.Path.empty() && !store.SaveProblem.empty()) {
        // Memory only, for want of a usable file: the writes land in memory, where reads see
        // them, and stay pending, since none of them can reach the file.
        if (store.InTransaction && StepOnce(store.Stmt.Commit) == SQLITE_DONE) store.InTransaction = false;
        return false;
    }
    if (!store.InTransaction && store.Pending.Empty()) return true;
    if (store.WriteFailed || !store.InTransaction) ReplayPending();
    if (store.WriteFailed) {
        RollbackIfOpen();
        return SaveFailed(store.WriteError);
    }
    if (StepOnce(store.Stmt.Commit) != SQLITE_DONE) {
        const std::string why = sqlite3_errmsg(store.Db);
        if (sqlite3_get_autocommit(store.Db) != 0) store.InTransaction = false;   // rolled back
        return SaveFailed(why);
    }
    store.InTransaction = false;
    store.Pending.Clear();
    if (!store.SaveProblem.empty()) {
        store.SaveProblem.clear();
        Debug::Log("The preference store saves again");
    }
    return true;
}

bool PlayerPrefs::HasPendingWrites() { return store.InTransaction || !store.Pending.Empty(); }

bool PlayerPrefs::CanSave() { return store.SaveProblem.empty(); }

const std::string& PlayerPrefs::GetSaveProblem() { return store.SaveProblem; }

void PlayerPrefs::SetSaveProblemListener(SaveProblemListener listener) {
    store.Listener = std::move(listener);
    TellListener();
}

}  // namespace engine
