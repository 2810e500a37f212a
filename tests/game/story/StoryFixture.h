#pragma once
// The story screens and the episode flow on a scratch copy of the shipped content: screens alone
// under a canvas, or the main scene with the shipped runner; story tables a test sets itself.
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/common/Common.h"
#include "game/level/FindSeam.h"
#include "game/runner/Player.h"
#include "game/story/StoryTables.h"
#include "tests/support/ShippedContentFixture.h"

namespace storytest {

inline Table::StoryCfg Episode(int id, int when, std::vector<int> group,
                               std::string scene = "Story/Scene_Park", std::string model = "Story/Npc_Girl01",
                               std::string special = "") {
  Table::StoryCfg cfg;
  cfg.id = id;
  cfg.whenToShow = when;
  cfg.model = std::move(model);
  cfg.scene = std::move(scene);
  cfg._group = Table::intArray{std::move(group)};
  cfg.specialScene = std::move(special);
  return cfg;
}

inline Table::StoryChatCfg Chat(int id, std::string talker, std::vector<std::string> text) {
  Table::StoryChatCfg cfg;
  cfg.id = id;
  cfg.talker = std::move(talker);
  cfg._text = Table::stringArray{std::move(text)};
  return cfg;
}

class StoryFixture : public testing_support::ShippedContentFixture {
 protected:
  /// A canvas with the screen template at `address` under it.
  engine::GameObject* OpenScreen(const std::string& address) {
    if (!canvas) {
      canvas = world.Make("Canvas");
      canvas->AddComponent<engine::Canvas>();
    }
    auto prefab = catalogue().LoadAs<engine::PrefabAsset>(address);
    EXPECT_TRUE(prefab.ok()) << prefab.error();
    return prefab.ok() ? world->Instantiate(*prefab.value()->root(), &canvas->transform()) : nullptr;
  }
  engine::GameObject* Child(engine::GameObject* root, const std::string& name) {
    engine::Transform* t = root ? game::Common::seekChildByName(&root->transform(), name) : nullptr;
    return t ? &t->gameObject() : nullptr;
  }
  static bool Shown(const engine::Component* c) { return c && c->gameObject().activeInHierarchy(); }
  /// Steps until `done` holds, at most `seconds`; whether it held.
  bool StepUntil(const std::function<bool()>& done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) world.Step();
    return done();
  }

  engine::GameObject* canvas = nullptr;
};

}  // namespace storytest
