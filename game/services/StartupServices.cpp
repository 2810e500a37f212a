/*
 * Gives the start-up code static calls that look up the current world's services afresh and pass
 * the request on to the publisher or analytics. No state is kept here, so a request made while
 * there are no services is dropped, not replayed later. Reads then fall back to the caller's
 * default or to false.
 */
#include "game/services/StartupServices.h"

#include <algorithm>
#include <vector>

#include "sdk/Services.h"

namespace game {

bool StartupServices::Available() { return sdk::Services::Current() != nullptr; }

void StartupServices::InitializePublisher() {
  if (auto* s = sdk::Services::Current()) s->publisher().Initialize();
}

// Without services the handler is discarded and fn never runs, so a caller that waits for it has
// to check Available() first.
void StartupServices::OnPublisherLoaded(const engine::Object* owner, std::function<void(bool, int)> fn) {
  if (auto* s = sdk::Services::Current()) s->publisher().onLoaded().Connect(owner, std::move(fn));
}

void StartupServices::OnPublisherReady(const engine::Object* owner, std::function<void()> fn) {
  if (auto* s = sdk::Services::Current()) s->publisher().onReady().Connect(owner, std::move(fn));
}

int StartupServices::RemoteInt(const std::string& key, int def) {
  auto* s = sdk::Services::Current();
  return s ? s->publisher().GetRemoteInt(key, def) : def;
}

std::string StartupServices::RemoteString(const std::string& key, const std::string& def) {
  auto* s = sdk::Services::Current();
  return s ? s->publisher().GetRemoteString(key, def) : def;
}

void StartupServices::Log(const std::string& message) {
  if (auto* s = sdk::Services::Current()) s->publisher().Log(message);
}

bool StartupServices::IsRemoteConfigsReady() {
  auto* s = sdk::Services::Current();
  return s && s->analytics().IsRemoteConfigsReady();
}

bool StartupServices::SetCustomDimension(const std::string& value) {
  auto* s = sdk::Services::Current();
  if (!s) return false;
  sdk::Analytics& analytics = s->analytics();
  // This is a local list, so an addition counts only once it is written back, which happens before
  // the value is set. A value already listed skips the write, and repeated calls add no
  // duplicates.
  std::vector<std::string> allowed = analytics.AvailableCustomDimensions01();
  if (std::find(allowed.begin(), allowed.end(), value) == allowed.end()) {
    allowed.push_back(value);
    analytics.SetAvailableCustomDimensions01(allowed);
  }
  analytics.SetCustomDimension01(value);
  return true;
}

}  // namespace game
