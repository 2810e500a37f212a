/*
 * Owns a settings store, a catalogue and a world, built in that order, and drops the world first
 * because it borrows the other two. The constructor and Restart both end in Attach, which gives
 * each new world its systems, seed, loaders, store and finger source. Gestures queue raw touches
 * in that source and step the world so its input polls them. Scratch folders, byte file helpers
 * and a log collector serve the tests beside it.
 */
#include "tests/support/TestWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/assets/AssetCatalogue.h"
#include "engine/core/Random.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/runtime/DefaultLoaders.h"
#include "engine/runtime/DefaultSystems.h"
#include "engine/runtime/EngineTypes.h"
#include "tests/support/SceneState.h"
#include "tests/support/SyntheticFingers.h"

namespace testing_support {

TestWorld::TestWorld() : TestWorld(TestWorldOptions{}) {}

TestWorld::TestWorld(TestWorldOptions options) : options_(std::move(options)) {
  engine::RegisterEngineTypes(engine::TypeRegistry::Global());
  // The store is opened here and not in Attach, so one open store serves the worlds of later
  // restarts and its settings carry over.
  if (options_.settingsStore) {
    std::string file = options_.settingsFile;
    if (file.empty()) {
      scratch_ = std::make_unique<TempDir>();
      file = scratch_->File("settings.db");
    }
    store_ = std::make_unique<engine::SettingsStore>();
    if (auto opened = store_->Open(file); !opened) {
      throw std::runtime_error("test settings store: " + opened.error());
    }
  }
  MakeCatalogue();
  world_ = std::make_unique<engine::World>();
  Attach();
}

void TestWorld::MakeCatalogue() {
  // The old catalogue goes even when no content is asked for, which leaves catalogue_ null and
  // makes Attach skip the loaders.
  catalogue_.reset();
  if (options_.content.empty()) return;
  catalogue_ = std::make_unique<engine::AssetCatalogue>(options_.content);
  // The build writes the tables and fur layouts there, not into the source tree.
  if (options_.builtContent) catalogue_->AddContentRoot(FURRUN_GENERATED_CONTENT_DIR);
}

TestWorld::~TestWorld() {
  world_.reset();  // before the catalogue and the store it borrows
  // The store pointer in Prefs is global. It is cleared only while it still names this store, so a
  // store set since by another world stays in place.
  if (store_ && engine::Prefs::store() == store_.get()) engine::Prefs::SetStore(nullptr);
}

void TestWorld::Attach() {
  engine::InstallDefaultSystems(*world_);
  // Seeded again for each world, so a restarted run draws the same random sequence as the first.
  if (options_.seed) engine::Random::SetSeed(*options_.seed);
  if (catalogue_) engine::InstallDefaultLoaders(*world_, *catalogue_);  // with its completion system
  if (store_) engine::Prefs::SetStore(store_.get());
  // The previous source died with the world that owned it, so the old pointer must not outlive it.
  // The gestures need the input system that sets it again.
  fingers_ = nullptr;
  if (auto* input = world_->GetSystem<engine::InputSystem>()) {
    auto owned = std::make_unique<SyntheticFingers>();
    // The plain pointer is taken before ownership moves to the finger input.
    fingers_ = owned.get();
    input->fingers().AddSource(std::move(owned));
  }
}

void TestWorld::Restart() {
  // The world goes before MakeCatalogue replaces the catalogue it borrows.
  world_.reset();
  // Loaded prefabs keep their templates in the world that loaded them, so a new run reads afresh.
  MakeCatalogue();
  world_ = std::make_unique<engine::World>();
  Attach();
}

std::string TestWorld::ShippedContent() {
  const char* root = std::getenv("FURRUN_SOURCE_DIR");
  if (!root) throw std::runtime_error("FURRUN_SOURCE_DIR is not set (ctest sets it)");
  return std::string(root) + "/content";
}

bool TestWorld::CopyShippedFile(const std::string& path, const TempDir& dir, const std::string& to) {
  std::ifstream in(ShippedContent() + "/" + path, std::ios::binary);
  if (!in) return false;
  dir.Write(to, {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
  return true;
}

engine::GameObject* TestWorld::Make(const std::string& name, engine::GameObject* parent) {
  return world_->CreateGameObject(name, parent ? &parent->transform() : nullptr);
}

int TestWorld::FramesFor(float seconds) const {
  float frame = 1.0f / 60.0f;
  // Rounds to the nearest frame but gives at least one: 0.5 s is 30 frames, while 0.005 s rounds
  // to 0 and becomes 1. Drag divides by this count, so it must not be zero.
  return std::max(1, static_cast<int>(std::lround(seconds / frame)));
}

void TestWorld::Tap(engine::Vec2 position, int finger) {
  fingers_->Push(finger, engine::RawTouch::Down, position);
  // A poll drains the whole queue, so without this step the down and the up would arrive in the
  // same frame.
  Step();
  fingers_->Push(finger, engine::RawTouch::Up, position);
  Step();
}

void TestWorld::Drag(engine::Vec2 from, engine::Vec2 to, float seconds, int finger) {
  fingers_->Push(finger, engine::RawTouch::Down, from);
  Step();
  int frames = FramesFor(seconds);
  for (int i = 1; i <= frames; ++i) {
    // Counts from 1 so that the last move reaches `to`: a drag of 0.1 s makes 6 moves at 1/6, 2/6
    // and so on to 1, and takes 8 frames with the down and the up.
    float t = static_cast<float>(i) / static_cast<float>(frames);
    fingers_->Push(finger, engine::RawTouch::Move, from + (to - from) * t);
    Step();
  }
  fingers_->Push(finger, engine::RawTouch::Up, to);
  Step();
}

void TestWorld::Hold(engine::Vec2 position, float seconds, int finger) {
  fingers_->Push(finger, engine::RawTouch::Down, position);
  // The first of these frames takes in the down, so a hold of 0.5 s runs 30 frames and one more
  // for the up.
  Step(FramesFor(seconds));
  fingers_->Push(finger, engine::RawTouch::Up, position);
  Step();
}

std::uint64_t TestWorld::StateHash() { return SceneStateHash(*world_); }
std::string TestWorld::StateText() { return SceneStateText(*world_); }

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "furrun-test-XXXXXX").string();
  // mkdtemp writes the unique name over the six X's in place, hence the writable string.
  char* made = mkdtemp(tmpl.data());
  path_ = made ? made : tmpl;
}

TempDir::~TempDir() {
  std::error_code ec;
  // With the error code, a file system error is dropped instead of thrown out of the destructor.
  std::filesystem::remove_all(path_, ec);
}

std::string TempDir::Write(const std::string& name, const std::string& text) const {
  std::filesystem::path p = std::filesystem::path(path_) / name;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
  return p.string();
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

LogCapture::LogCapture() {
  engine::Log::SetStderrEnabled(false);
  sink_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) {
    // Lines may come from several threads, so the lists change only under the lock. An error or
    // warning is stored twice, in lines_ and in its own list.
    std::lock_guard lock(mutex_);
    lines_.emplace_back(line);
    if (level == engine::LogLevel::Error) errors_.emplace_back(line);
    if (level == engine::LogLevel::Warning) warnings_.emplace_back(line);
  });
}

LogCapture::~LogCapture() {
  // The sink captures `this`, so it is removed before the lists and the mutex are destroyed.
  engine::Log::RemoveSink(sink_);
  engine::Log::SetStderrEnabled(true);
}

std::vector<std::string> LogCapture::errors() const {
  std::lock_guard lock(mutex_);
  // Copied while the lock is held, so the caller can walk the result while other threads go on
  // logging.
  return errors_;
}

std::vector<std::string> LogCapture::warnings() const {
  std::lock_guard lock(mutex_);
  return warnings_;
}

std::vector<std::string> LogCapture::lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

bool LogCapture::HasError(const std::string& fragment) const {
  std::lock_guard lock(mutex_);
  for (const auto& e : errors_) {
    if (e.find(fragment) != std::string::npos) return true;
  }
  return false;
}

}  // namespace testing_support
