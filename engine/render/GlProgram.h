#pragma once
// A compiled and linked GL program with cached uniform locations. Internal to engine/render.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/core/Math.h"
#include "engine/core/Result.h"

namespace engine::gl {

class Program {
 public:
  Program() = default;
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  /// Compiles and links; the error names `what` and carries the driver's log.
  Status Build(const std::string& what, const char* vertexSource, const char* fragmentSource);
  void Use() const;
  /// Drops the program without deleting it (its context is gone).
  void Forget() {
    id_ = 0;
    locations_.clear();
  }
  unsigned id() const { return id_; }

  int Location(const char* name);
  void Set(const char* name, int v);
  void Set(const char* name, float v);
  void Set(const char* name, Vec2 v);
  void Set(const char* name, Vec3 v);
  void Set(const char* name, Vec4 v);
  void Set(const char* name, const Mat4& m);

 private:
  unsigned id_ = 0;
  std::uint64_t context_ = 0;
  std::unordered_map<std::string, int> locations_;
};

}  // namespace engine::gl
