// furrun: the game executable, in a window or headless.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "app/CommandLine.h"
#include "app/FrameLoop.h"
#include "app/OutputPaths.h"
#include "app/RunMode.h"
#include "app/demo/DemoTypes.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputSystem.h"
#include "engine/input/MouseInput.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/TouchInput.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/render/Window.h"
#include "engine/runtime/DefaultLoaders.h"
#include "engine/runtime/DefaultSystems.h"
#include "game/GameTypes.h"
#include "game/autoplay/Autopilot.h"
#include "game/autoplay/RunnerStateHash.h"
#include "game/profile/UserModel.h"
#include "sdk/Services.h"
#include "sdk/ads/OverlayAdPresenter.h"
#include "sdk/ads/OverlayBanner.h"

#ifndef FURRUN_DEFAULT_CONTENT_DIR
// Used when the build sets no folder of its own. The path is relative, so it is looked up from the
// working directory.
#define FURRUN_DEFAULT_CONTENT_DIR "content"
#endif

namespace {

// Logs the message and yields exit code 1, so a failing step can end the run with a single return
// statement.
int Fail(const std::string& message) {
  engine::Log::Error(message);
  return 1;
}

// Every file this run writes, checked before any is written.
std::optional<std::string> CheckOutputs(const furrun::Options& opt, const std::string& storePath,
                                        const std::string& logFile, const std::string& eventsFile) {
  // Both logs are written on every run, so they are always listed. The label is the option's name
  // when the user gave the path and plain words when the path is a default, so a refusal points at
  // what the user can change.
  std::vector<furrun::RunFile> outputs = {
      {opt.logFile.empty() ? "the log file" : "--log-file", logFile},
      {opt.eventsFile.empty() ? "the event log" : "--events", eventsFile}};
  // An empty path means the option was not used, so there is no file to check.
  if (!opt.recordInput.empty()) outputs.push_back({"--record-input", opt.recordInput});
  if (!opt.screenshot.empty()) outputs.push_back({"--screenshot", opt.screenshot});
  return furrun::CheckRunFiles(storePath, outputs,
                               {{"--input-script", opt.inputScript}, {"--services", opt.servicesFile}});
}

// Declared ahead because PrintAutoplayResult falls back to it when the pilot holds no level
// records.
void PrintRunResult(const game::autoplay::Autopilot& pilot, engine::World& world);

void PrintAutoplayResult(const game::autoplay::Autopilot& pilot, engine::World& world,
                         const furrun::Options& opt) {
  if (!pilot.Done()) {
    engine::Log::Info("furrun: the autoplay stopped at the run's time limit (" +
                      std::to_string(world.time().frameCount) + " frames) with " +
                      std::to_string(pilot.Levels().size()) + " of " +
                      std::to_string(std::max(1, opt.autoplayLevels.value_or(1))) +
                      " levels played; give --seconds or --frames for a longer run");
  }
  if (!pilot.Levels().empty()) {
    std::printf("autoplay: played %zu levels in %.2f s of game time\n", pilot.Levels().size(),
                world.time().time);
  } else {
    PrintRunResult(pilot, world);
  }
  for (const auto& level : pilot.Levels()) {
    std::string how;
    for (auto [on, word] : {std::pair{level.died, "died, "}, std::pair{level.revived, "revived, "},
                            std::pair{level.gaveUp, "gave up, "}, std::pair{level.won, "won, "}}) {
      if (on) how += word;
    }
    if (level.won) how += level.watchedAd ? "ad" : "plain";
    if (!how.empty() && how.back() == ' ') how.resize(how.size() - 2);
    std::printf("autoplay level %d: %s, total %d, gold %d -> %d at the panel -> %d", level.levelId,
                how.c_str(), level.settleTotal, level.goldBefore, level.goldAtPanel, level.goldAfter);
    if (!level.sideMode.empty()) {
      std::printf(", side mode %s +%d -> %d", level.sideMode.c_str(), level.sideModeGold,
                  level.goldAfter + level.sideModeGold);
    }
    std::printf("\n");
  }
  std::fflush(stdout);
}

// Any outcome other than Won or Died prints as "still playing", which covers a run stopped before
// the level ended.
void PrintRunResult(const game::autoplay::Autopilot& pilot, engine::World& world) {
  const char* outcome = pilot.outcome() == game::autoplay::Outcome::Won    ? "won"
                        : pilot.outcome() == game::autoplay::Outcome::Died ? "died"
                                                                           : "still playing";
  std::printf("autoplay: %s after %.2f s of game time, finish %s", outcome, world.time().time,
              pilot.ReachedFinish() ? "reached" : "not reached");
  // Zero stands for no finale action, so that part of the line is left out.
  if (pilot.ChosenAction() != 0) std::printf(", finale action %d", pilot.ChosenAction());
  std::printf("\n");
  std::fflush(stdout);
}

}  // namespace

// The whole run once the command line is read; returns the exit code.
static int Run(const furrun::Options& opt) {
  std::error_code ec;
  std::filesystem::create_directories(opt.dataDir, ec);
  if (ec) return Fail("cannot create data folder '" + opt.dataDir + "': " + ec.message());
  const std::string storePath = opt.dataDir + "/settings.db";
  std::string logFile = opt.logFile.empty() ? opt.dataDir + "/furrun.log" : opt.logFile;
  std::string eventsFile = opt.eventsFile.empty() ? opt.dataDir + "/events.jsonl" : opt.eventsFile;
  if (auto refused = CheckOutputs(opt, storePath, logFile, eventsFile)) return Fail(*refused);
  std::string logError;
  if (!engine::Log::OpenFile(logFile, &logError)) return Fail(logError);

  engine::SettingsStore settings;
  if (auto s = settings.Open(storePath); !s) return Fail(s.error());

  std::string contentDir = opt.contentDir.empty() ? FURRUN_DEFAULT_CONTENT_DIR : opt.contentDir;
  if (!std::filesystem::is_directory(contentDir))
    return Fail("content folder '" + contentDir + "' does not exist");
  engine::AssetCatalogue catalogue(contentDir);
  // Files the build makes from content sources (the tables) live in the build folder, not in content/.
  catalogue.AddContentRoot(FURRUN_GENERATED_CONTENT_DIR);

  // The window opens before the world so the screen size is right when the first scene wakes.
  std::string note;
  furrun::RunMode mode = furrun::ChooseRunMode(opt, furrun::HasDisplay(), note);
  if (!note.empty()) engine::Log::Info("furrun: " + note);
  std::unique_ptr<engine::Window> window;
  if (mode == furrun::RunMode::Window) {
    // The game is laid out for a phone held upright: a wider window shows it whole between bars.
    auto opened = engine::Window::Open({.width = opt.windowWidth,
                                        .height = opt.windowHeight,
                                        .title = "furrun",
                                        .resizable = true,
                                        .phoneShaped = true});
    if (!opened) return Fail(opened.error());
    window = std::move(opened.value());
    engine::Log::Info("furrun: window " + std::to_string(window->drawableSize().x) + "x" +
                      std::to_string(window->drawableSize().y) + " on " + window->videoDriver() + ", " +
                      window->rendererName() + ", GL " + window->glVersion());
  }

  game::RegisterGameTypes(engine::TypeRegistry::Global());
  demo::RegisterDemoTypes(engine::TypeRegistry::Global());
  engine::World world;
  // The world's services: the settings store and the seed belong to this run's world.
  engine::Prefs::SetStore(&settings);
  if (opt.seed) engine::Random::SetSeed(*opt.seed);
  engine::InstallDefaultLoaders(world, catalogue);
  engine::InstallDefaultSystems(world, {.headless = mode == furrun::RunMode::Headless});
  auto* input = world.GetSystem<engine::InputSystem>();

  // The phone services deliver their notifications through the world's frame loop.
  auto services = sdk::StartServices(
      world, {opt.servicesFile.empty() ? contentDir + "/services/services.json" : opt.servicesFile,
              opt.remoteValues, eventsFile});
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
  game::autoplay::Autopilot* pilot = nullptr;
  if (opt.autoplay) {
    auto owned = std::make_unique<game::autoplay::Autopilot>(
        game::autoplay::AutopilotStyle{.sloppy = opt.autoplaySeed.has_value(),
                                       .seed = opt.autoplaySeed.value_or(0),
                                       .levels = opt.autoplayLevels.value_or(0)});
    pilot = owned.get();
    input->fingers().AddSource(std::move(owned));
  }
  engine::MouseInput* mouse = nullptr;
  engine::TouchInput* touch = nullptr;
  if (window) {
    auto owned = std::make_unique<engine::MouseInput>();
    mouse = owned.get();
    input->fingers().AddSource(std::move(owned));
    auto touches = std::make_unique<engine::TouchInput>();
    touch = touches.get();
    input->fingers().AddSource(std::move(touches));
  }
  std::optional<engine::InputRecorder> recorder;
  if (!opt.recordInput.empty()) {
    auto opened = engine::InputRecorder::Open(opt.recordInput);
    if (!opened) return Fail(opened.error());
    recorder.emplace(std::move(opened.value()));
    input->fingers().SetRecorder(&*recorder);
  }
  int downs = 0, ups = 0;
  engine::ScopedConnection countDowns =
      input->fingers().onFingerDown.Connect([&downs](const engine::Finger&) { ++downs; });
  engine::ScopedConnection countUps =
      input->fingers().onFingerUp.Connect([&ups](const engine::Finger&) { ++ups; });

  std::string scene = opt.scene.empty() ? "Launch" : opt.scene;
  std::string sceneAddress = engine::World::SceneAddress(scene);
  if (catalogue.Exists(sceneAddress)) {
    if (auto s = world.LoadScene(scene); !s) return Fail(s.error());
  } else if (!opt.scene.empty()) {
    auto where = catalogue.ResolvePath(sceneAddress);
    if (where.error().find("refused") != std::string::npos) {
      return Fail("--scene '" + scene + "': a scene name may not leave the content folder (" + where.error() +
                  ")");
    }
    return Fail("scene '" + scene + "' not found in '" + contentDir + "'");
  }

  // An autoplayed run ends once the pilot has seen the level end.
  std::function<bool()> stop;
  if (pilot) stop = [pilot] { return pilot->Done(); };
  auto printResults = [&] {
    if (pilot) PrintAutoplayResult(*pilot, world, opt);
    if (opt.printStateHash) {
      std::string state = game::autoplay::CurrentRunStateText(
          pilot ? pilot->Levels() : std::vector<game::autoplay::LevelRecord>{});
      std::printf("state hash 0x%016llx: %s\n", static_cast<unsigned long long>(game::autoplay::Fnv1a(state)),
                  state.c_str());
      std::fflush(stdout);
    }
    if (opt.printProfile) {
      std::printf("profile: level %d, gold %d\n", game::UserModel::Instance().LevelId(),
                  game::UserModel::Instance().Gold());
      std::fflush(stdout);
    }
  };
  // In the browser RunWindowed hands the frames to the page and never returns: the results are printed
  // when the run would have ended, and the page plays on.
  auto state = [&world, input] {
    const auto& user = game::UserModel::Instance();
    return "{\"frame\": " + std::to_string(world.time().frameCount) + ", \"scene\": \"" +
           world.activeScene().name() + "\", \"level\": " + std::to_string(user.LevelId()) +
           ", \"gold\": " + std::to_string(user.Gold()) +
           ", \"fingers\": " + std::to_string(input->fingers().Fingers().size()) + "}";
  };
  int code = window ? furrun::RunWindowed(world, opt, *window, *mouse, *touch, {stop, printResults, state})
                    : furrun::RunHeadless(world, opt, stop);
  if (!window) printResults();
  world.Quit();
  input->fingers().SetRecorder(nullptr);
  // Each failed output was logged once when it failed; the run still fails.
  if (recorder && !recorder->ok()) code = 1;
  if (!services.value()->events().writeError().empty()) code = 1;
  if (!world.stopError().empty()) code = Fail("furrun: stopped: " + world.stopError());
  if (!world.sceneLoadError().empty()) {
    code = Fail("furrun: stopped on scene '" + world.activeScene().name() +
                "' because a scene failed to load: " + world.sceneLoadError());
  }

  engine::Log::Info("furrun: " + std::to_string(world.time().frameCount) + " frames, " +
                    std::to_string(world.time().time) + " s of game time, scene '" +
                    world.activeScene().name() + "', " + std::to_string(downs) + " finger downs, " +
                    std::to_string(ups) + " finger ups");
  if (!engine::Log::FileError().empty()) code = 1;  // reported once when it failed
  return code;
}

int main(int argc, char** argv) {
  // Past a file size limit, writes fail with EFBIG and are reported like a full disk.
  std::signal(SIGXFSZ, SIG_IGN);
#ifdef __EMSCRIPTEN__
  // In the browser RunWindowed never returns and Run's frame stays on the stack for the page's frame
  // loop: nothing between here and there may unwind (a catch, or a local with a destructor, would hand
  // the stack below it back), so the options are static and nothing here catches. The loop catches what
  // escapes a frame itself.
  static furrun::Options opt;
  if (auto code = furrun::ParseCommandLine(argc, argv, opt)) return *code;
  return Run(opt);
#else
  furrun::Options opt;
  if (auto code = furrun::ParseCommandLine(argc, argv, opt)) return *code;
  // Bad data is reported where it is found; anything that still escapes ends the run with one line.
  try {
    return Run(opt);
  } catch (const std::exception& e) {
    return Fail(std::string("furrun: ") + e.what());
  }
#endif
}
