#pragma once
// A small rig (Model > Hips > Spine > Arm, Hips > Leg) with an Animator, and clips and controllers
// written into a scratch content folder.
#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/AnimationLoaders.h"
#include "engine/anim/Animator.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/core/TypeOf.h"
#include "tests/support/TestWorld.h"

namespace animtest {

/// Records the animation events its object receives, with the animator time they arrived at.
class EventRecorder : public engine::Component {
  ENGINE_COMPONENT(EventRecorder, engine::Component)
 public:
  std::vector<std::string> names;
  std::vector<double> times;
  void OnAnimationEvent(const std::any& arg) {
    names.push_back(std::any_cast<std::string>(arg));
    times.push_back(engine::Time::time());
  }
  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Message("OnAnimationEvent", &EventRecorder::OnAnimationEvent);
  }
};

/// A constant clip: one key per node for the given property, e.g. Const("Leg", "position", 1, 0, 0).
inline std::string Curve(const std::string& node, const std::string& property, float x, float y, float z) {
  return R"({"node": ")" + node + R"(", "property": ")" + property + R"(", "keys": [[0, )" + std::to_string(x) +
         ", " + std::to_string(y) + ", " + std::to_string(z) + "]]}";
}

class AnimTest : public ::testing::Test {
 protected:
  AnimTest() {
    engine::InstallAnimationLoaders(catalogue);
    model = w.Make("Model");
    hips = w.Make("Hips", model);
    spine = w.Make("Spine", hips);
    arm = w.Make("Arm", spine);
    leg = w.Make("Leg", hips);
    recorder = model->AddComponent<EventRecorder>();
  }

  void Write(const std::string& address, const std::string& text) { dir.Write(address, text); }

  /// A clip file `name`.anim.json with the given curves (JSON objects) and extra top-level keys.
  void Clip(const std::string& name, const std::vector<std::string>& curves, const std::string& extra = "") {
    std::string list;
    for (const auto& c : curves) list += (list.empty() ? "" : ", ") + c;
    Write("anim/" + name + ".anim.json", "{\"curves\": [" + list + "]" + (extra.empty() ? "" : ", " + extra) + "}");
  }

  /// Loads `address` as the controller of a new Animator on the model.
  engine::Animator* Animate(const std::string& address) {
    auto ctrl = catalogue.LoadAs<engine::AnimatorController>(address);
    EXPECT_TRUE(ctrl) << ctrl.error();
    auto* a = model->AddComponent<engine::Animator>();
    if (ctrl) a->SetController(ctrl.value());
    return a;
  }

  /// Degrees the arm is turned about its local Z.
  float ArmZ() const {
    float z = engine::math::EulerAngles(arm->transform().localRotation()).z;
    return z > 180 ? z - 360 : z;
  }
  float LegX() const { return leg->transform().localPosition().x; }

  testing_support::TempDir dir;
  engine::AssetCatalogue catalogue{dir.path()};
  testing_support::TestWorld w;
  engine::GameObject* model;
  engine::GameObject* hips;
  engine::GameObject* spine;
  engine::GameObject* arm;
  engine::GameObject* leg;
  EventRecorder* recorder;
};

}  // namespace animtest
