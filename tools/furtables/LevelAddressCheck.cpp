/*
 * Goes through the built level and environment tables and collects a line for each address that is
 * not a regular file under the content folder. CheckLevelAddresses decodes the rows and hands them
 * to a Checker, which turns their fields into addresses and appends to the caller's problem list.
 * Track groups are also opened and searched for their markers. Tables that cannot be read or
 * decoded are skipped, so an empty result speaks only for the rows that were decoded.
 */
#include "tools/furtables/LevelAddressCheck.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "game/boot/tables/EnvironmentCfg.h"
#include "game/boot/tables/LevelCfg.h"
#include "game/boot/tables/TableCodec.h"
#include "game/boot/tables/TableFolder.h"
#include "game/common/Split.h"

namespace furtables {
namespace {

using game::Split;

bool HasNamed(const nlohmann::json& node, const std::string& name) {
  // Tested first because value() throws on anything but an object. The search then goes depth
  // first and includes the root itself.
  if (!node.is_object()) return false;
  if (node.value("name", std::string()) == name) return true;
  if (auto it = node.find("children"); it != node.end() && it->is_array()) {
    for (const auto& child : *it) {
      if (HasNamed(child, name)) return true;
    }
  }
  return false;
}

// Holds a reference to the problem list, so it must not outlive it.
class Checker {
 public:
  Checker(std::filesystem::path root, std::vector<std::string>& problems)
      : root_(std::move(root)), problems_(problems) {}

  bool Exists(const std::string& where, const std::string& what, const std::string& address) {
    // A directory of that name counts as missing, and so does an empty address, which resolves to
    // the root folder.
    if (std::filesystem::is_regular_file(root_ / address)) return true;
    problems_.push_back(where + ": " + what + " '" + address + "' not found");
    return false;
  }

  void Group(const std::string& where, const std::string& name) {
    std::string address = "groups/g_" + name + ".prefab";
    if (!Exists(where, "group", address)) return;
    std::ifstream in(root_ / address);
    // The false argument makes a syntax error yield a discarded value in place of an exception.
    nlohmann::json prefab = nlohmann::json::parse(in, nullptr, false);
    if (prefab.is_discarded()) {
      problems_.push_back(where + ": group '" + address + "' is not valid JSON");
      return;
    }
    for (const char* marker : {"SP", "EP"}) {
      if (!HasNamed(prefab, marker)) {
        problems_.push_back(where + ": group '" + address + "' has no \"" + marker + "\"");
      }
    }
  }

  void Level(const std::string& file, std::size_t index, const Table::LevelCfg& row) {
    std::string where = file + " row " + std::to_string(index) + " (level " + std::to_string(row.id) + ")";
    // With isauto at 1, level is a comma-separated list: "a,b" leads to groups/g_a.prefab and
    // groups/g_b.prefab. Otherwise it names a single template.
    if (row.isauto == 1) {
      for (const std::string& name : Split(row.level, ',')) Group(where, name);
    } else {
      Exists(where, "level template", row.level + ".prefab");
    }
    if (!row.floor.empty()) Exists(where, "floor material", "Materials/" + row.floor + ".mat");
  }

  void Environment(std::size_t index, const Table::EnvironmentCfg& env) {
    std::string where =
        "EnvironmentCfg.bytes row " + std::to_string(index) + " (environment " + std::to_string(env.id) + ")";
    if (!env.scene.empty()) Exists(where, "backdrop", env.scene);
    if (!env.skybox.empty()) Exists(where, "skybox material", env.skybox);
    if (env.replacedestmats.empty()) return;
    for (const std::string& dest : Split(env.replacedestmats, '|')) {
      // The extension is optional in the table: "Materials/X" and "Materials/X.mat" lead to the
      // same file.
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
  // With the error code overload, a folder that cannot be opened gives an empty loop and no
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(tablesDir, ec)) {
    std::string file = entry.path().filename().string();
    // Matching by prefix also takes in variants such as LevelCfg_2.bytes.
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
