#pragma once
// A runner with one character model whose fur comes from a layout file written by the test, in a
// scratch content folder with the fur and foam templates, the six effect templates and A/B settings.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Random.h"
#include "engine/runtime/DefaultLoaders.h"
#include "game/GameTypes.h"
#include "game/boot/GMSettings.h"
#include "game/boot/LoadManager.h"
#include "game/boot/tables/TableCodec.h"
#include "game/common/Common.h"
#include "game/runner/ActorFurManager.h"
#include "game/runner/Player.h"
#include "tests/support/TestWorld.h"
#include "tools/lib/TableWriter.h"

namespace furtest {

/// The bones of the test model, each under the previous one's parent as in a character rig.
inline const std::vector<std::string> kBones = {"Bip001 Spine",      "Bip001 L Thigh",    "Bip001 R Thigh",
                                                "Bip001 L UpperArm", "Bip001 R UpperArm", "Bip001 Head"};

inline FurInfo Record(const std::string& parent, char16_t flag, engine::Vec3 pos = {0, 0, 0}) {
  FurInfo f;
  f.parent = parent;
  f.flag = flag;
  f.posX = pos.x, f.posY = pos.y, f.posZ = pos.z;
  return f;
}

/// `back` back records on the spine and `limbs` limb records on the thighs, in that order.
inline std::vector<FurInfo> NormalLayout(int back, int limbs) {
  std::vector<FurInfo> out;
  for (int i = 0; i < back; ++i) out.push_back(Record("Bip001 Spine", u'b', {0, 0.01f * i, 0}));
  for (int i = 0; i < limbs; ++i) out.push_back(Record(i % 2 ? "Bip001 L Thigh" : "Bip001 R Thigh", u'q'));
  return out;
}

/// Group records first (back groups "bei_1".."bei_<back>", then limb groups up to <back + limbs>), one
/// strand in each group.
inline std::vector<FurInfo> GroupLayout(int back, int limbs) {
  std::vector<FurInfo> out;
  for (int n = 1; n <= back + limbs; ++n) {
    std::string group = (n <= back ? "bei_" : "qita_") + std::to_string(n);
    out.push_back(Record((n <= back ? "Bip001 Spine/" : "Bip001 L Thigh/") + group, u'p'));
  }
  for (int n = 1; n <= back + limbs; ++n) {
    out.push_back(Record((n <= back ? "bei_" : "qita_") + std::to_string(n), n <= back ? u'b' : u'q'));
  }
  return out;
}

class FurFixture : public ::testing::Test {
 protected:
  FurFixture() : catalogue(dir.path()) {
    game::RegisterGameTypes(engine::TypeRegistry::Global());
    engine::InstallDefaultLoaders(w.world(), catalogue);
    engine::Random::SetSeed(7);
    game::Common::SetSeed(1234567);
    Settings("Default", "1.0");
    dir.Write("fur/piece.prefab", R"({"name": "piece", "components": [
        {"type": "MeshFilter", "fields": {"primitive": "Cone"}}, {"type": "MeshRenderer"}]})");
    dir.Write("fur/foam.prefab", R"({"name": "foam", "components": [
        {"type": "MeshFilter", "fields": {"primitive": "Sphere"}}, {"type": "MeshRenderer"}]})");
    for (const char* fx : {"AddHand", "AddFoot", "AddBack", "RemoveHand", "RemoveFoot", "RemoveBack"}) {
      dir.Write(std::string("fx/") + fx + ".prefab", std::string(R"({"name": ")") + fx + R"("})");
    }
    auto& look = game::FurLook::Of(w.world());
    auto fx = [&](const char* name) {
      return catalogue.LoadAs<engine::PrefabAsset>(std::string("fx/") + name + ".prefab").value();
    };
    look.SetEffect(game::FurEffectKind::Hand, true, fx("AddHand"));
    look.SetEffect(game::FurEffectKind::Foot, true, fx("AddFoot"));
    look.SetEffect(game::FurEffectKind::Back, true, fx("AddBack"));
    look.SetEffect(game::FurEffectKind::Hand, false, fx("RemoveHand"));
    look.SetEffect(game::FurEffectKind::Foot, false, fx("RemoveFoot"));
    look.SetEffect(game::FurEffectKind::Back, false, fx("RemoveBack"));
  }

  void Settings(const std::string& levelCfg, const std::string& furScale) {
    dir.Write("resources/GMSettings.asset.json",
              R"({"type": "GMSettings", "fields": {"ABTestInfos": [{"key": "LevelCfg", "def": ")" + levelCfg +
                  R"("}, {"key": "FurScale", "def": ")" + furScale +
                  R"("}, {"key": "Room", "def": "Default"}, {"key": "SpeedScale", "def": "1.0"}]}})");
    game::GMSettings::Reset();
    game::LoadManager::ResetABTestDirt();
    catalogue.UnloadUnused();
  }

  void WriteLayout(const std::string& name, const std::vector<FurInfo>& furs) {
    auto bytes = Table::EncodeFurLayout(furs);
    ASSERT_TRUE(bytes) << bytes.error();
    std::string s(bytes.value().begin(), bytes.value().end());
    dir.Write("tables/" + name + ".bytes", s);
  }

  /// A runner ("Player" with a "model" root) holding model `name` with the test bones and skin groups;
  /// its fur component is configured before it wakes.
  game::ActorFurManager* MakeRunner(const std::string& name, bool withPlayer = true) {
    engine::GameObject* runner = w.Make("Runner");
    if (withPlayer) runner->AddComponent<game::Player>();
    engine::GameObject* root = w.Make("model", runner);
    engine::GameObject* model = w.Make(name, root);
    engine::GameObject* hips = w.Make("Bip001", model);
    for (const auto& b : kBones) w.Make(b, hips);
    for (const char* s :
         {"skin1_a", "skin1_b", "skin2_a", "skin3_a", "skin4_a", "skin5_a", "skinny", "skin6_x"}) {
      w.Make(s, hips);
    }
    return model->AddComponent<game::ActorFurManager>([&](game::ActorFurManager& fur) {
      fur.furPrefab = catalogue.LoadAs<engine::PrefabAsset>("fur/piece.prefab").value()->root();
      fur.foamPrefab = catalogue.LoadAs<engine::PrefabAsset>("fur/foam.prefab").value()->root();
      fur.initFurCountRandomMin = 0.4f;
      fur.initFurCountRandomMax = 0.6f;
    });
  }

  /// Live copies of the effect template `name`.
  int Effects(const std::string& name) {
    int n = 0;
    w->VisitObjects([&](engine::GameObject& go) {
      if (go.name() == name + "(Clone)" && !go.isDestroying()) ++n;
    });
    return n;
  }
  /// Clears the effect copies so the next call's effects can be counted.
  void ClearEffects() {
    std::vector<engine::GameObject*> doomed;
    w->VisitObjects([&](engine::GameObject& go) {
      if (go.name().rfind("Add", 0) == 0 || go.name().rfind("Remove", 0) == 0) doomed.push_back(&go);
    });
    for (auto* d : doomed) w->DestroyImmediate(d);
  }

  static int Shown(const game::ActorFurManager::TransformList& list) {
    int n = 0;
    for (const auto& t : list) n += t && t->gameObject().activeSelf() ? 1 : 0;
    return n;
  }
  /// The shown pieces are exactly the first `index` of the list.
  static void ExpectPrefixShown(const game::ActorFurManager::TransformList& list, int index) {
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
      ASSERT_TRUE(list[i]);
      EXPECT_EQ(list[i]->gameObject().activeSelf(), i < index) << "piece " << i;
    }
  }

  testing_support::TempDir dir;
  testing_support::TestWorld w;
  engine::AssetCatalogue catalogue;
};

}  // namespace furtest
