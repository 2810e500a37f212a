#pragma once
// A world whose content root is a scratch folder: write files, then load them through the catalogue.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/ContentLoader.h"
#include "engine/assets/Prefab.h"
#include "tests/engine/content/ContentComponents.h"
#include "tests/support/TestWorld.h"

namespace contenttest {

class ContentTest : public ::testing::Test {
 protected:
  ContentTest() {
    engine::InstallContentLoaders(w.world(), catalogue);
    engine::TypeRegistry::Global().Add<Probe>().Add<Spinner>().Add<Life>();
    Probe::awakes = 0;
    Life::calls.clear();
  }

  void Write(const std::string& address, const std::string& text) { dir.Write(address, text); }

  /// The template root of a prefab that must load.
  engine::GameObject* Template(const std::string& address) {
    auto loaded = catalogue.LoadAs<engine::PrefabAsset>(address);
    EXPECT_TRUE(loaded) << loaded.error();
    return loaded ? loaded.value()->root() : nullptr;
  }

  /// Descendant of `go` by path; fails the test when missing.
  static engine::GameObject* At(engine::GameObject* go, const std::string& path) {
    engine::Transform* t = go ? go->transform().Find(path) : nullptr;
    EXPECT_NE(t, nullptr) << "no '" << path << "' below " << (go ? go->name() : "null");
    return t ? &t->gameObject() : nullptr;
  }

  static std::vector<std::string> ChildNames(const engine::GameObject& go) {
    std::vector<std::string> out;
    for (engine::Transform* c : go.transform().children()) out.push_back(c->gameObject().name());
    return out;
  }

  testing_support::TempDir dir;
  engine::AssetCatalogue catalogue{dir.path()};
  testing_support::TestWorld w;
};

}  // namespace contenttest
