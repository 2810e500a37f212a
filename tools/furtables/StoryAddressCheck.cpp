/*
 * Follows the addresses in the story table to prefabs, animator controllers and pictures, and
 * checks that they hold the nodes and states an episode needs. CheckStoryAddresses passes the rows
 * to Checker::Story, then calls RunnerModels for the prefabs in the models folder. Both end up in
 * Controller, which compares a list of state names with a controller's layers. The member at_
 * names the row or model in hand and must be set before a check starts, since Problem puts it in
 * front of the text.
 */
#include "tools/furtables/StoryAddressCheck.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "game/boot/tables/StoryCfg.h"
#include "game/boot/tables/TableFolder.h"
#include "game/common/Split.h"

namespace furtables {
namespace {

using Json = nlohmann::json;

// The staged scene has to contain all of these, and the special scene all of the next list. The
// two lists name their cameras differently.
const std::vector<std::string> kStagedNodes = {"mainstart", "mainend", "otherstart", "Camera1", "Camera2"};
const std::vector<std::string> kSpecialNodes = {"mainstart", "otherstart", "Camera"};
// Runner models need the walk on top of the two special states, which are what a special scene
// asks of its NPCs.
const std::vector<std::string> kRunnerStates = {"storywalk", "storySpecialIdle", "storySpecialAction"};
const std::vector<std::string> kSpecialStates = {"storySpecialIdle", "storySpecialAction"};

std::optional<Json> ReadJson(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) return std::nullopt;
  Json j = Json::parse(in, nullptr, false);
  if (j.is_discarded()) return std::nullopt;
  return j;
}

// Searches the node and everything below it. Without the prefix flag names must match in full, so
// "Camera1" doesn't satisfy a search for "Camera".
bool HasNode(const Json& node, const std::string& name, bool prefix = false) {
  if (!node.is_object()) return false;
  const std::string own = node.value("name", std::string());
  if (prefix ? own.starts_with(name) : own == name) return true;
  if (auto it = node.find("children"); it != node.end() && it->is_array()) {
    for (const Json& child : *it) {
      if (HasNode(child, name, prefix)) return true;
    }
  }
  return false;
}

class Checker {
 public:
  Checker(std::filesystem::path root, std::vector<std::string>& problems)
      : root_(std::move(root)), problems_(problems) {}

  void Story(std::size_t i, const Table::StoryCfg& row) {
    at_ = "StoryCfg row " + std::to_string(i) + " (story " + std::to_string(row.id) + ")";
    // The row's NPC needs the special states only when the row has a special scene. Npc adds "npc
    // stand" in either case.
    Npc("model", row.model, row.specialScene.empty() ? std::vector<std::string>{} : kSpecialStates);
    Scene("scene", row.scene, kStagedNodes);
    if (row.specialScene.empty()) return;
    // The field packs up to two addresses: "a;b" gives the scene "a" and the second NPC "b". The
    // second may be left out or empty, and its check is then skipped.
    std::vector<std::string> parts = game::Split(row.specialScene, ';');
    if (!parts.empty()) Scene("specialScene", parts[0], kSpecialNodes);
    if (parts.size() > 1 && !parts[1].empty()) Npc("specialScene NPC", parts[1], kSpecialStates);
    // An action button is demanded only here, after the early return for rows without a special
    // scene.
    if (row.actionBtn.empty()) {
      Problem("an episode with a special scene needs an 'actionBtn'");
    } else if (!Picture(row.actionBtn)) {
      Problem("'actionBtn' " + row.actionBtn + ": no Textures/" + row.actionBtn +
              ".png nor a sprite of that name in content/drawn/Textures/*.spriteatlas");
    }
  }

  /// Every runner model's animator controller knows the story states and "actionIndex".
  void RunnerModels() {
    std::error_code ec;
    // The error code makes a missing models folder an empty range instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(root_ / "models", ec)) {
      if (entry.path().extension() != ".prefab") continue;
      at_ = "models/" + entry.path().filename().string();
      auto prefab = ReadJson(entry.path());
      std::string controller = prefab ? ControllerOf(*prefab) : "";
      // A prefab that can't be parsed or has no animator in its tree is passed over without a
      // problem, since this folder scan only judges controllers it can find.
      if (!controller.empty()) Controller(controller, kRunnerStates);
    }
  }

 private:
  void Problem(const std::string& what) { problems_.push_back(at_ + ": " + what); }

  // Reports an empty address or an unreadable file itself, so callers just return when they get
  // nothing. Addresses come without the extension, which is added here.
  std::optional<Json> Prefab(const char* field, const std::string& address) {
    if (address.empty()) {
      Problem(std::string("'") + field + "' is empty");
      return std::nullopt;
    }
    auto j = ReadJson(root_ / (address + ".prefab"));
    if (!j) Problem(std::string("'") + field + "' " + address + ".prefab is missing or not JSON");
    return j;
  }

  void Scene(const char* field, const std::string& address, const std::vector<std::string>& nodes) {
    auto scene = Prefab(field, address);
    if (!scene) return;
    for (const std::string& node : nodes) {
      if (!HasNode(*scene, node)) Problem(address + ".prefab has no \"" + node + "\"");
    }
  }

  // The state list is taken by value because "npc stand" is appended to it, which leaves the
  // shared constants unchanged.
  void Npc(const char* field, const std::string& address, std::vector<std::string> states) {
    auto npc = Prefab(field, address);
    if (!npc) return;
    std::string controller = ControllerOf(*npc);
    if (controller.empty()) {
      Problem(address + ".prefab has no animator");
      return;
    }
    states.push_back("npc stand");
    Controller(controller, states);
  }

  // The controller of the first animator in the tree, nested prefabs included.
  std::string ControllerOf(const Json& node, int depth = 0) {
    // Depth grows with each child level and each nested prefab alike. The limit ends the recursion
    // when a prefab includes itself, directly or through others.
    if (!node.is_object() || depth > 32) return "";
    // A node's own animator comes first, then the prefab it nests, then its children, and the
    // first non-empty controller is returned. Changing the order could pick another controller in
    // a tree with several animators.
    if (auto it = node.find("components"); it != node.end() && it->is_array()) {
      for (const Json& c : *it) {
        if (c.value("type", std::string()) == "Animator" && c.contains("fields") &&
            c["fields"].contains("controller") && c["fields"]["controller"].is_string())
          return c["fields"]["controller"].get<std::string>();
      }
    }
    if (node.contains("prefab") && node["prefab"].is_string()) {
      // Unlike the table addresses, this path is used as written, with no extension added.
      if (auto nested = ReadJson(root_ / node["prefab"].get<std::string>())) {
        if (std::string found = ControllerOf(*nested, depth + 1); !found.empty()) return found;
      }
    }
    if (auto it = node.find("children"); it != node.end() && it->is_array()) {
      for (const Json& child : *it) {
        if (std::string found = ControllerOf(child, depth + 1); !found.empty()) return found;
      }
    }
    return "";
  }

  void Controller(const std::string& address, const std::vector<std::string>& states) {
    auto j = ReadJson(root_ / address);
    if (!j || !j->contains("layers") || !(*j)["layers"].is_array()) {
      Problem("animator controller " + address + " is missing or unreadable");
      return;
    }
    std::set<std::string> known, parameters;
    // States are pooled over all layers, so it doesn't matter which layer holds a required one.
    for (const Json& layer : (*j)["layers"]) {
      for (const Json& state : layer.value("states", Json::array())) known.insert(state.value("name", ""));
    }
    for (const Json& p : j->value("parameters", Json::array())) parameters.insert(p.value("name", ""));
    for (const std::string& state : states) {
      if (!known.count(state)) Problem(address + " has no state \"" + state + "\"");
    }
    // The parameter is needed only along with "storySpecialAction". An NPC checked just for "npc
    // stand" may lack it.
    const bool special = std::find(states.begin(), states.end(), "storySpecialAction") != states.end();
    if (special && !parameters.count("actionIndex")) Problem(address + " has no float \"actionIndex\"");
  }

  // A loose PNG is tried first because it costs one file test, while the fallback parses atlas
  // recipes until one lists the name.
  bool Picture(const std::string& name) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(root_ / "Textures" / (name + ".png"), ec)) return true;
    for (const auto& entry : std::filesystem::directory_iterator(root_ / "drawn" / "Textures", ec)) {
      if (entry.path().extension() != ".spriteatlas") continue;
      auto recipe = ReadJson(entry.path());
      if (!recipe) continue;
      for (const Json& sprite : recipe->value("sprites", Json::array())) {
        if (sprite.value("name", std::string()) == name) return true;
      }
    }
    return false;
  }

  std::filesystem::path root_;
  std::vector<std::string>& problems_;
  std::string at_;
};

}  // namespace

std::vector<std::string> CheckStoryAddresses(const std::filesystem::path& contentDir,
                                             const std::filesystem::path& tablesDir) {
  std::vector<std::string> problems;
  Checker checker(contentDir, problems);
  // When the story table can't be loaded its rows are skipped, but the runner models are still
  // checked because they don't depend on it.
  if (auto stories = Table::StoryCfg::LoadBytes(Table::TableFolder(tablesDir))) {
    for (std::size_t i = 0; i < stories.value().size(); ++i) checker.Story(i, stories.value()[i]);
  }
  checker.RunnerModels();
  return problems;
}

}  // namespace furtables
