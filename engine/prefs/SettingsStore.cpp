#include "engine/prefs/SettingsStore.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <limits>
#include <utility>
#include <vector>

#include "engine/io/OutputFile.h"
#include "engine/log/Log.h"
#include "engine/prefs/FileLock.h"
#include "engine/prefs/StorageFlush.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Marks a file as ours, so another program's database at the same path is not taken for a settings store.
constexpr int kApplicationId = 0x46525046;  // "FRPF"
constexpr int kSchemaVersion = 1;
// Kept verbatim by SQLite in sqlite_schema; the open check compares against this exact text.
constexpr const char* kCreateTable =
    "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value ANY) "
    "STRICT, WITHOUT ROWID";

enum Kind : int { kInt = 0, kFloat = 1, kString = 2 };

bool IsDamageCode(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// Log lines stay single lines; SQLite's check reports many lines, of which the first few say enough.
std::string OneLine(std::string text, size_t limit) {
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  if (text.size() > limit) text = text.substr(0, limit) + " ...";
  return text;
}

// SQLite says "disk I/O error" for a full disk; the failed system call says why.
std::string ErrorText(sqlite3* db, int rc) {
  std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  int primary = rc & 0xff;
  int sys = db ? sqlite3_system_errno(db) : 0;
  std::string reason;
  if (primary == SQLITE_FULL) {
    reason = DescribeFileError(ENOSPC);
  } else if ((primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN) && sys != 0) {
    reason = DescribeFileError(sys);
  } else if (rc == SQLITE_IOERR_WRITE || rc == SQLITE_IOERR_SHMSIZE || rc == SQLITE_IOERR_TRUNCATE) {
    // SQLite does not always keep the system error of a failed write.
    reason = "the disk refused the write (full, or past a size limit)";
  }
  if (reason.empty()) return text + " (code " + std::to_string(rc) + ")";
  return reason + " (" + text + ", code " + std::to_string(rc) + ")";
}

// Binds without copying: every statement is stepped and reset before the caller's view can go away.
// An empty view may have a null data pointer, which SQLite would bind as NULL instead of "".
int BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
  return sqlite3_bind_text(stmt, index, text.data() ? text.data() : "", static_cast<int>(text.size()),
                           SQLITE_STATIC);
}

/// The connection-level outcome of checking a file before use.
struct Check {
  enum class Verdict { Good, Fresh, Damaged, Failed };
  Verdict verdict = Verdict::Good;
  std::string detail;  ///< what is wrong, for Damaged and Failed

  static Check Damaged(std::string why) { return {Verdict::Damaged, std::move(why)}; }
  static Check Failed(std::string why) { return {Verdict::Failed, std::move(why)}; }
};

// Runs `sql` and collects the first column of every row as text. Returns the SQLite result code.
int QueryColumn(sqlite3* db, const char* sql, std::vector<std::string>& rows) {
  rows.clear();
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(stmt, 0);
    rows.emplace_back(text ? reinterpret_cast<const char*>(text) : "",
                      static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
  }
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// A read failure while checking: damage if SQLite says the file is bad, otherwise a plain failure.
Check FromCode(sqlite3* db, int rc, const char* what) {
  std::string text = std::string(what) + ": " + ErrorText(db, rc);
  if ((rc & 0xff) == SQLITE_NOTADB) return Check::Damaged("not a database: " + text);
  if (IsDamageCode(rc)) return Check::Damaged("corrupt: " + text);
  return Check::Failed(text);
}

// Reads only: nothing may change the file before it is known to be ours.
Check Inspect(sqlite3* db) {
  std::vector<std::string> rows;
  if (int rc = QueryColumn(db, "PRAGMA quick_check", rows); rc != SQLITE_OK) {
    return FromCode(db, rc, "quick_check");
  }
  if (rows.size() != 1 || rows[0] != "ok") {
    std::string problems;
    for (const std::string& row : rows) problems += (problems.empty() ? "" : "; ") + row;
    return Check::Damaged("corrupt: quick_check found: " + OneLine(problems, 240));
  }

  if (int rc = QueryColumn(db, "PRAGMA application_id", rows); rc != SQLITE_OK || rows.size() != 1) {
    return FromCode(db, rc, "reading application id");
  }
  long long appId = std::stoll(rows[0]);
  if (int rc = QueryColumn(db, "PRAGMA user_version", rows); rc != SQLITE_OK || rows.size() != 1) {
    return FromCode(db, rc, "reading schema version");
  }
  long long version = std::stoll(rows[0]);

  std::vector<std::string> names;
  if (int rc = QueryColumn(db, "SELECT type || ' ' || name FROM sqlite_schema ORDER BY name", names);
      rc != SQLITE_OK) {
    return FromCode(db, rc, "reading schema");
  }
  if (names.empty() && appId == 0 && version == 0) return {Check::Verdict::Fresh, ""};

  std::string listed;
  for (size_t i = 0; i < names.size() && i < 5; ++i) listed += (i ? ", " : "") + names[i];
  if (names.size() > 5) listed += ", ...";
  if (names.empty()) listed = "none";
  if (appId != kApplicationId) {
    return Check::Damaged("wrong schema: not a settings store (application id " + std::to_string(appId) +
                          ", objects: " + listed + ")");
  }
  if (version != kSchemaVersion) {
    return Check::Damaged("wrong schema: settings schema version " + std::to_string(version) +
                          ", this build reads version " + std::to_string(kSchemaVersion));
  }
  if (int rc = QueryColumn(db, "SELECT sql FROM sqlite_schema", rows); rc != SQLITE_OK) {
    return FromCode(db, rc, "reading schema");
  }
  if (rows.size() != 1 || rows[0] != kCreateTable) {
    return Check::Damaged("wrong schema: unexpected tables or columns (objects: " + listed + ")");
  }
  return {Check::Verdict::Good, ""};
}

std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &utc);
  return buf;
}

// SQLite's companion files of a database: moved together so the aside copy stays readable and the new
// store does not replay an old write-ahead log.
constexpr const char* kCompanions[] = {"-wal", "-journal", "-shm"};

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

// Renames the damaged file (and its companions) to "<path>.damaged-<UTC time>[-N]"; never deletes.
Result<std::string> MoveAside(const std::string& path) {
  std::string base = path + ".damaged-" + UtcStamp();
  std::string aside;
  for (int n = 1;; ++n) {
    aside = n == 1 ? base : base + "-" + std::to_string(n);
    bool taken = Exists(aside);
    for (const char* suffix : kCompanions) taken = taken || Exists(aside + suffix);
    if (!taken) break;
  }
  std::error_code ec;
  fs::rename(path, aside, ec);
  if (ec) return Result<std::string>::Fail("cannot rename it to " + Quoted(aside) + ": " + ec.message());
  for (const char* suffix : kCompanions) {
    if (!Exists(path + suffix)) continue;
    fs::rename(path + suffix, aside + suffix, ec);
    if (ec) {
      return Result<std::string>::Fail("moved it to " + Quoted(aside) + " but cannot move " +
                                       Quoted(path + suffix) + ": " + ec.message());
    }
  }
  return aside;
}

// Beside the store's own name in its resolved folder: two spellings of one path (relative, through a
// folder link) meet on one lock, and a store that is a link never puts a lock next to its target.
std::string LockPath(const std::string& path) {
  std::error_code ec;
  fs::path p(path);
  fs::path folder = fs::weakly_canonical(fs::absolute(p, ec).parent_path(), ec);
  if (ec || folder.empty()) return path + ".lock";
  return (folder / p.filename()).string() + ".lock";
}

}  // namespace

struct SettingsStore::Impl {
  std::string path;
  FileLock lock;
  sqlite3* db = nullptr;
  int ownerPid = getpid();
  int transactionDepth = 0;

  sqlite3_stmt* get = nullptr;
  sqlite3_stmt* set = nullptr;
  sqlite3_stmt* has = nullptr;
  sqlite3_stmt* remove = nullptr;
  sqlite3_stmt* removeAll = nullptr;

  ~Impl() { Disconnect(); }

  /// Opens and checks the file. Damage is reported in `damage` (connection closed, file untouched).
  Status Connect(std::string& damage);
  void Disconnect();
  Check Prepare(bool fresh);

  /// Steps the cached lookup for `key`; calls `take(stmt)` when the stored kind is `kind`.
  template <class Take>
  void Read(std::string_view key, Kind kind, Take&& take) const;
  /// Steps a cached write statement whose parameters are bound; returns the failure with its reason.
  Status Write(sqlite3_stmt* stmt, std::string_view what) const;
  /// Upserts `key` with `kind`; `bindValue(stmt)` binds the value as parameter 3.
  template <class Bind>
  Status Store(std::string_view key, Kind kind, Bind&& bindValue) const;
};

void SettingsStore::Impl::Disconnect() {
  // A forked child shares the parent's file handles; closing the connection there would disturb the
  // parent's locks, so the child just leaves it.
  if (getpid() != ownerPid) {
    db = nullptr;
    return;
  }
  for (sqlite3_stmt** stmt : {&get, &set, &has, &remove, &removeAll}) {
    sqlite3_finalize(*stmt);
    *stmt = nullptr;
  }
  if (db) sqlite3_close(db);
  db = nullptr;
}

Status SettingsStore::Impl::Connect(std::string& damage) {
  damage.clear();
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    std::string text = ErrorText(db, rc);
    Disconnect();
    return Status::Fail("cannot open settings store " + Quoted(path) + ": " + text);
  }
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, 2000);
  // Until the file is known to be ours, closing must not checkpoint the log into it (the aside copy keeps
  // the original bytes).
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  Check check = Inspect(db);
  if (check.verdict == Check::Verdict::Good || check.verdict == Check::Verdict::Fresh) {
    check = Prepare(check.verdict == Check::Verdict::Fresh);
  }
  if (check.verdict == Check::Verdict::Damaged) {
    // Table names of another program's file end up here too; keep the log line one line.
    damage = OneLine(check.detail, 400);
    Disconnect();
    return {};
  }
  if (check.verdict == Check::Verdict::Failed) {
    Disconnect();
    return Status::Fail("cannot open settings store " + Quoted(path) + ": " + check.detail);
  }
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return {};
}

Check SettingsStore::Impl::Prepare(bool fresh) {
  std::vector<std::string> rows;
  if (int rc = QueryColumn(db, "PRAGMA journal_mode=WAL", rows); rc != SQLITE_OK) {
    return FromCode(db, rc, "switching to WAL journal");
  }
  if (rows.size() != 1 || rows[0] != "wal") {
    return Check::Failed("the file system does not allow a WAL journal (journal mode stays '" +
                         (rows.empty() ? std::string() : rows[0]) + "')");
  }
  // With WAL, NORMAL still survives a killed process; only an OS crash can lose the last commits.
  if (int rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr); rc != SQLITE_OK) {
    return FromCode(db, rc, "setting synchronous mode");
  }
  if (fresh) {
    std::string create = "BEGIN IMMEDIATE; PRAGMA application_id=" + std::to_string(kApplicationId) + "; " +
                         kCreateTable + "; PRAGMA user_version=" + std::to_string(kSchemaVersion) +
                         "; COMMIT;";
    if (int rc = sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr); rc != SQLITE_OK) {
      Check failed = FromCode(db, rc, "creating the settings table");
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      return failed;
    }
  }
  struct Statement {
    sqlite3_stmt** slot;
    const char* sql;
  };
  const Statement statements[] = {
      {&get, "SELECT kind, value FROM settings WHERE key = ?1"},
      {&set,
       "INSERT INTO settings(key, kind, value) VALUES(?1, ?2, ?3) "
       "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value"},
      {&has, "SELECT 1 FROM settings WHERE key = ?1"},
      {&remove, "DELETE FROM settings WHERE key = ?1"},
      {&removeAll, "DELETE FROM settings"},
  };
  for (const Statement& s : statements) {
    int rc = sqlite3_prepare_v3(db, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.slot, nullptr);
    if (rc != SQLITE_OK) return FromCode(db, rc, "preparing statements");
  }
  return {Check::Verdict::Good, ""};
}

template <class Take>
void SettingsStore::Impl::Read(std::string_view key, Kind kind, Take&& take) const {
  BindText(get, 1, key);
  int rc = sqlite3_step(get);
  if (rc == SQLITE_ROW) {
    if (sqlite3_column_int(get, 0) == kind) take(get);
  } else if (rc != SQLITE_DONE) {
    Log::Error("settings store " + Quoted(path) + ": cannot read key " + Quoted(key) + ": " +
               ErrorText(db, rc));
  }
  // Resetting ends the read transaction, so checkpoints are not held back between calls.
  sqlite3_reset(get);
  sqlite3_clear_bindings(get);
}

Status SettingsStore::Impl::Write(sqlite3_stmt* stmt, std::string_view what) const {
  int rc = sqlite3_step(stmt);
  std::string text = rc == SQLITE_DONE ? "" : ErrorText(db, rc);
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  if (rc == SQLITE_DONE) {
    FlushToStorage();  // committed: in the browser, on to lasting storage
    return {};
  }
  // Not logged here: the caller gets the status (Prefs logs it for game code that ignores it).
  return Status::Fail("settings store " + Quoted(path) + ": cannot " + std::string(what) + ": " + text);
}

template <class Bind>
Status SettingsStore::Impl::Store(std::string_view key, Kind kind, Bind&& bindValue) const {
  BindText(set, 1, key);
  sqlite3_bind_int(set, 2, kind);
  bindValue(set);
  return Write(set, "write key " + Quoted(key));
}

SettingsStore::SettingsStore() = default;
SettingsStore::~SettingsStore() = default;
SettingsStore::SettingsStore(SettingsStore&&) noexcept = default;
SettingsStore& SettingsStore::operator=(SettingsStore&&) noexcept = default;

Status SettingsStore::Open(const std::string& path) {
  if (impl_) return Status::Fail("settings store " + Quoted(path_) + " is already open");
  if (path.empty()) return Status::Fail("settings store path is empty");
  path_ = path;

  std::error_code ec;
  fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) {
    fs::create_directories(parent, ec);
    if (ec) {
      return Status::Fail("cannot create folder " + Quoted(parent.string()) + " for settings store " +
                          Quoted(path) + ": " + ec.message());
    }
  }
  if (fs::is_directory(path, ec)) {
    return Status::Fail("cannot open settings store " + Quoted(path) + ": it is a folder");
  }

  if (fs::is_symlink(fs::symlink_status(path, ec)) && !fs::exists(path, ec)) {
    return Status::Fail("cannot open settings store " + Quoted(path) + ": it is a broken symbolic link (to " +
                        Quoted(fs::read_symlink(path, ec).string()) + ")");
  }

  auto impl = std::make_unique<Impl>();
  impl->path = path;
  std::string lockPath = LockPath(path);
  int holder = 0;
  std::string lockError;
  if (!impl->lock.Acquire(lockPath, holder, lockError)) {
    if (!lockError.empty())
      return Status::Fail("cannot open settings store " + Quoted(path) + ": " + lockError);
    std::string who = holder == FileLock::kHolderUnknown ? "unknown pid" : "pid " + std::to_string(holder);
    return Status::Fail("settings store " + Quoted(path) + " is in use by another instance (" + who + ")");
  }

  std::string damage;
  if (Status s = impl->Connect(damage); !s) return s;
  if (!damage.empty()) {
    Result<std::string> aside = MoveAside(path);
    if (!aside) {
      return Status::Fail("settings store " + Quoted(path) + " is damaged (" + damage + ") and " +
                          aside.error());
    }
    Log::Error("settings store " + Quoted(path) + " was damaged (" + damage + "); moved it to " +
               Quoted(*aside) + " and starting from defaults");
    if (Status s = impl->Connect(damage); !s) return s;
    if (!damage.empty()) {
      return Status::Fail("settings store " + Quoted(path) +
                          " is still damaged after moving the old file aside (" + damage + ")");
    }
  }
  impl_ = std::move(impl);
  return {};
}

void SettingsStore::Close() { impl_.reset(); }

bool SettingsStore::IsOpen() const { return impl_ != nullptr; }

const std::string& SettingsStore::Path() const { return path_; }

int SettingsStore::GetInt(std::string_view key, int def) const {
  if (!impl_) return def;
  int out = def;
  impl_->Read(key, kInt, [&](sqlite3_stmt* stmt) {
    if (sqlite3_column_type(stmt, 1) == SQLITE_INTEGER) out = sqlite3_column_int(stmt, 1);
  });
  return out;
}

float SettingsStore::GetFloat(std::string_view key, float def) const {
  if (!impl_) return def;
  float out = def;
  impl_->Read(key, kFloat, [&](sqlite3_stmt* stmt) {
    switch (sqlite3_column_type(stmt, 1)) {
      case SQLITE_FLOAT:
      case SQLITE_INTEGER:
        out = static_cast<float>(sqlite3_column_double(stmt, 1));
        break;
      case SQLITE_NULL:  // SQLite stores NaN as NULL
        out = std::numeric_limits<float>::quiet_NaN();
        break;
      default:
        break;
    }
  });
  return out;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view def) const {
  std::string out(def);
  if (!impl_) return out;
  impl_->Read(key, kString, [&](sqlite3_stmt* stmt) {
    if (sqlite3_column_type(stmt, 1) != SQLITE_TEXT) return;
    const unsigned char* text = sqlite3_column_text(stmt, 1);
    out.assign(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(stmt, 1)));
  });
  return out;
}

namespace {
Status NotOpen(const std::string& path) {
  return Status::Fail("settings store " + Quoted(path) + " is not open");
}
}  // namespace

Status SettingsStore::SetInt(std::string_view key, int value) {
  if (!impl_) return NotOpen(path_);
  return impl_->Store(key, kInt, [&](sqlite3_stmt* stmt) { return sqlite3_bind_int(stmt, 3, value); });
}

Status SettingsStore::SetFloat(std::string_view key, float value) {
  if (!impl_) return NotOpen(path_);
  return impl_->Store(key, kFloat, [&](sqlite3_stmt* stmt) { return sqlite3_bind_double(stmt, 3, value); });
}

Status SettingsStore::SetString(std::string_view key, std::string_view value) {
  if (!impl_) return NotOpen(path_);
  return impl_->Store(key, kString, [&](sqlite3_stmt* stmt) { return BindText(stmt, 3, value); });
}

StoredValue SettingsStore::Peek(std::string_view key) const {
  StoredValue out;
  if (!impl_) return out;
  sqlite3_stmt* get = impl_->get;
  BindText(get, 1, key);
  int rc = sqlite3_step(get);
  if (rc == SQLITE_ROW) {
    switch (sqlite3_column_type(get, 1)) {
      case SQLITE_INTEGER:
        out.type = StoredValue::Type::Int;
        out.integer = sqlite3_column_int64(get, 1);
        break;
      case SQLITE_FLOAT:
        out.type = StoredValue::Type::Float;
        out.real = sqlite3_column_double(get, 1);
        break;
      case SQLITE_TEXT: {
        out.type = StoredValue::Type::Text;
        const unsigned char* text = sqlite3_column_text(get, 1);
        out.text.assign(reinterpret_cast<const char*>(text),
                        static_cast<size_t>(sqlite3_column_bytes(get, 1)));
        break;
      }
      case SQLITE_NULL:
        out.type = StoredValue::Type::Null;
        break;
      default:
        out.type = StoredValue::Type::Blob;
        break;
    }
  } else if (rc != SQLITE_DONE) {
    Log::Error("settings store " + Quoted(impl_->path) + ": cannot read key " + Quoted(key) + ": " +
               ErrorText(impl_->db, rc));
  }
  sqlite3_reset(get);
  sqlite3_clear_bindings(get);
  return out;
}

Status SettingsStore::Transaction(const std::function<void()>& writes) {
  if (!impl_) {
    writes();
    return NotOpen(path_);
  }
  if (impl_->transactionDepth > 0) {
    writes();
    return {};
  }
  sqlite3* db = impl_->db;
  if (int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr); rc != SQLITE_OK) {
    // Still write, one by one: losing the values is worse than losing their all-or-nothing.
    std::string text = ErrorText(db, rc);
    writes();
    return Status::Fail("settings store " + Quoted(path_) + ": cannot start a transaction: " + text);
  }
  ++impl_->transactionDepth;
  writes();
  --impl_->transactionDepth;
  if (int rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr); rc != SQLITE_OK) {
    std::string text = ErrorText(db, rc);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return Status::Fail("settings store " + Quoted(path_) + ": cannot commit a transaction: " + text);
  }
  return {};
}

bool SettingsStore::HasKey(std::string_view key) const {
  if (!impl_) return false;
  sqlite3_stmt* stmt = impl_->has;
  BindText(stmt, 1, key);
  int rc = sqlite3_step(stmt);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
    Log::Error("settings store " + Quoted(impl_->path) + ": cannot read key " + Quoted(key) + ": " +
               ErrorText(impl_->db, rc));
  }
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  return rc == SQLITE_ROW;
}

Status SettingsStore::DeleteKey(std::string_view key) {
  if (!impl_) return NotOpen(path_);
  BindText(impl_->remove, 1, key);
  return impl_->Write(impl_->remove, "delete key " + Quoted(key));
}

Status SettingsStore::DeleteAll() {
  if (!impl_) return NotOpen(path_);
  return impl_->Write(impl_->removeAll, "delete all keys");
}

}  // namespace engine
