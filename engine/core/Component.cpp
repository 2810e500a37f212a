/*
 * Passes a component's calls on to its game object, world and scheduler. Timers and routines are
 * filed under the component as owner, which is how a single call can cancel all of them. The
 * transform, name and scheduler calls use gameObject_ untested and need an attached component;
 * SetEnabled and isActiveAndEnabled also work without one.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Without an object only the flag is stored, and the world is not told.
  if (!gameObject_) return;
  if (enabled) {
    gameObject_->world().EnableComponent(*this);
  } else {
    gameObject_->world().DisableComponent(*this);
  }
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && !isDestroying();
}

bool Component::CallMessage(const std::string& method, const std::any* arg) {
  // Searches from the most derived type toward the base and stops at the first match, so a derived
  // handler hides a base one of the same name. False means no type had it.
  for (const TypeInfo* t = &GetTypeInfo(); t; t = t->base) {
    if (const MessageInfo* m = t->table.FindMessage(method)) {
      m->call(GetTypeInfo().self(this), arg);
      return true;
    }
  }
  return false;
}

CallHandle Component::Invoke(std::function<void()> fn, float seconds) {
  return gameObject_->world().scheduler().Schedule(this, std::move(fn), seconds);
}

CallHandle Component::Invoke(const std::string& method, float seconds) {
  // The lambda holds a Ref and tests it when the time comes, so a call that outlives the component
  // does nothing. The name is looked up only then, and an unknown one passes silently.
  Ref<Component> self(this);
  // The name goes along so that CancelInvoke and IsInvoking can find the call by it; -1 sits where
  // InvokeRepeating passes its interval.
  return gameObject_->world().scheduler().Schedule(
      this,
      [self, method] {
        if (self) self->CallMessage(method);
      },
      seconds, -1, false, method);
}

CallHandle Component::InvokeRepeating(std::function<void()> fn, float delay, float interval) {
  return gameObject_->world().scheduler().Schedule(this, std::move(fn), delay, interval);
}

CallHandle Component::InvokeRepeating(const std::string& method, float delay, float interval) {
  Ref<Component> self(this);
  return gameObject_->world().scheduler().Schedule(
      this,
      [self, method] {
        if (self) self->CallMessage(method);
      },
      delay, interval, false, method);
}

void Component::CancelInvoke() { gameObject_->world().scheduler().CancelOwned(this); }
void Component::CancelInvoke(const std::string& method) {
  // An empty name cancels nothing; the overload without arguments is the one that cancels
  // everything.
  if (!method.empty()) gameObject_->world().scheduler().CancelOwned(this, method);
}
bool Component::IsInvoking() const { return gameObject_->world().scheduler().HasOwned(this); }
bool Component::IsInvoking(const std::string& method) const {
  return !method.empty() && gameObject_->world().scheduler().HasOwned(this, method);
}

RoutineHandle Component::StartRoutine(Routine routine) {
  return gameObject_->world().scheduler().Start(this, std::move(routine));
}
void Component::StopRoutine(RoutineHandle handle) { gameObject_->world().scheduler().Stop(handle); }
void Component::StopAllRoutines() { gameObject_->world().scheduler().StopOwned(this); }

}  // namespace engine
