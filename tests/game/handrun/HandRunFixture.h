#pragma once
// The hand run on small levels written for the test: a fast shaver at y 0 under one band of strands, and
// where a test asks for them a spot, a wristband and the finish above it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/InputSource.h"
#include "game/GameTypes.h"
#include "game/modes/common/SettleRun.h"
#include "game/modes/handrun/HandPlayer.h"
#include "game/modes/handrun/HandRunGame.h"
#include "tests/support/GameTestContext.h"
#include "tests/support/SyntheticFingers.h"

namespace handruntest {

struct TestLevel {
  /// World heights of the band's strands (the band starts at 1 and reaches 3 up).
  std::vector<float> strands{1.5f, 2.0f, 2.5f, 3.0f, 3.5f};
  std::optional<float> spotY;
  std::optional<float> wallY;
  std::optional<float> finishY;
  /// 6 units a second.
  float speed = 1;
};

inline std::string Trigger(const std::string& name, const std::string& tag, float y, const std::string& more,
                           const std::string& children = "") {
  return R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(", "position": [0, )" + std::to_string(y) +
         R"(, 0], "components": [{"type": "BoxCollider", "fields": {"isTrigger": true, "size": [4, 0.4, 2]}})" +
         more + "]" + children + "}";
}

inline std::string LevelJson(const std::string& name, const TestLevel& level) {
  std::string strands;
  for (float y : level.strands) {
    if (!strands.empty()) strands += ",";
    strands += R"({"name": "Strand", "position": [0.5, )" + std::to_string(y - 1) +
               R"(, 0], "children": [{"name": "Piece", "position": [0, 0.2, 0]}]})";
  }
  std::string objects = R"({"name": "Shaver", "components": [{"type": "HandPlayer", "fields": {"speed": )" +
                        std::to_string(level.speed) +
                        R"(, "pressScale": [1, 1, 1], "unPressScale": [1.2, 1.2, 1.2]}},
         {"type": "Rigidbody", "fields": {"isKinematic": true, "useGravity": false}},
         {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [4, 0.3, 1]}}]},
       {"name": "Band", "position": [0, 1, 0], "components": [{"type": "HandHair", "fields": {"height": 3}}],
        "children": [)" +
                        strands + "]}";
  if (level.spotY) {
    objects += "," + Trigger("Spot", "Obstacle", *level.spotY,
                             R"(, {"type": "HandAcne", "fields": {"acne": "Spot/Acne"}},
                                {"type": "AudioSource", "enabled": false, "fields": {"playOnAwake": true}})",
                             R"(, "children": [{"name": "Acne"}])");
  }
  if (level.wallY) {
    objects += "," + Trigger("Wristband", "Wall", *level.wallY, R"(, {"type": "Wristband"})");
  }
  if (level.finishY) objects += "," + Trigger("Finish", "Finish", *level.finishY, "");
  return R"({"name": ")" + name + R"(", "children": [)" + objects + "]}";
}

class HandRunFixture : public ::testing::Test {
 protected:
  HandRunFixture() { game::RegisterGameTypes(engine::TypeRegistry::Global()); }

  /// Writes level `number` of the rotation.
  void WriteLevel(int number, const TestLevel& level) {
    const std::string name = "level_" + std::to_string(number);
    dir.Write("content/Run/Level2/" + name + ".prefab", LevelJson(name, level));
  }
  /// The world on the levels written so far (and the shipped splat).
  testing_support::GameTestContext& Open() {
    for (const char* file : {"Effects/YellowBloodSplatWide.prefab", "resources/GMSettings.asset.json"})
      testing_support::TestWorld::CopyShippedFile(file, dir, std::string("content/") + file);
    world.emplace(testing_support::GameTestOptions{
        .content = dir.path() + "/content", .builtContent = false, .settingsFile = dir.File("settings.db")});
    return *world;
  }
  /// A hand run on the written levels, its controller and shaver up before the first frame.
  game::HandRunGame* StartRun(int maxLevel = 1) {
    if (!world) Open();
    engine::GameObject* root = world->Make("HandRunGame");
    settle = world->Make("Settle", root);
    settle->SetActive(false);
    auto* panel = settle->AddComponent<game::SettleRun>();
    effect = world->Make("Effect", root);
    effect->SetActive(false);
    game = root->AddComponent<game::HandRunGame>([&](game::HandRunGame& g) {
      g.maxLevel = maxLevel;
      g.settle = panel;
      g.effect = effect;
    });
    world->Step();
    return game;
  }
  game::HandPlayer& shaver() { return *game->player; }
  float ShaverY() { return game->playerPos().y; }

  void Press() {
    world->fingers().Push(0, engine::RawTouch::Down, {270, 300});
    world->Step();
  }
  void Lift() {
    world->fingers().Push(0, engine::RawTouch::Up, {270, 300});
    world->Step();
  }
  /// Steps until `done` holds (at most `maxFrames`).
  template <class F>
  void StepUntil(const F& done, int maxFrames = 600) {
    for (int i = 0; i < maxFrames && !done(); ++i) world->Step();
  }
  /// Steps until the shaver is at `y` or above.
  void StepUntilAbove(float y) {
    StepUntil([&] { return ShaverY() >= y; });
  }

  testing_support::TempDir dir;
  std::optional<testing_support::GameTestContext> world;
  game::HandRunGame* game = nullptr;
  engine::GameObject* settle = nullptr;
  engine::GameObject* effect = nullptr;
};

}  // namespace handruntest
