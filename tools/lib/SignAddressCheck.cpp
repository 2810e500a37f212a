/*
 * Checks that the sign-in panel, the reward panel and the pictures of the sign-in rows are there
 * for the game to load. CheckSignAddresses reads each panel template as JSON and passes it on only
 * if it parsed, then checks the icons if the table loads. The three checks don't depend on one
 * another, so a fault in one does not hide those in the next. SignPanel follows the paths stored
 * in the SignUI fields to real nodes, using NodeAt for exact paths and HasPartNamed for a search
 * at any depth.
 */
#include "tools/lib/SignAddressCheck.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "game/boot/tables/SignCfg.h"
#include "game/boot/tables/TableFolder.h"

namespace Table {
namespace {

using nlohmann::json;

constexpr const char* kSignPanel = "UI/SignPanel.prefab";
constexpr const char* kRewardPanel = "UI/RewardPanel.prefab";
// Every part of a day cell the panel looks up by name; the last day's cell has its cover too.
const std::vector<std::string> kSignCellParts = {"ImageBg1", "ImageBg2", "ImageIcon", "ImageGold",
                                                 "ImageOk",  "LabelDay", "LabelCount"};

// The pointer leads into `node`, so the template must stay alive while it is used.
const json* ComponentOf(const json& node, const std::string& type) {
  if (auto it = node.find("components"); it != node.end() && it->is_array()) {
    for (const json& c : *it) {
      if (c.is_object() && c.value("type", "") == type) return &c;
    }
  }
  return nullptr;
}

// The node at a '/' path below `root` (the way prefab references name objects).
const json* NodeAt(const json& root, const std::string& path) {
  // The root's own name is not part of the path. For "Panel/Cell", the first round looks for
  // "Panel" among the root's children and the second for "Cell" among that node's children.
  const json* node = &root;
  std::size_t from = 0;
  while (node && from <= path.size()) {
    std::size_t to = path.find('/', from);
    std::string name = path.substr(from, to == std::string::npos ? std::string::npos : to - from);
    const json* next = nullptr;
    if (auto it = node->find("children"); it != node->end() && it->is_array()) {
      for (const json& child : *it) {
        if (child.is_object() && child.value("name", "") == name) {
          // The first child of that name is taken; a later sibling with the same name is not
          // tried, even if the rest of the path fails below this one.
          next = &child;
          break;
        }
      }
    }
    // A name that isn't found sets `node` to null, which ends the loop and becomes the result.
    node = next;
    if (to == std::string::npos) break;
    from = to + 1;
  }
  return node;
}

// Searches the whole subtree but not `node` itself, so a cell's parts may be nested inside other
// objects.
bool HasPartNamed(const json& node, const std::string& name) {
  if (auto it = node.find("children"); it != node.end() && it->is_array()) {
    for (const json& child : *it) {
      if (child.is_object() && (child.value("name", "") == name || HasPartNamed(child, name))) return true;
    }
  }
  return false;
}

class SignChecker {
 public:
  SignChecker(const std::filesystem::path& content, std::vector<std::string>& problems)
      : content_(content), problems_(problems) {}

  // The template as JSON, or null (reported) when it is missing or unreadable.
  std::optional<json> Template(const char* address) {
    std::ifstream in(content_ / address);
    if (!in) {
      problems_.push_back(std::string(address) + ": not found");
      return std::nullopt;
    }
    json prefab = json::parse(in, nullptr, false);
    if (prefab.is_discarded() || !prefab.is_object()) {
      problems_.push_back(std::string(address) + ": not valid JSON");
      return std::nullopt;
    }
    return prefab;
  }

  void SignPanel(const json& panel) {
    const json* ui = ComponentOf(panel, "SignUI");
    if (!ui) {
      problems_.push_back(std::string(kSignPanel) + ": its root has no SignUI");
      return;
    }
    // Without a "fields" object, an empty one stands in, and each of the five references below is
    // reported as naming no object.
    const json fields = ui->value("fields", json::object());
    for (const char* field : {"btnClose", "btnGet", "rewardNode", "rewardCell", "rewardCellBig"}) {
      const std::string path = fields.value(field, "");
      // An empty path is kept away from NodeAt and reported without the quoted path.
      const json* node = path.empty() ? nullptr : NodeAt(panel, path);
      if (!node) {
        problems_.push_back(std::string(kSignPanel) + ": SignUI." + field + " names no object" +
                            (path.empty() ? "" : " ('" + path + "')"));
        continue;
      }
      bool big = std::string(field) == "rewardCellBig";
      // Buttons and the reward node only have to exist; the two cells must also contain the parts
      // looked up by name.
      if (!big && std::string(field) != "rewardCell") continue;
      std::vector<std::string> parts = kSignCellParts;
      if (big) parts.push_back("ImageSpecial");
      for (const std::string& part : parts) {
        if (!HasPartNamed(*node, part))
          problems_.push_back(std::string(kSignPanel) + ": the cell '" + path + "' has no '" + part + "'");
      }
    }
  }

  void RewardPanel(const json& panel) {
    if (!ComponentOf(panel, "RewardUI"))
      problems_.push_back(std::string(kRewardPanel) + ": its root has no RewardUI");
  }

  void Icons(const std::vector<SignCfg>& rows, const std::filesystem::path& generated) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const SignCfg& row = rows[i];
      if (row.thing == 1) continue;  // gold shows the cell's own coin
      // The row is counted from 0 and the day from 1, so the first row reads "row 0 (day 1)".
      const std::string where =
          "SignCfg.bytes row " + std::to_string(i) + " (day " + std::to_string(i + 1) + ")";
      if (row.icon.empty()) {
        problems_.push_back(where + ": a goods reward needs an 'icon'");
        continue;
      }
      const std::string address = "Textures/" + row.icon + ".png";
      // The picture may be in either folder, and is a problem only when both lack it.
      if (!std::filesystem::is_regular_file(content_ / address) &&
          !std::filesystem::is_regular_file(generated / address)) {
        problems_.push_back(where + ": picture '" + address + "' not found");
      }
    }
  }

 private:
  std::filesystem::path content_;
  std::vector<std::string>& problems_;
};

}  // namespace

std::vector<std::string> CheckSignAddresses(const std::filesystem::path& contentDir,
                                            const std::filesystem::path& tablesDir,
                                            const std::filesystem::path& generatedDir) {
  std::vector<std::string> problems;
  SignChecker checker(contentDir, problems);
  // A template that failed has already been reported by Template, so it is simply skipped here.
  if (auto panel = checker.Template(kSignPanel)) checker.SignPanel(*panel);
  if (auto panel = checker.Template(kRewardPanel)) checker.RewardPanel(*panel);
  // An unreadable table is the table check's to report.
  if (auto rows = SignCfg::LoadBytes(TableFolder(tablesDir))) checker.Icons(rows.value(), generatedDir);
  return problems;
}

}  // namespace Table
