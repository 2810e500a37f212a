#pragma once
// Finger input made by a test: raw touches fed to the world's finger input like a window's mouse.
#include <vector>

#include "engine/input/InputSource.h"

namespace testing_support {

class SyntheticFingers : public engine::InputSource {
 public:
  /// Queues a raw touch for the next frame's input.
  void Push(int finger, engine::RawTouch::Phase phase, engine::Vec2 position) {
    pending_.push_back({finger, phase, position});
  }
  void Poll(int, double, std::vector<engine::RawTouch>& out) override {
    out.insert(out.end(), pending_.begin(), pending_.end());
    pending_.clear();
  }

 private:
  std::vector<engine::RawTouch> pending_;
};

}  // namespace testing_support
