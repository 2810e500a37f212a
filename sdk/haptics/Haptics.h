#pragma once
#include "sdk/common/EventLog.h"

namespace sdk {

/// Impact pulses. The desktop has no motor: each pulse is only recorded.
class Haptics {
 public:
  explicit Haptics(EventLog& log) : log_(log) {}
  void LightImpact() { log_.Record("haptics", "Pulse", {{"strength", "light"}}); }
  void MediumImpact() { log_.Record("haptics", "Pulse", {{"strength", "medium"}}); }

 private:
  EventLog& log_;
};

}  // namespace sdk
