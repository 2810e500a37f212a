#include "game/services/GAEvent.h"

#include "sdk/Services.h"

namespace game {

std::string ProgressEvent::EventId() const {
  std::string id = "GM:" + progress;
  if (!progress2.empty()) id += ":" + progress2;
  return id;
}

void ProgressEvent::Track() {
  if (type != GAEventType::DesignEvent) return;  // the game raises no other kind
  if (auto* s = sdk::Services::Current()) s->analytics().AddDesignEvent(EventId(), value);
}

}  // namespace game
