#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace engine {

/// What a key holds, whatever type it was written as: lets a reader recover a value of the wrong type
/// (text "12" where an int was expected) instead of falling back to the default.
struct StoredValue {
  enum class Type { Missing, Int, Float, Text, Null, Blob };
  Type type = Type::Missing;
  std::int64_t integer = 0;  ///< Int: the full 64-bit value
  double real = 0;           ///< Float
  std::string text;          ///< Text
};

/// The player's key-value settings: ints, floats and strings under UTF-8 keys, kept in one SQLite file.
///
/// Every Set/Delete call is its own transaction and is on disk when it returns (it survives the process
/// being killed; an OS crash or power loss may lose the last few). One store object per file at a time,
/// across processes too: an advisory lock on "<file>.lock" turns a second open into a clear error.
/// A damaged file is moved aside ("<file>.damaged-<UTC time>"), logged, and the store starts empty.
/// Main thread only.
class SettingsStore {
 public:
  SettingsStore();
  ~SettingsStore();
  SettingsStore(SettingsStore&&) noexcept;
  SettingsStore& operator=(SettingsStore&&) noexcept;
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  /// Opens (creating folder and file if missing) the store at `path`. Fails if another instance holds it,
  /// if the file cannot be opened or if this object is already open. A damaged file is not a failure.
  Status Open(const std::string& path);
  /// Closes the file and releases the lock; a closed store reads defaults. Safe to call twice.
  void Close();
  bool IsOpen() const;
  /// The path given to Open (empty when never opened).
  const std::string& Path() const;

  /// The int stored under `key`, or `def` when the key is missing or holds another type.
  int GetInt(std::string_view key, int def = 0) const;
  /// The float stored under `key`, or `def` when the key is missing or holds another type.
  float GetFloat(std::string_view key, float def = 0.0f) const;
  /// The string stored under `key`, or `def` when the key is missing or holds another type.
  std::string GetString(std::string_view key, std::string_view def = "") const;

  /// The raw value under `key`, by the type SQLite holds it in.
  StoredValue Peek(std::string_view key) const;

  /// Runs `writes` (Set/Delete calls on this store) as one transaction: after a kill either all of them
  /// are on disk or none. A failed write inside does not stop the others; the commit's failure is returned
  /// (and everything rolled back). Nested calls join the outer transaction.
  Status Transaction(const std::function<void()>& writes);

  /// Stores an int under `key`, replacing any value of any type. Durable on return.
  Status SetInt(std::string_view key, int value);
  /// Stores a float under `key`, replacing any value of any type. Durable on return.
  Status SetFloat(std::string_view key, float value);
  /// Stores a string under `key`, replacing any value of any type. Durable on return.
  Status SetString(std::string_view key, std::string_view value);

  /// True when `key` holds a value of any type.
  bool HasKey(std::string_view key) const;
  /// Removes `key` (no-op when missing). Durable on return.
  Status DeleteKey(std::string_view key);
  /// Removes every key. Durable on return.
  Status DeleteAll();
  /// Kept for callers written against engines that buffer writes; every write is already durable.
  void Save() {}

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string path_;
};

}  // namespace engine
