/*
 * Decodes the built level and environment tables and looks up the asset addresses from their rows
 * below the content folder, adding a line to a shared list for each fault. For level rows made of
 * track groups it also reads the group prefabs, works out where the "SP" and "EP" markers lie, and
 * looks for something that ends the run. Tables that cannot be read or decoded are skipped, so an
 * empty result does not mean that the tables themselves are valid.
 */
#include "tools/furtables/LevelAddressCheck.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "game/boot/tables/EnvironmentCfg.h"
#include "game/boot/tables/LevelCfg.h"
#include "game/boot/tables/TableCodec.h"
#include "game/boot/tables/TableFolder.h"
#include "game/common/Split.h"
#include "game/level/TrackGroupEnds.h"

namespace furtables {
namespace {

using game::Split;

// A node's pose in its parent, as the prefab loader reads it (unreadable parts count as absent).
engine::Mat4 LocalMatrix(const nlohmann::json& node) {
  // True only for an array of exactly n numbers. On false `out` may hold the numbers read so far,
  // so it must be used only on true.
  auto floats = [&](const char* key, std::size_t n, std::vector<float>& out) {
    auto it = node.find(key);
    if (it == node.end() || !it->is_array() || it->size() != n) return false;
    for (const auto& v : *it) {
      if (!v.is_number()) return false;
      out.push_back(v.get<float>());
    }
    return true;
  };
  std::vector<float> p, r, e, s;
  // Each step below multiplies on the right, so a point is scaled first, then rotated, then moved.
  engine::Mat4 m(1.0f);
  if (floats("position", 3, p)) m = glm::translate(m, engine::Vec3(p[0], p[1], p[2]));
  if (floats("rotation", 4, r)) {
    // The array holds x, y, z, w but the constructor takes w first, so [0, 0, 0, 1] becomes the
    // identity. The euler angles count only when there is no readable rotation.
    m *= glm::mat4_cast(glm::normalize(engine::Quat(r[3], r[0], r[1], r[2])));
  } else if (floats("euler", 3, e)) {
    m *= glm::mat4_cast(engine::math::Euler({e[0], e[1], e[2]}));
  }
  if (floats("scale", 3, s)) m = glm::scale(m, engine::Vec3(s[0], s[1], s[2]));
  return m;
}

// The first node named `name` (depth-first), with its position in the frame of the walk's root.
std::optional<engine::Vec3> Find(const nlohmann::json& node, const std::string& name,
                                 const engine::Mat4& frame, bool isRoot = true) {
  if (!node.is_object()) return std::nullopt;
  // The root's own pose and name are left out, so positions are relative to the prefab. Without
  // rotation or scale, a marker at z 5 in a child at z 10 is found at z 15.
  const engine::Mat4 here = isRoot ? engine::Mat4(1.0f) : frame * LocalMatrix(node);
  if (!isRoot && node.value("name", std::string()) == name) return engine::Vec3(here[3]);
  if (auto it = node.find("children"); it != node.end() && it->is_array()) {
    for (const auto& child : *it) {
      if (auto found = Find(child, name, here, false)) return found;
    }
  }
  return std::nullopt;
}

bool HasTag(const nlohmann::json& node, const std::string& tag) {
  if (!node.is_object()) return false;
  if (node.value("tag", std::string()) == tag) return true;
  if (auto it = node.find("children"); it != node.end() && it->is_array()) {
    for (const auto& child : *it) {
      if (HasTag(child, tag)) return true;
    }
  }
  return false;
}

class Checker {
 public:
  Checker(std::filesystem::path root, std::vector<std::string>& problems)
      : root_(std::move(root)), problems_(problems) {}

  bool Exists(const std::string& where, const std::string& what, const std::string& address) {
    if (std::filesystem::is_regular_file(root_ / address)) return true;
    problems_.push_back(where + ": " + what + " '" + address + "' not found");
    return false;
  }

  // Checks one group of a row; true when it holds what ends a run (reward doors or a bed).
  bool Group(const std::string& where, const std::string& name) {
    std::string address = "groups/g_" + name + ".prefab";
    if (!Exists(where, "group", address)) return false;
    std::ifstream in(root_ / address);
    nlohmann::json prefab = nlohmann::json::parse(in, nullptr, false);
    if (prefab.is_discarded()) {
      problems_.push_back(where + ": group '" + address + "' is not valid JSON");
      return false;
    }
    std::optional<engine::Vec3> ends[2];
    for (int i = 0; i < 2; ++i) {
      const char* marker = i == 0 ? "SP" : "EP";
      ends[i] = Find(prefab, marker, engine::Mat4(1.0f));
      if (!ends[i]) problems_.push_back(where + ": group '" + address + "' has no \"" + marker + "\"");
    }
    // A marker not found was reported above, and without both there is nothing to measure.
    if (ends[0] && ends[1]) {
      // Groups are authored along their forward axis (+Z), the way the track leaves them.
      std::string problem = game::TrackGroupEndsProblem(*ends[0], *ends[1]);
      // The difference is signed, because a plain distance could not tell an "EP" behind its "SP"
      // from one ahead. A problem already found is kept, so the ends of a group give at most one
      // line here.
      if (problem.empty() && ends[1]->z - ends[0]->z < game::kGroupMinLength)
        problem = "has its end \"EP\" not ahead of its start \"SP\" along its forward axis";
      if (!problem.empty()) problems_.push_back(where + ": group '" + address + "' " + problem);
    }
    return HasTag(prefab, "RewardDoor") || HasTag(prefab, "Bed");
  }

  void Level(const std::string& file, std::size_t index, const Table::LevelCfg& row) {
    std::string where = file + " row " + std::to_string(index) + " (level " + std::to_string(row.id) + ")";
    if (row.isauto == 1) {
      bool finish = false;
      for (const std::string& name : Split(row.level, ',')) {
        // Group runs whatever `finish` holds, so later groups are checked even once one ends the
        // run; empty parts, as in "a,,b", are skipped.
        if (!name.empty() && Group(where, name)) finish = true;
      }
      if (!finish) problems_.push_back(where + ": no group of the row ends the run (reward doors or a bed)");
    } else {
      Exists(where, "level template", row.level + ".prefab");
    }
    if (!row.floor.empty()) Exists(where, "floor material", "Materials/" + row.floor + ".mat");
    if (!row.rewardScene.empty()) Exists(where, "reward scene", engine::World::SceneAddress(row.rewardScene));
  }

  void Environment(std::size_t index, const Table::EnvironmentCfg& env) {
    std::string where =
        "EnvironmentCfg.bytes row " + std::to_string(index) + " (environment " + std::to_string(env.id) + ")";
    // Scene and skybox hold whole addresses, unlike a level's floor, which is a bare name
    // completed with folder and extension.
    if (!env.scene.empty()) Exists(where, "backdrop", env.scene);
    if (!env.skybox.empty()) Exists(where, "skybox material", env.skybox);
    if (env.replacedestmats.empty()) return;
    for (const std::string& dest : Split(env.replacedestmats, '|')) {
      // "Materials/Only" is looked up as "Materials/Only.mat"; a name that has the extension stays
      // as it is.
      Exists(where, "swap material", dest.ends_with(".mat") ? dest : dest + ".mat");
    }
  }

 private:
  std::filesystem::path root_;
  std::vector<std::string>& problems_;
};

}  // namespace

std::vector<std::string> CheckLevelAddresses(const std::filesystem::path& contentDir,
                                             const std::filesystem::path& tablesDir) {
  std::vector<std::string> problems;
  Checker checker(contentDir, problems);
  Table::TableFolder folder(tablesDir);
  std::error_code ec;
  // With an error code, a folder that cannot be opened gives an empty loop and no exception.
  for (const auto& entry : std::filesystem::directory_iterator(tablesDir, ec)) {
    std::string file = entry.path().filename().string();
    // The prefix also takes in variants such as "LevelCfg_2.bytes", and `file` carries the name
    // into the problem lines.
    if (!file.starts_with("LevelCfg") || entry.path().extension() != ".bytes") continue;
    auto bytes = folder.Read(file);
    if (!bytes) continue;  // the table check reports unreadable files
    auto rows = Table::DecodeTable<Table::LevelCfg>(bytes.value(), file);
    if (!rows) continue;
    for (std::size_t i = 0; i < rows.value().size(); ++i) checker.Level(file, i, rows.value()[i]);
  }
  if (auto envs = Table::EnvironmentCfg::LoadBytes(folder)) {
    for (std::size_t i = 0; i < envs.value().size(); ++i) checker.Environment(i, envs.value()[i]);
  }
  return problems;
}

}  // namespace furtables
