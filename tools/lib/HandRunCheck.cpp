/*
 * Checks the hand run's scene, levels and splat effect as JSON, adding one line to a shared
 * problem list for each fault. CheckHandRunContent first looks in the level tables for rows that
 * lead into the hand run, then lets HandRunChecker read the scene. The scene supplies the highest
 * level number, which sets how many level prefabs are read next. The free helpers walk the object
 * tree and pick out components and fields; the checker methods judge what they find. A file that
 * can't be read is reported once, and its inner checks are skipped.
 */
#include "tools/lib/HandRunCheck.h"

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "game/boot/tables/LevelCfg.h"
#include "game/boot/tables/TableCodec.h"
#include "game/boot/tables/TableFolder.h"
#include "game/modes/handrun/HandAcne.h"
#include "game/modes/handrun/HandRunGame.h"

namespace furtables {
namespace {

using HandRunJson = nlohmann::json;
using HandRunVisit = std::function<void(const HandRunJson& node, const std::string& path)>;

constexpr const char* kHandRunSceneFile = "scenes/HandRunScene.scene";

// Every object below `node` (itself included), with its path of names.
void WalkHandRunNodes(const HandRunJson& node, const std::string& path, const HandRunVisit& visit) {
  if (!node.is_object()) return;
  // The starting node adds its own name, so a child "Arm" of the root "Level" is reported as
  // "Level/Arm".
  const std::string here =
      path.empty() ? node.value("name", std::string()) : path + "/" + node.value("name", "");
  visit(node, here);
  if (auto it = node.find("children"); it != node.end() && it->is_array()) {
    for (const HandRunJson& child : *it) WalkHandRunNodes(child, here, visit);
  }
}

// Returns the first component of that type as a pointer into `node`, valid only as long as that
// JSON lives, or null when there is none.
const HandRunJson* HandRunComponent(const HandRunJson& node, const std::string& type) {
  auto it = node.find("components");
  if (it == node.end() || !it->is_array()) return nullptr;
  for (const HandRunJson& c : *it) {
    if (c.is_object() && c.value("type", std::string()) == type) return &c;
  }
  return nullptr;
}

// Returns a copy, with JSON null standing for a missing field, so callers need only test for the
// type they want.
HandRunJson HandRunField(const HandRunJson& component, const char* name) {
  auto fields = component.find("fields");
  if (fields == component.end() || !fields->is_object() || !fields->contains(name)) return nullptr;
  return (*fields)[name];
}

// Holds the caller's problem list by reference, so the list must outlive the checker.
class HandRunChecker {
 public:
  HandRunChecker(std::filesystem::path root, std::vector<std::string>& problems)
      : root_(std::move(root)), problems_(problems) {}

  // The parsed file at `address`, or null with a problem naming `where`.
  HandRunJson Read(const std::string& address, const std::string& where) {
    std::ifstream in(root_ / address);
    if (!in) {
      problems_.push_back(where + ": '" + address + "' not found");
      return nullptr;
    }
    // With exceptions turned off, a syntax error comes back as a discarded value and is reported
    // like any other problem.
    HandRunJson j = HandRunJson::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
      problems_.push_back(address + ": not a JSON object");
      return nullptr;
    }
    return j;
  }

  // The scene: its controller's rotation length, and the follow rig the controller looks up.
  int Scene(const std::string& where) {
    HandRunJson scene = Read(kHandRunSceneFile, where);
    // Read has already reported the fault; returning 0 makes the caller's loop over levels run
    // zero times.
    if (scene.is_null()) return 0;
    int maxLevel = 0;
    bool rig = false;
    for (const HandRunJson& root : scene.value("objects", HandRunJson::array())) {
      WalkHandRunNodes(root, "", [&](const HandRunJson& node, const std::string&) {
        if (const HandRunJson* game = HandRunComponent(node, "HandRunGame")) {
          HandRunJson m = HandRunField(*game, "maxLevel");
          // A controller whose maxLevel is absent or not an integer counts as having one level, so
          // level 1 is still checked.
          maxLevel = m.is_number_integer() ? m.get<int>() : 1;
        }
        // The name and the component must be on the same object; a VirtualCamera under another
        // name doesn't count.
        if (node.value("name", std::string()) == "CM vcam1" && HandRunComponent(node, "VirtualCamera"))
          rig = true;
      });
    }
    if (maxLevel == 0) problems_.push_back(std::string(kHandRunSceneFile) + ": no HandRunGame");
    // A negative count is returned as it is, and the caller's loop from 1 then checks no level.
    if (maxLevel < 0) problems_.push_back(std::string(kHandRunSceneFile) + ": HandRunGame maxLevel below 1");
    if (!rig)
      problems_.push_back(std::string(kHandRunSceneFile) + ": no follow rig 'CM vcam1' (VirtualCamera)");
    return maxLevel;
  }

  // The number goes straight between the address prefix and ".prefab", without padding. If the
  // file is missing, the problem names the scene and the level number that asked for it.
  void Level(int number) {
    const std::string address =
        std::string(game::HandRunGame::kLevelAddress) + std::to_string(number) + ".prefab";
    HandRunJson level = Read(address, std::string(kHandRunSceneFile) + " level " + std::to_string(number));
    if (level.is_null()) return;
    // The parts may sit at any depth, so they are counted over the whole walk and judged after it.
    int shavers = 0, bands = 0, finishes = 0;
    WalkHandRunNodes(level, "", [&](const HandRunJson& node, const std::string& path) {
      if (HandRunComponent(node, "HandPlayer")) ++shavers;
      if (node.value("tag", std::string()) == "Finish") ++finishes;
      if (HandRunComponent(node, "HandHair")) {
        ++bands;
        // The direct children of a HandHair node are its strands, and each needs at least one
        // child of its own as its piece. One bare strand gives one problem, whatever the others
        // hold.
        for (const HandRunJson& strand : node.value("children", HandRunJson::array())) {
          if (strand.value("children", HandRunJson::array()).empty())
            problems_.push_back(address + ": strand '" + path + "/" + strand.value("name", "") +
                                "' has no piece");
        }
      }
      if (const HandRunJson* source = HandRunComponent(node, "AudioSource")) {
        HandRunJson clip = HandRunField(*source, "clip");
        // A source with no clip, or a clip that isn't a string, passes; only a named clip has to
        // exist as a file under the content root.
        if (clip.is_string() && !std::filesystem::is_regular_file(root_ / clip.get<std::string>()))
          problems_.push_back(address + ": '" + path + "' plays '" + clip.get<std::string>() +
                              "', not found");
      }
    });
    // Exactly one shaver is required, whereas bands and finishes need only be present.
    if (shavers != 1)
      problems_.push_back(address + ": " + std::to_string(shavers) + " shavers (HandPlayer), not 1");
    if (bands == 0) problems_.push_back(address + ": no band of hair (HandHair)");
    if (finishes == 0) problems_.push_back(address + ": nothing tagged 'Finish'");
  }

  // The effect only has to exist and parse to a JSON object; its contents are not looked at, so
  // the result of Read is dropped.
  void Splat() {
    const std::string address = std::string(game::HandAcne::kBurstEffect) + ".prefab";
    Read(address, "the spots' splat");
  }

 private:
  std::filesystem::path root_;
  std::vector<std::string>& problems_;
};

// "LevelCfg.bytes row 8" for every row that leads into the hand run.
std::vector<std::string> RowsLeadingIntoHandRun(const std::filesystem::path& tablesDir) {
  std::vector<std::string> rows;
  Table::TableFolder folder(tablesDir);
  std::error_code ec;
  // With `ec`, a folder that can't be opened gives an empty loop, and so no rows, instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(tablesDir, ec)) {
    const std::string file = entry.path().filename().string();
    // Only the start of the name is compared, so a variant such as "LevelCfg2.bytes" is searched
    // as well.
    if (!file.starts_with("LevelCfg") || entry.path().extension() != ".bytes") continue;
    auto bytes = folder.Read(file);
    if (!bytes) continue;  // the table check reports unreadable files
    auto decoded = Table::DecodeTable<Table::LevelCfg>(bytes.value(), file);
    if (!decoded) continue;
    for (std::size_t i = 0; i < decoded.value().size(); ++i) {
      if (decoded.value()[i].rewardScene == game::HandRunGame::kSceneName)
        rows.push_back(file + " row " + std::to_string(i + 1));
    }
  }
  return rows;
}

}  // namespace

std::vector<std::string> CheckHandRunContent(const std::filesystem::path& contentDir,
                                             const std::filesystem::path& tablesDir) {
  std::vector<std::string> problems;
  const std::vector<std::string> rows = RowsLeadingIntoHandRun(tablesDir);
  // Either sign of the hand run is enough to start the checks: a scene no row leads to is still
  // checked, and a row whose scene is missing is reported.
  if (rows.empty() && !std::filesystem::exists(contentDir / kHandRunSceneFile)) return problems;
  HandRunChecker checker(contentDir, problems);
  // If several rows lead here, only the first is named in a missing-scene problem.
  const int maxLevel = checker.Scene(rows.empty() ? std::string("hand run") : rows.front());
  for (int n = 1; n <= maxLevel; ++n) checker.Level(n);
  checker.Splat();
  return problems;
}

}  // namespace furtables
