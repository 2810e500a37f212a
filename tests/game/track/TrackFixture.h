#pragma once
// A headless world with the game's types, and the runner-side pieces track objects react to.
#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "game/GameTypes.h"
#include "game/runner/Player.h"
#include "tests/support/TestWorld.h"

namespace tracktest {

class TrackFixture : public ::testing::Test {
 protected:
  TrackFixture() : w(testing_support::TestWorldOptions{.seed = 7}) {
    game::RegisterGameTypes(engine::TypeRegistry::Global());
  }

  /// A runner standing at `pos` (no gravity, so it stays where a test puts it).
  game::Player* Runner(engine::Vec3 pos = {0, 0, 0}) {
    engine::GameObject* go = w.Make("Player");
    go->SetTag("Player");
    go->SetLayer(engine::Layers::NameToLayer("Player"));
    go->transform().SetPosition(pos);
    go->AddComponent<engine::CapsuleCollider>([](engine::CapsuleCollider& c) {
      c.radius = 0.3f;
      c.height = 1.9f;
      c.center = {0, 0.95f, 0};
    });
    go->AddComponent<engine::Rigidbody>([](engine::Rigidbody& r) {
      r.isKinematic = true;
      r.useGravity = false;
    });
    // Without the game's settings asset the runner's A/B lookups complain; not what these tests are about.
    testing_support::LogCapture quiet;
    return go->AddComponent<game::Player>();
  }

  /// A trigger child of the runner with a body of its own (so the runner's contacts do not hear it).
  engine::GameObject* RunnerPart(game::Player& runner, const std::string& tag, engine::Vec3 local,
                                 engine::Vec3 size) {
    engine::GameObject* go = w.Make(tag, &runner.gameObject());
    go->SetTag(tag);
    go->SetLayer(engine::Layers::NameToLayer("Player"));
    go->transform().SetLocalPosition(local);
    go->AddComponent<engine::BoxCollider>([&](engine::BoxCollider& c) {
      c.size = size;
      c.isTrigger = true;
    });
    go->AddComponent<engine::Rigidbody>([](engine::Rigidbody& r) { r.isKinematic = true; });
    return go;
  }

  /// A box primitive drawn with `material`, with a trigger collider of its size.
  engine::GameObject* DrawnBox(const std::string& name, engine::Vec3 pos, engine::Vec3 scale,
                               std::shared_ptr<engine::Material> material) {
    engine::GameObject* go = w.Make(name);
    go->transform().SetPosition(pos);
    go->transform().SetLocalScale(scale);
    go->AddComponent<engine::MeshFilter>(
        [](engine::MeshFilter& f) { f.primitive = engine::PrimitiveType::Box; });
    go->AddComponent<engine::MeshRenderer>([&](engine::MeshRenderer& r) { r.SetSharedMaterial(material); });
    go->AddComponent<engine::BoxCollider>([](engine::BoxCollider& c) { c.isTrigger = true; });
    return go;
  }

  testing_support::TestWorld w;
};

}  // namespace tracktest
