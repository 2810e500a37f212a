/*
 * Ends subscriptions and ties them to an object's lifetime. AddTo stores a copy of the handle in a
 * SubscriptionOwner on the object, created on first use, which disposes what it holds when it
 * goes.
 */
#include "engine/ui/Reactive.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/TypeOf.h"

namespace engine {

namespace {
/// Holds subscriptions added to an object and disposes them when it is destroyed.
class SubscriptionOwner final : public Component {
  ENGINE_COMPONENT(SubscriptionOwner, Component)
 public:
  std::vector<Subscription> held;
  void OnDestroy() override {
    for (auto& s : held) s.Dispose();
    held.clear();
  }
  ~SubscriptionOwner() override {
    for (auto& s : held) s.Dispose();
  }
};
ENGINE_DEFINE_COMPONENT(SubscriptionOwner)
}  // namespace

void Subscription::Dispose() {
  if (!state_ || state_->disposed) return;
  state_->disposed = true;
  // The disposed flag is already set, so a callback that disposes again returns early.
  if (state_->onDispose) std::exchange(state_->onDispose, nullptr)();
}

Subscription Subscription::AddTo(Component& owner) const { return AddTo(owner.gameObject()); }

Subscription Subscription::AddTo(GameObject& owner) const {
  auto* holder = owner.GetComponent<SubscriptionOwner>();
  if (!holder) holder = owner.AddComponent<SubscriptionOwner>();
  // Dropping ended handles on each add keeps a long-lived object's list from growing without
  // bound.
  std::erase_if(holder->held, [](const Subscription& s) { return !s.active(); });
  holder->held.push_back(*this);
  return *this;
}

}  // namespace engine
