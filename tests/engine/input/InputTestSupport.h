#pragma once
// Small helpers shared by the input tests: a 60 fps frame loop and readable finger-event text.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/FingerInput.h"
#include "engine/input/ScriptedInput.h"

namespace engine::testing_input {

inline std::string Vec(Vec2 v) {
  char text[64];
  std::snprintf(text, sizeof text, "(%g,%g)", v.x, v.y);
  return text;
}

/// "f3 update 0 pos=(120,210) last=(100,200) delta=(20,10)".
inline std::string Describe(int frame, std::string_view kind, const Finger& f) {
  return "f" + std::to_string(frame) + " " + std::string(kind) + " " + std::to_string(f.index) +
         " pos=" + Vec(f.screenPosition) + " last=" + Vec(f.lastScreenPosition) +
         " delta=" + Vec(f.screenDelta);
}

/// Drives a FingerInput frame by frame at 60 fps (frame 1 at unscaled time 0, time accumulated the way
/// a frame loop does) and keeps every finger event it sends.
class FingerSession {
 public:
  struct Sent {
    int frame;
    std::string kind;
    Finger finger;
  };

  FingerSession() {
    // The session owns the input, so its connections need no owner.
    input.onFingerDown.Connect([this](const Finger& f) { Keep("down", f); });
    input.onFingerUpdate.Connect([this](const Finger& f) { Keep("update", f); });
    input.onFingerUp.Connect([this](const Finger& f) { Keep("up", f); });
  }

  /// Adds a script source; fails the test if the text does not parse.
  ScriptedInput* AddScript(std::string_view text) {
    auto parsed = ScriptedInput::Parse(text, "test");
    EXPECT_TRUE(parsed.ok()) << parsed.error();
    if (!parsed.ok()) return nullptr;
    auto& source = input.AddSource(std::make_unique<ScriptedInput>(std::move(*parsed)));
    return static_cast<ScriptedInput*>(&source);
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      ++frame;
      input.BeginFrame(frame, time);
      time += 1.0 / 60.0;
    }
  }

  std::vector<std::string> Descriptions() const {
    std::vector<std::string> out;
    for (const Sent& s : sent) out.push_back(Describe(s.frame, s.kind, s.finger));
    return out;
  }

  FingerInput input;
  std::vector<Sent> sent;
  int frame = 0;
  double time = 0;

 private:
  void Keep(const char* kind, const Finger& f) { sent.push_back({frame, kind, f}); }
};

/// A file path in the temporary folder, removed at the end of the test.
class TempPath {
 public:
  explicit TempPath(std::string_view stem) {
    // Test name and process id keep parallel runs (several build folders) apart.
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    name = "furrun_input_" + name + "_" + std::to_string(::getpid()) + "_" + std::string(stem);
    path_ = (std::filesystem::temp_directory_path() / name).string();
  }
  ~TempPath() {
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
  }
  const std::string& str() const { return path_; }

 private:
  std::string path_;
};

}  // namespace engine::testing_input
