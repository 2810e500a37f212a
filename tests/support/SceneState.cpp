/*
 * Turns a world's loaded scenes into text, hashes that text and compares the hash with a value
 * stored in a test. Objects are visited in order, and each adds a line for itself and one per
 * component, with floats rounded first. On a mismatch the text is written to the temporary folder,
 * since a hash alone cannot show what changed.
 */
#include "tests/support/SceneState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace testing_support {
namespace {

using Json = nlohmann::json;

// For example, -0.0004 becomes -0.4 after scaling and rounds to negative zero, which compares
// equal to 0 and is replaced by plain 0, giving "0.000".
std::string Rounded(double v) {
  double r = std::round(v * 1000.0) / 1000.0;
  if (r == 0) r = 0;  // no "-0.000"
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.3f", r);
  return buf;
}

// Floats become rounded text, so the dump never shows the last bits of a float.
Json RoundNumbers(const Json& j) {
  // Integers, booleans and strings pass through unchanged; only floats become text.
  if (j.is_number_float()) return Rounded(j.get<double>());
  if (j.is_array()) {
    Json out = Json::array();
    for (const Json& e : j) out.push_back(RoundNumbers(e));
    return out;
  }
  if (j.is_object()) {
    Json out = Json::object();
    for (auto it = j.begin(); it != j.end(); ++it) out[it.key()] = RoundNumbers(it.value());
    return out;
  }
  return j;
}

// Walks up from the object and puts each parent's name in front, giving "Root/Child/Leaf".
std::string Path(const engine::GameObject& go) {
  std::string path = go.name();
  for (const engine::Transform* p = go.transform().parent(); p; p = p->parent()) {
    path = p->gameObject().name() + "/" + path;
  }
  return path;
}

std::string Pose(const engine::Transform& t) {
  engine::Vec3 p = t.localPosition();
  engine::Quat q = t.localRotation();
  if (q.w < 0) q = -q;  // q and -q are the same rotation
  engine::Vec3 s = t.localScale();
  return "p=" + Rounded(p.x) + "," + Rounded(p.y) + "," + Rounded(p.z) + " r=" + Rounded(q.x) + "," +
         Rounded(q.y) + "," + Rounded(q.z) + "," + Rounded(q.w) + " s=" + Rounded(s.x) + "," + Rounded(s.y) +
         "," + Rounded(s.z);
}

// The JSON object sorts its keys, so the order in which fields were registered does not affect the
// hash. Fields without a writer are left out, and a type without `self` gives "{}".
std::string Fields(engine::Component& c) {
  const engine::TypeInfo& type = c.GetTypeInfo();
  Json fields = Json::object();
  void* self = type.self ? type.self(&c) : nullptr;
  if (self) {
    for (const engine::FieldInfo& f : type.table.fields) {
      if (f.write) fields[f.name] = RoundNumbers(f.write(self));
    }
  }
  return fields.dump();
}

}  // namespace

std::string SceneStateText(engine::World& world) {
  std::string out = "scene=" + world.activeScene().name() + "\n";
  world.VisitObjects([&](engine::GameObject& go) {
    out += Path(go) + " active=" + (go.activeSelf() ? "1" : "0") + (go.activeInHierarchy() ? "1" : "0") +
           " tag=" + go.tag() + " " + Pose(go.transform()) + "\n";
    for (const auto& c : go.components()) {
      // A component already marked for destruction no longer counts as state, even if it is still
      // attached.
      if (c->isDestroying()) continue;
      out +=
          "  " + c->GetTypeInfo().name + " enabled=" + (c->enabled() ? "1" : "0") + " " + Fields(*c) + "\n";
    }
  });
  return out;
}

std::uint64_t SceneStateHash(engine::World& world) {
  std::uint64_t h = 1469598103934665603ull;
  // Read as unsigned, so a byte above 127 does not become negative and flip the upper bits of the
  // hash.
  for (unsigned char ch : SceneStateText(world)) {
    h ^= ch;
    h *= 1099511628211ull;
  }
  return h;
}

std::string HashText(std::uint64_t hash) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "0x%016llx", static_cast<unsigned long long>(hash));
  return buf;
}

// The failure does not stop the test and is reported at the caller's line, which the macro passes
// in. A later mismatch under the same name overwrites the dump.
void ExpectGoldenHash(const std::string& name, std::uint64_t golden, engine::World& world, const char* file,
                      int line) {
  std::string text = SceneStateText(world);
  std::uint64_t now = SceneStateHash(world);
  if (now == golden) return;
  auto dump = std::filesystem::temp_directory_path() / ("furrun-golden-" + name + ".txt");
  std::ofstream(dump) << text;
  ADD_FAILURE_AT(file, line)
      << "the state hash of '" << name << "' changed: golden " << HashText(golden) << ", now "
      << HashText(now) << ".\nIf the new behaviour is intended, put " << HashText(now)
      << "ull in place of the golden value at " << file << ":" << line
      << " and say in the commit message why the behaviour changed.\nThe state it hashes"
      << " is in " << dump.string() << " (compare it with a run before the change).";
}

}  // namespace testing_support
