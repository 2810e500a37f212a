#pragma once
// The results screens on a scratch copy of the shipped content with the stand-in phone services and
// a settings store: panels alone under a canvas, or the main scene with the shipped runner.
#include <functional>
#include <string>

#include "engine/assets/Prefab.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "game/common/Common.h"
#include "game/level/FindSeam.h"
#include "game/runner/Player.h"
#include "tests/support/ShippedContentFixture.h"

namespace resultstest {

class ResultsFixture : public testing_support::ShippedContentFixture {
 protected:
  explicit ResultsFixture(sdk::ServicesConfig config = {}) : ShippedContentFixture(config) {}

  /// A screen canvas with a panel template instantiated under it; `init` runs before it wakes.
  engine::GameObject* OpenPanel(const std::string& address,
                                const std::function<void(engine::GameObject&)>& init = {}) {
    if (!canvas) {
      canvas = world.Make("Canvas");
      canvas->AddComponent<engine::Canvas>();
    }
    auto prefab = catalogue().LoadAs<engine::PrefabAsset>(address);
    EXPECT_TRUE(prefab.ok()) << prefab.error();
    if (!prefab.ok()) return nullptr;
    if (init) return world->Instantiate(*prefab.value()->root(), &canvas->transform(), init);
    return world->Instantiate(*prefab.value()->root(), &canvas->transform());
  }
  /// The level result a finished level leaves.
  static void SetCounters(int gain, int wait, int mult) {
    game::DataManager::SetLevelGainGold(gain);
    game::DataManager::SetLevelWaitToGainGold(wait);
    game::DataManager::SetGoldMult(mult);
  }
  template <class T>
  T* Below(engine::GameObject* root, const std::string& name) {
    engine::Transform* t = root ? game::Common::seekChildByName(&root->transform(), name) : nullptr;
    return t ? t->gameObject().GetComponent<T>() : nullptr;
  }
  engine::GameObject* Child(engine::GameObject* root, const std::string& name) {
    engine::Transform* t = root ? game::Common::seekChildByName(&root->transform(), name) : nullptr;
    return t ? &t->gameObject() : nullptr;
  }
  static int Gold() { return game::UserModel::Instance().Gold(); }

  /// Loads the main scene with the shipped runner; steps until the level waits for its first touch.
  game::GameController* StartMainScene() {
    game::GameController* c = LoadMainScene(240);
    player = game::FindSeam<game::Player>(world.world());
    return c;
  }

  engine::GameObject* canvas = nullptr;
  game::Player* player = nullptr;
};

}  // namespace resultstest
