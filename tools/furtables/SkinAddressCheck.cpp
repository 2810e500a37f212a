/*
 * Cross-checks the skin and prop tables against the content folder and gathers one line of text
 * per mismatch. CheckSkinAddresses decodes the skin tables and the prop table and hands their rows
 * one at a time to a SkinChecker, which loads the two atlases and the runner prefab once, in its
 * constructor. Rows are then tested against those name sets and against files on disk. A recipe or
 * prefab that can't be read leaves its set empty, so the trouble shows up on the rows that need a
 * name from it.
 */
#include "tools/furtables/SkinAddressCheck.h"

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>

#include "game/boot/tables/PropCfg.h"
#include "game/boot/tables/SkinInfoCfg.h"
#include "game/boot/tables/TableCodec.h"
#include "game/boot/tables/TableFolder.h"

namespace furtables {
namespace {

using nlohmann::json;

// A missing file gives a null value and malformed text a discarded one, because exceptions are
// turned off. Neither is an object, so callers test is_object() before looking for keys.
json Parse(const std::filesystem::path& file) {
  std::ifstream in(file);
  return in ? json::parse(in, nullptr, false) : json();
}

// The sprite names an atlas recipe lists (empty when it is missing or broken).
std::set<std::string> SpriteNames(const std::filesystem::path& recipe) {
  std::set<std::string> names;
  json j = Parse(recipe);
  if (!j.is_object() || !j.contains("sprites") || !j["sprites"].is_array()) return names;
  for (const json& s : j["sprites"]) {
    if (s.is_object() && s.contains("name") && s["name"].is_string())
      names.insert(s["name"].get<std::string>());
  }
  return names;
}

// The names of the runner template's model children ("Player.prefab", its "model" node).
std::set<std::string> RunnerModels(const std::filesystem::path& player) {
  std::set<std::string> names;
  json j = Parse(player);
  if (!j.is_object() || !j.contains("children")) return names;
  for (const json& child : j["children"]) {
    if (!child.is_object() || child.value("name", std::string()) != "model" || !child.contains("children"))
      continue;
    for (const json& m : child["children"]) {
      if (m.is_object() && m.contains("name") && m["name"].is_string())
        names.insert(m["name"].get<std::string>());
    }
  }
  return names;
}

// The animator controller a model prefab's root names, or empty.
std::string ControllerOf(const json& model) {
  // Looks at the root's own components and not at its children. An empty result makes Skin skip
  // the animator check instead of reporting it.
  if (!model.is_object() || !model.contains("components")) return {};
  for (const json& c : model["components"]) {
    if (c.is_object() && c.value("type", std::string()) == "Animator" && c.contains("fields"))
      return c["fields"].value("controller", std::string());
  }
  return {};
}

class SkinChecker {
 public:
  // The body must use root_ and not the parameter, which has already been moved from by then. The
  // vector is held by reference and has to outlive the checker.
  SkinChecker(std::filesystem::path root, std::filesystem::path tables, std::vector<std::string>& problems)
      : root_(std::move(root)), tables_(std::move(tables)), problems_(problems) {
    icons_ = SpriteNames(root_ / "ui" / "Icon Sprite Atlas.spriteatlas");
    ui_ = SpriteNames(root_ / "ui" / "UI Sprite Atlas.spriteatlas");
    runnerModels_ = RunnerModels(root_ / "Player.prefab");
  }

  void Need(bool ok, const std::string& where, const std::string& what) {
    if (!ok) problems_.push_back(where + ": " + what);
  }
  // The message shows the path relative to the content root, worked out from the text alone, so it
  // also works for a file that doesn't exist.
  void File(const std::string& where, const std::string& what, const std::filesystem::path& path) {
    Need(std::filesystem::is_regular_file(path), where,
         what + " '" + path.lexically_relative(root_).string() + "' not found");
  }

  void Skin(const std::string& file, std::size_t index, const Table::SkinInfoCfg& row) {
    const std::string where =
        file + " row " + std::to_string(index) + " (skin " + std::to_string(row.id) + ")";
    const std::filesystem::path model = root_ / "models" / (row.model + ".prefab");
    File(where, "model", model);
    // A prefab on disk isn't enough: the runner template must also hold a node of the same name
    // under its "model" child.
    Need(runnerModels_.count(row.model) != 0, where,
         "model '" + row.model + "' is not a model of the runner (Player.prefab)");
    if (std::string controller = ControllerOf(Parse(model)); !controller.empty())
      File(where, "animator", root_ / controller);
    File(where, "wax sheets", root_ / "Wax" / (row.model + ".prefab"));
    // Two layouts are required per model: a model named "cat" needs both cat.bytes and
    // new_cat.bytes in the tables folder.
    for (const std::string& layout : {row.model, "new_" + row.model}) {
      Need(std::filesystem::is_regular_file(tables_ / (layout + ".bytes")), where,
           "no fur layout '" + layout + ".bytes'");
    }
    File(where, "fur-heap material", root_ / "Materials" / (row.furHeap + ".mat"));
    // Past the materials there are, a skin's fur takes one of the first seven at random: only a gap is wrong.
    const auto fur = [this](int i) {
      return root_ / "Assets/Prefabs/Materials" / ("fur " + std::to_string(i) + ".mat");
    };
    // Runs for a non-negative index whose own file is missing. Below 8 that is reported outright.
    // From 8 up it is reported when the next number exists: with 12 missing, index 12 passes if
    // "fur 13.mat" is missing too and is a gap if it is there. Negative indices skip the check.
    if (row.furMaterialIndex >= 0 && !std::filesystem::is_regular_file(fur(row.furMaterialIndex)))
      Need(row.furMaterialIndex >= 8 && !std::filesystem::is_regular_file(fur(row.furMaterialIndex + 1)),
           where,
           "fur material " + std::to_string(row.furMaterialIndex) + " is missing while later ones exist");
    for (const std::string* effect :
         {&row.handFurRemoveEffectPrefab, &row.footFurRemoveEffectPrefab, &row.backFurRemoveEffectPrefab,
          &row.handFurAddEffectPrefab, &row.footFurAddEffectPrefab, &row.backFurAddEffectPrefab}) {
      File(where, "fur effect", root_ / "Effects/game" / (*effect + ".prefab"));
    }
    Need(icons_.count(row.icon) != 0, where, "icon '" + row.icon + "' is not in the icon atlas");
    Need(icons_.count(row.selectIcon) != 0, where,
         "select icon '" + row.selectIcon + "' is not in the icon atlas");
    Need(ui_.count(row.logo) != 0, where, "logo '" + row.logo + "' is not in the UI atlas");
  }

  void Prop(std::size_t index, const Table::PropCfg& row) {
    const std::string where =
        "PropCfg.bytes row " + std::to_string(index) + " (prop " + std::to_string(row.id) + ")";
    // Props may leave the icon or the logo empty, unlike skins, whose empty names would be looked
    // up and reported. A prop's logo may come from either atlas.
    Need(row.icon.empty() || icons_.count(row.icon) != 0, where,
         "icon '" + row.icon + "' is not in the icon atlas");
    Need(row.logo.empty() || icons_.count(row.logo) != 0 || ui_.count(row.logo) != 0, where,
         "logo '" + row.logo + "' is in neither atlas");
  }

 private:
  std::filesystem::path root_, tables_;
  std::vector<std::string>& problems_;
  std::set<std::string> icons_, ui_, runnerModels_;
};

}  // namespace

std::vector<std::string> CheckSkinAddresses(const std::filesystem::path& contentDir,
                                            const std::filesystem::path& tablesDir) {
  std::vector<std::string> problems;
  SkinChecker checker(contentDir, tablesDir, problems);
  Table::TableFolder folder(tablesDir);
  std::error_code ec;
  // With the error code overload a missing tables folder gives an empty range, so the loop is
  // skipped instead of throwing.
  for (const auto& entry : std::filesystem::directory_iterator(tablesDir, ec)) {
    std::string file = entry.path().filename().string();
    // Matching on the prefix takes in variants of the skin table as well, such as a
    // "SkinInfoCfg2.bytes". The file name is passed on so that the problem lines tell them apart.
    if (!file.starts_with("SkinInfoCfg") || entry.path().extension() != ".bytes") continue;
    auto bytes = folder.Read(file);
    if (!bytes) continue;  // the table check reports unreadable files
    auto rows = Table::DecodeTable<Table::SkinInfoCfg>(bytes.value(), file);
    if (!rows) continue;
    for (std::size_t i = 0; i < rows.value().size(); ++i) checker.Skin(file, i, rows.value()[i]);
  }
  if (auto props = Table::PropCfg::LoadBytes(folder)) {
    for (std::size_t i = 0; i < props.value().size(); ++i) checker.Prop(i, props.value()[i]);
  }
  return problems;
}

}  // namespace furtables
