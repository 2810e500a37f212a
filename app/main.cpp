// furrun: the game executable, in a window or headless.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/CommandLine.h"
#include "app/FrameLoop.h"
#include "app/RunMode.h"
#include "app/demo/DemoTypes.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputSystem.h"
#include "engine/input/MouseInput.h"
#include "engine/input/ScriptedInput.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/render/Window.h"
#include "engine/runtime/DefaultLoaders.h"
#include "engine/runtime/DefaultSystems.h"
#include "game/GameTypes.h"
#include "sdk/Services.h"
#include "sdk/ads/OverlayAdPresenter.h"
#include "sdk/ads/OverlayBanner.h"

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
  if (!std::filesystem::is_directory(contentDir))
    return Fail("content folder '" + contentDir + "' does not exist");
  engine::AssetCatalogue catalogue(contentDir);

  // The window opens before the world so the screen size is right when the first scene wakes.
  std::string note;
  furrun::RunMode mode = furrun::ChooseRunMode(opt, furrun::HasDisplay(), note);
  if (!note.empty()) engine::Log::Info("furrun: " + note);
  std::unique_ptr<engine::Window> window;
  if (mode == furrun::RunMode::Window) {
    auto opened = engine::Window::Open({opt.windowWidth, opt.windowHeight, "furrun", true});
    if (!opened) return Fail(opened.error());
    window = std::move(opened.value());
    engine::Log::Info("furrun: window " + std::to_string(window->drawableSize().x) + "x" +
                      std::to_string(window->drawableSize().y) + " on " + window->videoDriver() + ", " +
                      window->rendererName() + ", GL " + window->glVersion());
  }

  game::RegisterGameTypes(engine::TypeRegistry::Global());
  demo::RegisterDemoTypes(engine::TypeRegistry::Global());
  engine::World world;
  engine::InstallDefaultLoaders(world, catalogue);
  engine::InstallDefaultSystems(world, {.headless = mode == furrun::RunMode::Headless});
  auto* input = world.GetSystem<engine::InputSystem>();
  struct CatalogueTick : engine::WorldSystem {
    engine::AssetCatalogue& c;
    explicit CatalogueTick(engine::AssetCatalogue& cat) : c(cat) {}
    void OnTweens() override { c.Update(); }  // completes async loads after the scheduler
  };
  world.AddSystem(std::make_shared<CatalogueTick>(catalogue));

  // The phone services deliver their notifications through the world's frame loop.
  auto services = sdk::StartServices(
      world, {opt.servicesFile.empty() ? contentDir + "/services/services.json" : opt.servicesFile,
              opt.remoteValues, opt.eventsFile.empty() ? opt.dataDir + "/events.jsonl" : opt.eventsFile});
  if (!services) return Fail(services.error());
  if (window) {
    services.value()->ads().SetPresenter(
        std::make_unique<sdk::OverlayAdPresenter>(world, catalogue, services.value()->dispatch()));
    auto banner = std::make_shared<sdk::OverlayBanner>(world, catalogue);
    services.value()->ads().SetBannerView([banner](bool shown) { banner->Show(shown); });
  }

  if (!opt.inputScript.empty()) {
    auto script = engine::ScriptedInput::Load(opt.inputScript);
    if (!script) return Fail(script.error());
    input->fingers().AddSource(std::make_unique<engine::ScriptedInput>(std::move(script.value())));
  }
  engine::MouseInput* mouse = nullptr;
  if (window) {
    auto owned = std::make_unique<engine::MouseInput>();
    mouse = owned.get();
    input->fingers().AddSource(std::move(owned));
  }
  std::optional<engine::InputRecorder> recorder;
  if (!opt.recordInput.empty()) {
    auto opened = engine::InputRecorder::Open(opt.recordInput);
    if (!opened) return Fail(opened.error());
    recorder.emplace(std::move(opened.value()));
    input->fingers().SetRecorder(&*recorder);
  }
  int downs = 0, ups = 0;
  input->fingers().SubscribeDown([&downs](const engine::Finger&) { ++downs; });
  input->fingers().SubscribeUp([&ups](const engine::Finger&) { ++ups; });

  std::string scene = opt.scene.empty() ? "Launch" : opt.scene;
  if (catalogue.Exists(engine::World::SceneAddress(scene))) {
    if (auto s = world.LoadScene(scene); !s) return Fail(s.error());
  } else if (!opt.scene.empty()) {
    return Fail("scene '" + scene + "' not found in '" + contentDir + "'");
  }

  int code = window ? furrun::RunWindowed(world, opt, *window, *mouse) : furrun::RunHeadless(world, opt);
  world.Quit();
  input->fingers().SetRecorder(nullptr);
  if (recorder && !recorder->ok()) code = Fail("writing the input record '" + opt.recordInput + "' failed");

  engine::Log::Info("furrun: " + std::to_string(world.time().frameCount) + " frames, " +
                    std::to_string(world.time().time) + " s of game time, scene '" +
                    world.activeScene().name() + "', " + std::to_string(downs) + " finger downs, " +
                    std::to_string(ups) + " finger ups");
  engine::Prefs::SetStore(nullptr);
  return code;
}
