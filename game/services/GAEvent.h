#pragma once
#include <optional>
#include <string>

namespace game {

enum class GAEventType { None = 0, ProgressEvent = 1, DesignEvent = 2 };
enum class GAProgressionStatus { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };

/// An analytics event that can be sent now or kept until analytics is ready.
class GAEvent {
 public:
  virtual ~GAEvent() = default;
  /// Sends the event to the analytics service.
  virtual void Track() = 0;
};

/// The one event kind the game raises; as a design event its id is "GM:" + progress [+ ":" + progress2].
class ProgressEvent : public GAEvent {
 public:
  GAProgressionStatus status = GAProgressionStatus::Undefined;
  std::string progress;
  std::string progress2;
  std::optional<int> score;
  std::optional<GAEventType> type;
  float value = 0;

  /// Design event id: "GM:" + progress, then ":" + progress2 when that is not empty.
  std::string EventId() const;
  void Track() override;
};

}  // namespace game
