/*
 * Walks the skin room prefab as a JSON tree and compares it with the tables and the content
 * folder. CheckSkinRoomAddresses loads the prefab and gives its root to RoomChecker, which
 * resolves the paths named by the SkinRoom fields, then matches skin-room rows to areas, then
 * matches display NPCs to skin rows. The small helpers at the top do the tree searching and hand
 * out pointers into the loaded document, so that document must stay alive while they are used.
 */
#include "tools/furtables/SkinRoomCheck.h"

#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "game/boot/tables/SkinInfoCfg.h"
#include "game/boot/tables/TableCodec.h"
#include "game/boot/tables/TableFolder.h"
#include "game/boot/tables/skinroom.h"

namespace furtables {
namespace {

using nlohmann::json;

// Serves both as the file name under the content folder and as the prefix of the problem lines.
constexpr const char* kRoom = "skinroom.prefab";

// An unopenable file and malformed JSON both come back as nullopt, so callers can't tell the two
// apart.
std::optional<json> ReadJson(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) return std::nullopt;
  json j = json::parse(in, nullptr, false);
  if (j.is_discarded()) return std::nullopt;
  return j;
}

const json* ComponentOf(const json& node, const std::string& type) {
  auto it = node.find("components");
  if (it == node.end() || !it->is_array()) return nullptr;
  for (const json& c : *it) {
    if (c.is_object() && c.value("type", std::string()) == type) return &c;
  }
  return nullptr;
}

// Searches direct children only. When siblings share a name the first one wins, and so it does for
// every path resolved through AtPath.
const json* ChildNamed(const json& node, const std::string& name) {
  auto it = node.find("children");
  if (it == node.end() || !it->is_array()) return nullptr;
  for (const json& c : *it) {
    if (c.is_object() && c.value("name", std::string()) == name) return &c;
  }
  return nullptr;
}

// The node at a prefab path ("a/b/c") below `root`, or null.
const json* AtPath(const json& root, const std::string& path) {
  const json* at = &root;
  std::size_t start = 0;
  // For "a/b" the first pass cuts at 1 and finds child "a", then start becomes 2, no slash is
  // left, and "b" is looked up before the break. The "<=" lets a trailing slash or an empty path
  // look for a child with an empty name, so an empty path doesn't mean the root.
  while (at && start <= path.size()) {
    std::size_t cut = path.find('/', start);
    at = ChildNamed(*at, path.substr(start, cut == std::string::npos ? std::string::npos : cut - start));
    if (cut == std::string::npos) break;
    start = cut + 1;
  }
  return at;
}

// The node itself counts as well as everything under it.
bool HasBelow(const json& node, const std::string& type) {
  if (ComponentOf(node, type)) return true;
  if (auto it = node.find("children"); it != node.end() && it->is_array()) {
    for (const json& c : *it) {
      if (HasBelow(c, type)) return true;
    }
  }
  return false;
}

// Visits parents before their children. Callers start with an empty path, so nodes below the root
// get paths like "/a/b", and the leading slash has to be stripped before such a path goes to
// AtPath.
void Walk(const json& node, const std::string& path,
          const std::function<void(const json&, const std::string&)>& visit) {
  visit(node, path);
  if (auto it = node.find("children"); it != node.end() && it->is_array()) {
    for (const json& c : *it) {
      if (c.is_object()) Walk(c, path + "/" + c.value("name", std::string("?")), visit);
    }
  }
}

// Returns nullopt for a table that can't be read or decoded, and callers then leave out the checks
// that depend on it.
template <class R>
std::optional<std::vector<R>> Rows(const std::filesystem::path& tablesDir, const std::string& file) {
  auto bytes = Table::TableFolder(tablesDir).Read(file);
  if (!bytes) return std::nullopt;  // the table check reports unreadable files
  auto rows = Table::DecodeTable<R>(bytes.value(), file);
  if (!rows) return std::nullopt;
  return rows.value();
}

class RoomChecker {
 public:
  RoomChecker(std::filesystem::path content, std::filesystem::path tables, std::vector<std::string>& problems)
      : content_(std::move(content)), tables_(std::move(tables)), problems_(problems) {}

  void Check(const json& root) {
    const json* room = ComponentOf(root, "SkinRoom");
    if (!room) {
      Problem("the root has no SkinRoom");
      return;
    }
    const json fields = room->value("fields", json::object());
    References(root, fields);
    // IconNames runs as an argument, so it is done before Areas starts. That order matters because
    // it sets atlas_, which Areas reads.
    Areas(root, IconNames(fields.value("iconAtlas", std::string())));
    Npcs(root);
  }

 private:
  void Problem(const std::string& text) { problems_.push_back(std::string(kRoom) + ": " + text); }

  // Every object path the room's fields name, doorways included, leads to an object.
  void References(const json& root, const json& fields) {
    // Values that aren't strings are passed over, so a null entry in a list raises no problem.
    auto path = [&](const std::string& field, const json& value) {
      if (value.is_string() && !AtPath(root, value.get<std::string>()))
        Problem("field '" + field + "' names '" + value.get<std::string>() + "', which is not in the room");
    };
    for (const char* f :
         {"roleStandTf", "virtualCamera", "diamondPrefab", "doorAnimator", "closeDoorCollider",
          "openDoorCollider", "comingsoonTf", "newTipsTf", "videoDiamondLandmask", "finishLineTf"}) {
      // These fields are required, while the lists and doorways further down may be absent. The
      // continue also matters because fields is const, and operator[] on a const JSON object must
      // not be given a missing key.
      if (!fields.contains(f)) {
        Problem("field '" + std::string(f) + "' is not set");
        continue;
      }
      path(f, fields[f]);
    }
    for (const char* list : {"npcLandmasks", "alphaRenderers"}) {
      for (const json& v : fields.value(list, json::array())) path(list, v);
    }
    for (const char* door : {"skinDoorway1", "skinDoorway2", "skinDoorway1_2"}) {
      const json d = fields.value(door, json::object());
      for (const char* list : {"openObjs", "closeObjs"}) {
        for (const json& v : d.value(list, json::array())) path(std::string(door) + "." + list, v);
      }
      // The field label is built with a dot, so a bad entry reads like "skinDoorway1.doorPointTf"
      // in the message.
      if (d.contains("doorPointTf")) path(std::string(door) + ".doorPointTf", d["doorPointTf"]);
    }
  }

  std::set<std::string> IconNames(const std::string& atlas) {
    std::set<std::string> names;
    if (atlas.empty()) {
      Problem("no icon atlas for the tips");
      return names;
    }
    auto j = ReadJson(content_ / atlas);
    if (!j) {
      Problem("icon atlas '" + atlas + "' not found or not JSON");
      return names;
    }
    for (const json& s : j->value("sprites", json::array())) names.insert(s.value("name", std::string()));
    // Set only once the recipe has loaded. While it is empty Areas skips the tip icon test, so a
    // missing atlas gives one problem instead of one more per row.
    atlas_ = atlas;
    return names;
  }

  // Each table row: its area, the area's child named by the row, with a decoration and a pad.
  void Areas(const json& root, const std::set<std::string>& icons) {
    std::map<int, std::string> areas;  // area id -> path
    Walk(root, "", [&](const json& node, const std::string& path) {
      // An area without an areaId is filed under 0. If two areas share an id, the one visited
      // later replaces the earlier.
      if (const json* a = ComponentOf(node, "SkinRoomArea"))
        areas[a->value("fields", json::object()).value("areaId", 0)] = path;
    });
    auto rows = Rows<Table::skinroom>(tables_, "skinroom.bytes");
    if (!rows) return;
    for (std::size_t i = 0; i < rows->size(); ++i) {
      const Table::skinroom& r = (*rows)[i];
      const std::string row = "skinroom row " + std::to_string(i) + " (area " + std::to_string(r.id) +
                              ", level " + std::to_string(r.lv) + ")";
      auto area = areas.find(r.id);
      if (area == areas.end()) {
        Problem(row + ": no SkinRoomArea with areaId " + std::to_string(r.id));
        continue;
      }
      // Joins the area's path and the row's propName: an area at "/house/yard" with propName "bed"
      // is looked up as "house/yard/bed".
      const json* node = AtPath(root, area->second.substr(1) + "/" + r.propName);
      if (!node) {
        Problem(row + ": area '" + area->second.substr(1) + "' has no child '" + r.propName + "'");
      } else {
        // The decoration and the pad may sit on the named node or at any depth beneath it.
        if (!HasBelow(*node, "UnlockDecoration"))
          Problem(row + ": '" + r.propName + "' has no UnlockDecoration");
        if (!HasBelow(*node, "Landmask")) Problem(row + ": '" + r.propName + "' has no pad (Landmask)");
      }
      if (!atlas_.empty() && !icons.count(r.tipsIcon))
        Problem(row + ": tip icon '" + r.tipsIcon + "' is not in '" + atlas_ + "'");
    }
  }

  // Each display NPC: a row of the skin table, its model and its sparse fur's layout.
  void Npcs(const json& root) {
    auto skins = Rows<Table::SkinInfoCfg>(tables_, "SkinInfoCfg.bytes");
    if (!skins) return;
    Walk(root, "", [&](const json& node, const std::string& path) {
      const json* npc = ComponentOf(node, "UnlockSkinNpc");
      if (!npc) return;
      // A missing skinId becomes 0, which the range test below rejects.
      const int id = npc->value("fields", json::object()).value("skinId", 0);
      if (id < 1 || id > static_cast<int>(skins->size())) {
        Problem("NPC '" + path.substr(1) + "' shows skin " + std::to_string(id) +
                ", not a row of SkinInfoCfg.bytes (1.." + std::to_string(skins->size()) + ")");
        return;
      }
      // skinId is a position counted from 1, not a match on the row's id: skin 1 reads index 0,
      // and with 12 rows 12 is the last valid value. The range test above must come first to keep
      // this index in bounds.
      const std::string& model = (*skins)[static_cast<std::size_t>(id - 1)].model;
      if (!std::filesystem::exists(content_ / ("models/" + model + ".prefab")))
        Problem("NPC '" + path.substr(1) + "': skin " + std::to_string(id) + "'s model 'models/" + model +
                ".prefab' not found");
      if (!std::filesystem::exists(tables_ / ("new_" + model + ".bytes")))
        Problem("NPC '" + path.substr(1) + "': fur layout 'new_" + model + ".bytes' not found");
    });
  }

  std::filesystem::path content_;
  std::filesystem::path tables_;
  std::vector<std::string>& problems_;
  std::string atlas_;
};

}  // namespace

std::vector<std::string> CheckSkinRoomAddresses(const std::filesystem::path& contentDir,
                                                const std::filesystem::path& tablesDir) {
  std::vector<std::string> problems;
  // A folder without the prefab is accepted and gives an empty list, while a prefab that is there
  // but doesn't parse is a problem.
  if (!std::filesystem::exists(contentDir / kRoom)) return problems;
  auto root = ReadJson(contentDir / kRoom);
  if (!root) {
    problems.push_back(std::string(kRoom) + ": not valid JSON");
    return problems;
  }
  RoomChecker(contentDir, tablesDir, problems).Check(*root);
  return problems;
}

}  // namespace furtables
