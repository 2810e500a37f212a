/*
 * Forwards static settings calls to the SettingsStore registered in the current world, looking it
 * up on each call so no store pointer is kept here. With no world or no store, reads return the
 * caller's default and writes do nothing. The Status of a set or delete passes through
 * ReportIfFailed, which keeps its failure count in the same registry.
 */
#include "engine/prefs/Prefs.h"

#include "engine/core/ServiceRegistry.h"
#include "engine/log/Log.h"
#include "engine/prefs/SettingsStore.h"

namespace engine {
namespace {
SettingsStore* Store() {
  ServiceRegistry* services = ServiceRegistry::Current();
  return services ? services->Find<SettingsStore>() : nullptr;
}

// Failed writes since the last one that worked, per world.
struct WriteFailures {
  int count = 0;
};

// A full disk fails every write: log the first failure and the recovery, not each one in between.
void ReportIfFailed(const Status& s, std::string_view key) {
  ServiceRegistry* services = ServiceRegistry::Current();
  if (!services) return;
  int& failed = services->Get<WriteFailures>().count;
  if (!s) {
    // The test sees the count before the increment, so only the step from 0 to 1 logs. Three
    // failures and then a success give one error and one recovery line naming 3 failed writes.
    if (failed++ == 0) {
      Log::Error("settings store: writing '" + std::string(key) + "' failed: " + s.error() +
                 " (later failures are only counted, until a write works again)");
    }
  } else if (failed > 0) {
    Log::Info("settings store: writes work again ('" + std::string(key) + "' saved after " +
              std::to_string(failed) + " failed writes)");
    failed = 0;
  }
}
}  // namespace

void Prefs::SetStore(SettingsStore* store) {
  ServiceRegistry* services = ServiceRegistry::Current();
  if (!services) {
    Log::Error("settings store: no world to attach it to; create the world first");
    return;
  }
  // Clears the count so failures of the previous store can't silence the next store's first error
  // or cause a false recovery message.
  services->Remove<WriteFailures>();
  if (store) {
    services->Provide(*store);
  } else {
    services->Remove<SettingsStore>();
  }
}
SettingsStore* Prefs::store() { return Store(); }

int Prefs::GetInt(std::string_view key, int def) {
  SettingsStore* s = Store();
  return s ? s->GetInt(key, def) : def;
}
float Prefs::GetFloat(std::string_view key, float def) {
  SettingsStore* s = Store();
  return s ? s->GetFloat(key, def) : def;
}
std::string Prefs::GetString(std::string_view key, std::string_view def) {
  SettingsStore* s = Store();
  return s ? s->GetString(key, def) : std::string(def);
}
void Prefs::SetInt(std::string_view key, int value) {
  if (SettingsStore* s = Store()) ReportIfFailed(s->SetInt(key, value), key);
}
void Prefs::SetFloat(std::string_view key, float value) {
  if (SettingsStore* s = Store()) ReportIfFailed(s->SetFloat(key, value), key);
}
void Prefs::SetString(std::string_view key, std::string_view value) {
  if (SettingsStore* s = Store()) ReportIfFailed(s->SetString(key, value), key);
}
StoredValue Prefs::Peek(std::string_view key) {
  SettingsStore* s = Store();
  return s ? s->Peek(key) : StoredValue{};
}
void Prefs::Transaction(const std::function<void()>& writes) {
  SettingsStore* s = Store();
  if (!s) {
    writes();
    return;
  }
  // Failed writes inside the callback are reported by their own calls. This status covers the
  // transaction itself and is logged every time, outside the failure count.
  if (Status status = s->Transaction(writes); !status) Log::Error(status.error());
}
bool Prefs::HasKey(std::string_view key) {
  SettingsStore* s = Store();
  return s && s->HasKey(key);
}
void Prefs::DeleteKey(std::string_view key) {
  if (SettingsStore* s = Store()) ReportIfFailed(s->DeleteKey(key), key);
}
void Prefs::DeleteAll() {
  if (SettingsStore* s = Store()) ReportIfFailed(s->DeleteAll(), "*");
}
// Nothing is buffered here: outside a transaction, a successful write is committed before its call
// returns.
void Prefs::Save() {}

}  // namespace engine
