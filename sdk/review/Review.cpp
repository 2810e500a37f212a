/*
 * Returns an operation at once and completes it later through the dispatcher. The scheduled
 * callback shares ownership, so the operation stays valid even if the caller lets go of it.
 * Callers poll isDone, then read the error or pass the result on to the launch.
 */
#include "sdk/review/Review.h"

namespace sdk {

namespace {
constexpr const char* kReviewService = "review";
}

Review::Review(const ReviewConfig& config, Dispatch& dispatch, EventLog& log)
    : config_(config), dispatch_(dispatch), log_(log) {}

std::shared_ptr<const ReviewOperation> Review::RequestReviewFlow() {
  log_.Record(kReviewService, "RequestReviewFlow");
  auto op = std::make_shared<ReviewOperation>();
  // Ids start at 1, so a default ReviewInfo with id 0 never matches a request.
  int id = ++nextId_;
  dispatch_.After(config_.requestDelay, [this, op, id] {
    if (config_.requestError) {
      op->error = *config_.requestError;
    } else {
      op->result = ReviewInfo{id};
    }
    op->isDone = true;
    log_.Record(kReviewService, "ReviewFlowRequested", {{"error", op->error}});
  });
  return op;
}

std::shared_ptr<const ReviewOperation> Review::LaunchReviewFlow(const ReviewInfo& info) {
  log_.Record(kReviewService, "LaunchReviewFlow", {{"info", info.id}});
  auto op = std::make_shared<ReviewOperation>();
  dispatch_.After(config_.flowDuration, [this, op] {
    op->isDone = true;
    log_.Record(kReviewService, "ReviewFlowFinished");
  });
  return op;
}

}  // namespace sdk
