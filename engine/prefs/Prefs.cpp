#include "engine/prefs/Prefs.h"

#include "engine/log/Log.h"
#include "engine/prefs/SettingsStore.h"

namespace engine {
namespace {
SettingsStore* gStore = nullptr;
int gFailedWrites = 0;  // since the last write that worked

// A full disk fails every write: log the first failure and the recovery, not each one in between.
void Check(const Status& s, std::string_view key) {
  if (!s) {
    if (gFailedWrites++ == 0) {
      Log::Error("settings store: writing '" + std::string(key) + "' failed: " + s.error() +
                 " (later failures are only counted, until a write works again)");
    }
  } else if (gFailedWrites > 0) {
    Log::Info("settings store: writes work again ('" + std::string(key) + "' saved after " +
              std::to_string(gFailedWrites) + " failed writes)");
    gFailedWrites = 0;
  }
}
}  // namespace

void Prefs::SetStore(SettingsStore* store) {
  gStore = store;
  gFailedWrites = 0;
}
SettingsStore* Prefs::store() { return gStore; }

int Prefs::GetInt(std::string_view key, int def) { return gStore ? gStore->GetInt(key, def) : def; }
float Prefs::GetFloat(std::string_view key, float def) { return gStore ? gStore->GetFloat(key, def) : def; }
std::string Prefs::GetString(std::string_view key, std::string_view def) {
  return gStore ? gStore->GetString(key, def) : std::string(def);
}
void Prefs::SetInt(std::string_view key, int value) {
  if (gStore) Check(gStore->SetInt(key, value), key);
}
void Prefs::SetFloat(std::string_view key, float value) {
  if (gStore) Check(gStore->SetFloat(key, value), key);
}
void Prefs::SetString(std::string_view key, std::string_view value) {
  if (gStore) Check(gStore->SetString(key, value), key);
}
bool Prefs::HasKey(std::string_view key) { return gStore && gStore->HasKey(key); }
void Prefs::DeleteKey(std::string_view key) {
  if (gStore) Check(gStore->DeleteKey(key), key);
}
void Prefs::DeleteAll() {
  if (gStore) Check(gStore->DeleteAll(), "*");
}
void Prefs::Save() {}

}  // namespace engine
