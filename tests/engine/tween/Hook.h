#pragma once
// A component that runs test code inside its lifecycle calls.
#include <functional>

#include "engine/core/World.h"

namespace tweentest {

class Hook : public engine::Component {
  ENGINE_COMPONENT(Hook, engine::Component)
 public:
  /// Each runs once in the named call, then is cleared.
  std::function<void()> update, lateUpdate;
  /// Runs every time OnDestroy is called.
  std::function<void()> onDestroy;

  void Update() override {
    if (auto f = std::move(update)) f();
  }
  void LateUpdate() override {
    if (auto f = std::move(lateUpdate)) f();
  }
  void OnDestroy() override {
    if (onDestroy) onDestroy();
  }
};

}  // namespace tweentest
