#pragma once
#include <memory>
#include <optional>
#include <string>

#include "sdk/common/Dispatch.h"
#include "sdk/common/EventLog.h"
#include "sdk/common/ServicesConfig.h"

namespace sdk {

/// What a review request hands back; needed to launch the flow.
struct ReviewInfo {
  int id = 0;
};

/// A review request or flow in progress; a routine waits until `isDone`.
struct ReviewOperation {
  bool isDone = false;
  std::string error;  // empty: no error
  std::optional<ReviewInfo> result;
};

/// The in-app review service.
class Review {
 public:
  Review(const ReviewConfig& config, Dispatch& dispatch, EventLog& log);

  /// Asks for a review flow; done after the request delay with a ReviewInfo or the configured error.
  std::shared_ptr<const ReviewOperation> RequestReviewFlow();
  /// Shows the review flow; done when the player leaves it.
  std::shared_ptr<const ReviewOperation> LaunchReviewFlow(const ReviewInfo& info);

 private:
  ReviewConfig config_;
  Dispatch& dispatch_;
  EventLog& log_;
  int nextId_ = 0;
};

}  // namespace sdk
