#pragma once
// A runner (tagged "Player", with a capsule and a kinematic-capable body) whose man model carries 20
// back and 30 limb fur pieces, strips "la1".."la<n>" and the bones the barber's anchors need; tools are
// touched by handing them the runner's collider, as the physics contact would.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "tests/game/runner/FurFixture.h"

namespace furtest {

class ToolFixture : public FurFixture {
 protected:
  /// The runner with `strips` wax strips; its fur starts full.
  game::Player* MakeToolRunner(int strips = 20, std::vector<FurInfo> layout = NormalLayout(20, 30)) {
    WriteLayout("man_t", layout);
    fur = MakeRunner("man_t");
    engine::GameObject& runnerObject = fur->transform().parent()->parent()->gameObject();
    runnerObject.SetTag("Player");
    body = runnerObject.AddComponent<engine::Rigidbody>([](engine::Rigidbody& r) { r.useGravity = false; });
    // Off, so that only the contacts a test hands over reach the tools.
    capsule = runnerObject.AddComponent<engine::CapsuleCollider>(
        [](engine::CapsuleCollider& c) { c.SetEnabled(false); });
    player = runnerObject.GetComponent<game::Player>();
    player->modelTf = fur->transform().parent();
    player->fbxTf = &fur->transform();
    player->furManager = fur;
    player->rig = body;
    player->isMan = true;
    engine::Transform* hips = fur->transform().Find("Bip001");
    for (const char* bone : {"Bip001 Spine1", "Bip001 L Forearm", "Bip001 R Forearm", "Bip001 L Calf"})
      w.Make(bone, &hips->gameObject());
    for (int n = 1; n <= strips; ++n) {
      engine::GameObject* strip = w.Make("la" + std::to_string(n), &hips->gameObject());
      strip->transform().SetLocalPosition({0.01f * static_cast<float>(n), 0.5f, 0});
      strip->SetActive(false);
    }
    w.Step(2);  // the fur is built, then the runner sets it from its start score
    fur->InitRandomFurCount(1);
    player->score = 0;
    player->SetState(game::Actor::State::Running);
    return player;
  }
  /// Runs frames of 1/60 s until `seconds` have passed.
  void Run(float seconds) { w.Step(static_cast<int>(std::lround(seconds * 60))); }

  game::ActorFurManager* fur = nullptr;
  game::Player* player = nullptr;
  engine::Rigidbody* body = nullptr;
  engine::CapsuleCollider* capsule = nullptr;
};

}  // namespace furtest
