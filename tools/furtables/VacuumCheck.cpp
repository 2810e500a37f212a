/*
 * Finds the scenes that hold a VCGameController and checks the content that mode would load.
 * CheckVacuumMode goes through the scene files and asks Controller for the component's fields.
 * When there are some, it checks the levels of the rotation and the runner. One VacuumChecker
 * serves all scenes and remembers what it has checked, so content shared between scenes is
 * reported once.
 */
#include "tools/furtables/VacuumCheck.h"

#include <set>

#include "game/modes/vacuum/VCGameController.h"
#include "tools/furtables/ContentJson.h"

namespace furtables {
namespace {

using nlohmann::json;

class VacuumChecker : public ContentFiles {
 public:
  VacuumChecker(std::filesystem::path root, std::filesystem::path tables, std::vector<std::string>& problems)
      : ContentFiles(std::move(root), problems), tables_(std::move(tables)) {}

  // The scene's controller fields, or nothing when the scene holds no vacuum mode.
  std::optional<json> Controller(const json& scene, const std::string& address) {
    // Stays empty until a controller turns up, which is how a scene without the mode is told
    // apart. If a scene holds several, the fields of the last one visited are used.
    std::optional<json> fields;
    for (const json& object : scene.value("objects", json::array())) {
      Walk(object, [&](const json& node) {
        if (const json* c = Component(node, "VCGameController")) fields = Fields(c);
      });
    }
    if (!fields) return std::nullopt;
    for (const char* field :
         {"buildingsNode", "settleUI", "gameUI", "guideComp", "goldText", "virtualCamera"}) {
      if (!fields->contains(field) || !(*fields)[field].is_string())
        Problem(address, std::string("the VCGameController's '") + field + "' is not set");
    }
    return fields;
  }

  void Level(int index) {
    const std::string address = game::VCGameController::LevelAddress(index) + ".prefab";
    // The address is recorded before loading, so a missing or broken level isn't tried again for
    // another scene.
    if (!checkedLevels_.insert(address).second) return;
    auto level = Load(address, "vacuum level");
    if (!level) return;
    bool finish = false;
    int npcs = 0;
    auto visit = [&](const json& node) {
      if (node.value("tag", std::string()) == "Finish") finish = true;
      const json* npc = Component(node, "VCNpc");
      if (!npc) return;
      ++npcs;
      const json fields = Fields(npc);
      const std::string layout = fields.value("furDataFile", std::string());
      // An empty name is tested first, since it would otherwise be looked up as a file called just
      // ".bytes".
      if (layout.empty() || !std::filesystem::is_regular_file(tables_ / (layout + ".bytes")))
        Problem(address, "an NPC's fur layout '" + layout + "' is not among the built tables");
      if (!fields.contains("furPrefab")) Problem(address, "an NPC has no fur template (furPrefab)");
    };
    Walk(*level, visit, true);
    if (!finish) Problem(address, "nothing tagged \"Finish\": the run would never end");
    if (npcs == 0) Problem(address, "no hairy NPC (VCNpc) to clean");
  }

  void Runner() {
    // The runner's address is a constant, not something a scene chooses, so one check covers every
    // scene.
    if (checkedRunner_) return;
    checkedRunner_ = true;
    const std::string address = std::string(game::VCGameController::kRunnerAddress).append(".prefab");
    auto prefab = Load(address, "vacuum runner");
    if (!prefab) return;
    if (!Component(*prefab, "VCPlayer") || !Component(*prefab, "Rigidbody"))
      Problem(address, "the root has no VCPlayer and Rigidbody");
    bool mouth = false, cleaner = false;
    auto visit = [&](const json& node) {
      if (node.value("name", std::string()) == "endPoint") mouth = true;
      const json* box = Component(node, "BoxCollider");
      // The collider, the "Razor" tag and the trigger flag must all be on the same object. An
      // absent isTrigger counts as false.
      if (box && node.value("tag", std::string()) == "Razor" && Fields(box).value("isTrigger", false))
        cleaner = true;
    };
    Walk(*prefab, visit, true);
    if (!mouth) Problem(address, "no \"endPoint\" for the sucked fur to fly to");
    if (!cleaner) Problem(address, "no cleaner: a trigger BoxCollider on an object tagged \"Razor\"");
  }

 private:
  std::filesystem::path tables_;
  std::set<std::string> checkedLevels_;
  bool checkedRunner_ = false;
};

}  // namespace

std::vector<std::string> CheckVacuumMode(const std::filesystem::path& contentDir,
                                         const std::filesystem::path& tablesDir) {
  std::vector<std::string> problems;
  VacuumChecker checker(contentDir, tablesDir, problems);
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(contentDir / "scenes", ec)) {
    if (entry.path().extension() != ".scene") continue;
    const std::string address = "scenes/" + entry.path().filename().string();
    auto scene = checker.Load(address, "scene");
    if (!scene) continue;
    auto fields = checker.Controller(*scene, address);
    if (!fields) continue;
    // 0 plays the stored level itself (so every level there is) and -1 the first only: the first is checked.
    const int levelMax = fields->value("levelMax", 3);
    // When the field is absent levelMax is 3 and levels 0, 1 and 2 are checked. With 0 or -1 the
    // maximum is 1, which leaves level 0.
    for (int i = 0; i < std::max(1, levelMax); ++i) checker.Level(i);
    checker.Runner();
  }
  return problems;
}

}  // namespace furtables
