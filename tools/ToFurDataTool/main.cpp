// ToFurDataTool: authors fur-layout files from model prefabs (offline, over the content folder).
#include <CLI/CLI.hpp>
#include <csignal>
#include <iostream>

#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/Prefab.h"
#include "engine/core/World.h"
#include "engine/runtime/DefaultLoaders.h"
#include "engine/runtime/DefaultSystems.h"
#include "game/GameTypes.h"
#include "tools/lib/FurLayoutAuthoring.h"

namespace {

int Run(const std::string& content, const std::string& out, const std::vector<std::string>& prefabs) {
  engine::World world;
  engine::InstallDefaultSystems(world);
  engine::AssetCatalogue catalogue(content);
  engine::InstallDefaultLoaders(world, catalogue);
  int failures = 0;
  for (const std::string& address : prefabs) {
    auto prefab = catalogue.LoadAs<engine::PrefabAsset>(address);
    if (!prefab) {
      std::cerr << "ToFurDataTool: " << prefab.error() << "\n";
      ++failures;
      continue;
    }
    // The walk needs live (active) objects, so it runs on a copy in the world.
    engine::GameObject* model = world.Instantiate(*prefab.value()->root());
    auto layout = Table::AuthorFurLayout(*model);
    if (!layout) {
      std::cerr << "ToFurDataTool: " << address << ": " << layout.error() << "\n";
      ++failures;
      continue;
    }
    for (const std::string& parent : layout.value().log) std::cout << parent << "\n";
    auto written = Table::WriteFurLayout(layout.value().furs, out, prefab.value()->root()->name());
    if (!written) {
      std::cerr << "ToFurDataTool: " << written.error() << "\n";
      ++failures;
      continue;
    }
    std::cout << written.value() << "\n";
  }
  return failures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Writes the fur layout of each model prefab as <prefab root name>.bytes"};
  std::string content = "content";
  std::string out;
  std::vector<std::string> prefabs;
  app.add_option("--content", content, "content folder the prefab addresses are relative to")
      ->check(CLI::ExistingDirectory);
  app.add_option("--out", out, "folder the layout files are written to")
      ->required()
      ->check(CLI::ExistingDirectory);
  app.add_option("PREFAB", prefabs, "model prefab addresses (e.g. models/man_01.prefab)")->required();
  std::signal(SIGXFSZ, SIG_IGN);  // past a file size limit a write fails and is reported
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == 0) return app.exit(e);
    std::cerr << "ToFurDataTool: " << e.what() << "\n";
    return 2;
  }
  // Model prefabs carry the game's components (fur, animation, the runner).
  game::RegisterGameTypes(engine::TypeRegistry::Global());
  // Whatever escapes is still one line and a failure, never an abort.
  try {
    return Run(content, out, prefabs);
  } catch (const std::exception& e) {
    std::cerr << "ToFurDataTool: " << e.what() << "\n";
    return 1;
  }
}
