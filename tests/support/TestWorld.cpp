#include "tests/support/TestWorld.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/log/Log.h"
#include "engine/runtime/DefaultSystems.h"
#include "engine/runtime/EngineTypes.h"

namespace testing_support {

TestWorld::TestWorld() {
  engine::RegisterEngineTypes(engine::TypeRegistry::Global());
  engine::InstallDefaultSystems(world_);
}
TestWorld::~TestWorld() = default;

engine::GameObject* TestWorld::Make(const std::string& name, engine::GameObject* parent) {
  return world_.CreateGameObject(name, parent ? &parent->transform() : nullptr);
}

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "furrun-test-XXXXXX").string();
  char* made = mkdtemp(tmpl.data());
  path_ = made ? made : tmpl;
}

TempDir::~TempDir() {
  std::error_code ec;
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
    std::lock_guard lock(mutex_);
    lines_.emplace_back(line);
    if (level == engine::LogLevel::Error) errors_.emplace_back(line);
  });
}

LogCapture::~LogCapture() {
  engine::Log::RemoveSink(sink_);
  engine::Log::SetStderrEnabled(true);
}

std::vector<std::string> LogCapture::errors() const {
  std::lock_guard lock(mutex_);
  return errors_;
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
