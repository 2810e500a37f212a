// furrun: the game executable. Until the window lands it always runs headless with fixed frames.
#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/CommandLine.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/runtime/DefaultLoaders.h"
#include "engine/runtime/DefaultSystems.h"

#ifndef FURRUN_DEFAULT_CONTENT_DIR
#define FURRUN_DEFAULT_CONTENT_DIR "content"
#endif

namespace {

int Fail(const std::string& message) {
  engine::Log::Error(message);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  furrun::Options opt;
  if (auto code = furrun::ParseCommandLine(argc, argv, opt)) return *code;

  std::error_code ec;
  std::filesystem::create_directories(opt.dataDir, ec);
  if (ec) return Fail("cannot create data folder '" + opt.dataDir + "': " + ec.message());
  std::string logFile = opt.logFile.empty() ? opt.dataDir + "/furrun.log" : opt.logFile;
  std::string logError;
  if (!engine::Log::OpenFile(logFile, &logError)) return Fail(logError);

  if (opt.seed) engine::Random::SetSeed(*opt.seed);

  engine::SettingsStore settings;
  if (auto s = settings.Open(opt.dataDir + "/settings.db"); !s) return Fail(s.error());
  engine::Prefs::SetStore(&settings);

  std::string contentDir = opt.contentDir.empty() ? FURRUN_DEFAULT_CONTENT_DIR : opt.contentDir;
  if (!std::filesystem::is_directory(contentDir)) return Fail("content folder '" + contentDir + "' does not exist");
  engine::AssetCatalogue catalogue(contentDir);

  engine::World world;
  engine::InstallDefaultLoaders(world, catalogue);
  engine::InstallDefaultSystems(world);
  auto* input = world.GetSystem<engine::InputSystem>();
  struct CatalogueTick : engine::WorldSystem {
    engine::AssetCatalogue& c;
    explicit CatalogueTick(engine::AssetCatalogue& cat) : c(cat) {}
    void OnTweens() override { c.Update(); }  // completes async loads after the scheduler
  };
  world.AddSystem(std::make_shared<CatalogueTick>(catalogue));

  if (!opt.inputScript.empty()) {
    auto script = engine::ScriptedInput::Load(opt.inputScript);
    if (!script) return Fail(script.error());
    input->fingers().AddSource(std::make_unique<engine::ScriptedInput>(std::move(script.value())));
  }
  int downs = 0, ups = 0;
  input->fingers().SubscribeDown([&downs](const engine::Finger&) { ++downs; });
  input->fingers().SubscribeUp([&ups](const engine::Finger&) { ++ups; });

  std::string scene = opt.scene.empty() ? "Boot" : opt.scene;
  if (catalogue.Exists(engine::World::SceneAddress(scene))) {
    if (auto s = world.LoadScene(scene); !s) return Fail(s.error());
  } else if (!opt.scene.empty()) {
    return Fail("scene '" + scene + "' not found in '" + contentDir + "'");
  }

  // Headless runs use fixed frames, so the same options give the same run.
  int frames = opt.frames ? *opt.frames : static_cast<int>((opt.seconds ? *opt.seconds : 5.0) * 60.0 + 0.5);
  for (int i = 0; i < frames && !world.isQuitting(); ++i) world.Step();
  world.Quit();

  engine::Log::Info("furrun: " + std::to_string(world.time().frameCount) + " frames, " +
                    std::to_string(world.time().time) + " s of game time, scene '" + world.activeScene().name() +
                    "', " + std::to_string(downs) + " finger downs, " + std::to_string(ups) + " finger ups");
  engine::Prefs::SetStore(nullptr);
  return 0;
}
