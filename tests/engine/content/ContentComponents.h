#pragma once
// Component types that prefab and scene files in the content tests refer to by name.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/World.h"

namespace contenttest {

/// Counts Awake calls over all instances and notes what its reference pointed at when it woke.
class Probe : public engine::Component {
  ENGINE_COMPONENT(Probe, engine::Component)
 public:
  static inline int awakes = 0;
  int value = 0;
  engine::Ref<engine::GameObject> other;
  std::string otherAtAwake;  // "" before Awake, "<none>" if the reference was empty then

  void Awake() override {
    ++awakes;
    otherAtAwake = other ? other->name() : "<none>";
  }

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("value", &Probe::value);
    f.Add("other", &Probe::other);
  }
};

/// References of every shape: a transform, a list of objects and another component.
class Spinner : public engine::Component {
  ENGINE_COMPONENT(Spinner, engine::Component)
 public:
  float speed = 1;
  engine::Ref<engine::Transform> target;
  std::vector<engine::Ref<engine::GameObject>> items;
  engine::Ref<Probe> buddy;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("speed", &Spinner::speed);
    f.Add("target", &Spinner::target);
    f.Add("items", &Spinner::items);
    f.Add("buddy", &Spinner::buddy);
  }
};

/// Records every lifecycle call against its own id, so calls on a given instance can be counted.
class Life : public engine::Component {
  ENGINE_COMPONENT(Life, engine::Component)
 public:
  static inline std::vector<std::pair<engine::ObjectId, std::string>> calls;

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

  /// Calls recorded on the instance with this id.
  static std::vector<std::string> CallsOn(engine::ObjectId id) {
    std::vector<std::string> out;
    for (const auto& [who, call] : calls) {
      if (who == id) out.push_back(call);
    }
    return out;
  }

 private:
  void Note(const char* call) { calls.emplace_back(id(), call); }
};

}  // namespace contenttest
