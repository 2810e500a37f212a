/*
 * Checks that the run scene and the prefabs it needs hold the objects and components a run depends
 * on. The scene comes first, because its RunGame tells how many numbered tracks to load; then come
 * those tracks, the character and the hair strand. Problems gather in one list, and a prefab that
 * fails to load ends only its own check.
 */
#include "tools/furtables/RunSceneCheck.h"

#include "game/modes/run/RunGame.h"
#include "tools/furtables/ContentJson.h"

namespace furtables {
namespace {

using nlohmann::json;

class RunSceneChecker : public ContentFiles {
 public:
  using ContentFiles::ContentFiles;

  // The rotation's length, from the scene's controller.
  int Scene(const json& scene, const std::string& address) {
    // Stays 0 when no RunGame is found, while a RunGame without the field counts as 1; so the test
    // at the end catches both the lack of one and a value under 1.
    int maxLevel = 0;
    bool rig = false;
    for (const json& object : scene.value("objects", json::array())) {
      Walk(object, [&](const json& node) {
        if (node.value("name", std::string()) == "CM vcam1" && Component(node, "VirtualCamera")) rig = true;
        const json* game = Component(node, "RunGame");
        if (!game) return;
        const json fields = game->value("fields", json::object());
        maxLevel = fields.value("maxLevel", 1);
        for (const char* field : {"settle", "gameUI", "labelCount", "guideComp"}) {
          if (!fields.contains(field) || !fields[field].is_string())
            Problem(address, std::string("the RunGame's '") + field + "' is not set");
        }
      });
    }
    if (!rig) Problem(address, "no \"CM vcam1\" with a VirtualCamera for the character to be followed by");
    if (maxLevel < 1) Problem(address, "no RunGame with a rotation of one track or more (maxLevel)");
    return maxLevel;
  }

  void Track(int level) {
    const std::string address = game::RunGame::kTrackAddress + std::to_string(level) + ".prefab";
    auto track = Load(address, "run-scene track");
    if (!track) return;
    bool start = false, finish = false;
    int strands = 0;
    Walk(*track, [&](const json& node) {
      if (node.value("name", std::string()) == "start") start = true;
      if (node.value("tag", std::string()) == "Finish") finish = true;
      // Placed prefabs are not entered here, so a placed strand is known by its address and one
      // built into the track by its component.
      if (node.value("prefab", std::string()) == kHair || Component(node, "Hair")) ++strands;
      if (node.value("tag", std::string()) != "RewardDoor") return;
      const json* door = Component(node, "ChangeDoor");
      // An omitted scale counts as 1 and passes; 0 or less is reported.
      float scale = door ? door->value("fields", json::object()).value("scale", 1.0f) : 0;
      if (!door || !(scale > 0))
        Problem(address, "gate '" + node.value("name", std::string()) +
                             "' is tagged \"RewardDoor\" without a ChangeDoor of a scale above 0");
    });
    if (!start) Problem(address, "no child \"start\" for the character to start at");
    if (!finish) Problem(address, "nothing tagged \"Finish\": the run would never end");
    if (strands == 0) Problem(address, "no hair strand to cut");
  }

  void Character() {
    const std::string address = game::RunGame::kPlayerAddress + ".prefab";
    auto prefab = Load(address, "run-scene character");
    if (!prefab) return;
    if (!Component(*prefab, "RunPlayer") || !Component(*prefab, "Rigidbody"))
      Problem(address, "the root has no RunPlayer and Rigidbody");
    bool blade = false;
    Walk(*prefab, [&](const json& node) {
      // All three must be on the same object; spread over several they make no blade.
      if (Component(node, "Cutter") && Component(node, "BoxCollider") &&
          node.value("tag", std::string()) == "Razor")
        blade = true;
    });
    if (!blade) Problem(address, "no blade: a Cutter with a BoxCollider on an object tagged \"Razor\"");
  }

  void Strand() {
    auto prefab = Load(kHair, "hair strand");
    if (!prefab) return;
    const json* hair = Component(*prefab, "Hair");
    if (!hair || !Component(*prefab, "CapsuleCollider")) {
      Problem(kHair, "the root has no Hair and CapsuleCollider");
      return;
    }
    std::string tip = hair->value("fields", json::object()).value("topHair", std::string());
    bool direct = false;
    // Only the direct children are compared, so a tip nested deeper is reported.
    for (const json& child : prefab->value("children", json::array()))
      if (child.value("name", std::string()) == tip) direct = true;
    if (!direct) Problem(kHair, "its topHair '" + tip + "' is not a child of the strand (only it flies off)");
  }

  static inline const std::string kHair = "Run/Hair.prefab";
};

}  // namespace

std::vector<std::string> CheckRunSceneAddresses(const std::filesystem::path& contentDir) {
  std::vector<std::string> problems;
  const std::string sceneAddress = std::string("scenes/").append(game::RunGame::kSceneName).append(".scene");
  // Content without the run scene has nothing to check and gives no problem.
  if (!std::filesystem::exists(contentDir / sceneAddress)) return problems;
  RunSceneChecker checker(contentDir, problems);
  auto scene = checker.Load(sceneAddress, "run scene");
  // Load has already added the problem, and without the scene the number of tracks is unknown.
  if (!scene) return problems;
  const int maxLevel = checker.Scene(*scene, sceneAddress);
  // Tracks count from 1: a maxLevel of 3 loads 1, 2 and 3. At 0 or less none is loaded, but the
  // character and the strand are still checked.
  for (int level = 1; level <= maxLevel; ++level) checker.Track(level);
  checker.Character();
  checker.Strand();
  return problems;
}

}  // namespace furtables
