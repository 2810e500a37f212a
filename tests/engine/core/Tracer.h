#pragma once
// A component that writes every lifecycle call to a shared trace, and can run a hook inside any call.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace coretest {

inline std::vector<std::string>& Trace() {
  static std::vector<std::string> trace;
  return trace;
}

class Tracer : public engine::Component {
  ENGINE_COMPONENT(Tracer, engine::Component)
 public:
  std::string label = "t";
  /// Runs inside the named call ("Awake", "Update", ...), once, then is cleared.
  std::map<std::string, std::function<void(Tracer&)>> hooks;

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationQuit() override { Note("OnApplicationQuit"); }

  void Ping() { Trace().push_back(label + ":Ping"); }
  void PingWith(const std::any& arg) {
    Trace().push_back(label + ":PingWith:" + (arg.has_value() ? std::any_cast<std::string>(arg) : "none"));
  }

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("label", &Tracer::label);
    f.Message("Ping", &Tracer::Ping);
    f.Message("PingWith", &Tracer::PingWith);
  }

 private:
  void Note(const std::string& call) {
    Trace().push_back(label + ":" + call);
    auto it = hooks.find(call);
    if (it != hooks.end()) {
      auto fn = std::move(it->second);
      hooks.erase(it);
      fn(*this);
    }
  }
};

/// A component with no update calls, to check it never lands in the update lists.
class Quiet : public engine::Component {
  ENGINE_COMPONENT(Quiet, engine::Component)
 public:
  int value = 0;
  engine::Ref<engine::GameObject> other;
  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("value", &Quiet::value);
    f.Add("other", &Quiet::other);
  }
};

/// Trace entries that start with `label + ":"`, without the label.
inline std::vector<std::string> CallsOf(const std::string& label) {
  std::vector<std::string> out;
  for (auto& e : Trace()) {
    if (e.rfind(label + ":", 0) == 0) out.push_back(e.substr(label.size() + 1));
  }
  return out;
}

}  // namespace coretest
