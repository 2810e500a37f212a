#pragma once
// The main scene headless on a scratch copy of the shipped content, with a stand-in runner.
#include "engine/input/InputSystem.h"
#include "game/services/GameAd.h"
#include "game/services/SdkHelper.h"
#include "tests/game/level/StandInRunner.h"
#include "tests/support/ShippedContentFixture.h"

namespace leveltest {

class LevelFixture : public testing_support::ShippedContentFixture {
 protected:
  LevelFixture() { engine::TypeRegistry::Global().Add<StandInRunner>(); }

  /// A runner kept across scene loads, as the real one is; the controller takes it when it starts.
  StandInRunner* MakeRunner() {
    engine::GameObject* go = world.Make("Player");
    go->SetTag("Player");
    world->DontDestroyOnLoad(go);
    return go->AddComponent<StandInRunner>();
  }
  /// Loads the main scene with a stand-in runner and steps until the level waits for its first touch.
  game::GameController* StartMainScene(int maxFrames = 120) {
    if (!runner) runner = MakeRunner();
    return LoadMainScene(maxFrames);
  }

  StandInRunner* runner = nullptr;
};

}  // namespace leveltest
