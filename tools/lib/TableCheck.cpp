/*
 * Decodes the ".bytes" files of a folder, sorts their rows by root class, and checks them within
 * and across tables. CheckTableFolder reads every file into one Folder before the row checks
 * start, because those checks look up rows of other tables. Checker adds each problem to a shared
 * report and carries on, so a single run can list many. Where a table needed for a cross-reference
 * is absent, that part of the check is skipped, and the absence is reported once for the folder.
 */
#include "tools/lib/TableCheck.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include "engine/assets/nrbf/StreamReader.h"
#include "game/boot/tables/TableCodec.h"
#include "game/common/Split.h"

namespace Table {
namespace {

using game::Split;

// The decoded rows of the whole folder. Level, skin and fur files are kept per file because a
// folder may hold several; the other tables have one slot each.
struct Folder {
  std::map<std::string, std::vector<LevelCfg>> levels;
  std::map<std::string, std::vector<SkinInfoCfg>> skins;
  std::map<std::string, std::vector<FurInfo>> furs;  // by file stem
  std::vector<EnvironmentCfg> environments;
  std::vector<SignCfg> signs;
  std::vector<StoryCfg> stories;
  std::vector<StoryChatCfg> chats;
  std::vector<skinroom> rooms;
  std::vector<Name> names;
  std::vector<PropCfg> props;
  // These tell an absent table from one that decoded with no rows, which an empty vector alone
  // cannot do.
  bool hasEnvironments = false, hasSigns = false, hasStories = false, hasChats = false, hasNames = false;
};

// Read fills a Folder, and the other checks only read it. The report is held by reference and must
// outlive the checker.
class Checker {
 public:
  explicit Checker(CheckReport& report) : report_(report) {}

  void Problem(const std::string& file, const std::string& what) {
    report_.problems.push_back(file + ": " + what);
  }

  // On failure `out` keeps its former contents and the decoder's message is added as it stands,
  // since the decoder was given the file name. The result feeds the "has" flags and the list of
  // checked files.
  template <class R>
  bool Load(const std::string& file, std::span<const std::uint8_t> bytes, std::vector<R>& out) {
    auto rows = DecodeTable<R>(bytes, file);
    if (!rows) {
      report_.problems.push_back(rows.error());
      return false;
    }
    out = std::move(rows.value());
    return true;
  }

  void Read(const std::filesystem::path& path, Folder& folder) {
    std::string file = path.filename().string();
    auto bytes = TableFolder(path.parent_path()).Read(file);
    if (!bytes) return report_.problems.push_back(bytes.error());
    // This pass serves to learn the root class; the typed decoders below start again from the same
    // bytes.
    auto graph = engine::nrbf::ReadStream(bytes.value(), file);
    if (!graph) return report_.problems.push_back(graph.error());
    const auto* root = graph.value().root()->asClass();
    // A root that is not a class object gives an empty name, which matches no branch and ends in
    // the final else.
    std::string rootClass = root ? root->layout->name : "";
    bool ok = false;
    if (rootClass == "FurInfoCfg") {
      auto furs = DecodeFurLayout(bytes.value(), file);
      if (!furs) return report_.problems.push_back(furs.error());
      // Stored without the extension, so that Skins can look up "new_" plus a model name.
      folder.furs[path.stem().string()] = std::move(furs.value());
      ok = true;
    } else if (rootClass == "Table.AllLevelCfg") {
      // Indexing creates the map entry even if Load then fails, so the folder still counts as
      // having a level table, and Levels sees zero rows for that file.
      ok = Load(file, bytes.value(), folder.levels[file]);
    } else if (rootClass == "Table.AllSkinInfoCfg") {
      ok = Load(file, bytes.value(), folder.skins[file]);
    } else if (rootClass == "Table.AllEnvironmentCfg") {
      ok = folder.hasEnvironments = Load(file, bytes.value(), folder.environments);
    } else if (rootClass == "Table.AllSignCfg") {
      ok = folder.hasSigns = Load(file, bytes.value(), folder.signs);
    } else if (rootClass == "Table.AllStoryCfg") {
      ok = folder.hasStories = Load(file, bytes.value(), folder.stories);
    } else if (rootClass == "Table.AllStoryChatCfg") {
      ok = folder.hasChats = Load(file, bytes.value(), folder.chats);
    } else if (rootClass == "Table.Allskinroom") {
      ok = Load(file, bytes.value(), folder.rooms);
    } else if (rootClass == "Table.AllName") {
      ok = folder.hasNames = Load(file, bytes.value(), folder.names);
    } else if (rootClass == "Table.AllPropCfg") {
      // For prop rows, decoding is the whole check.
      ok = Load(file, bytes.value(), folder.props);
    } else {
      return Problem(file, "root object of class '" + rootClass + "' is neither a table nor a fur layout");
    }
    if (ok) report_.checked.push_back(file);
  }

  void Levels(const std::string& file, const std::vector<LevelCfg>& rows, const Folder& folder) {
    if (rows.size() <= 10)
      Problem(file, "has " + std::to_string(rows.size()) + " level rows; more than ten are needed");
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const LevelCfg& row = rows[i];
      std::string at = "row " + std::to_string(i) + " (level " + std::to_string(row.id) + ")";
      // Ids count from 1 while `i` counts from 0, so the row at index 4 must have id 5.
      if (row.id != static_cast<int>(i) + 1)
        Problem(file, at + ": id is not its 1-based row position " + std::to_string(i + 1));
      if (row.level.empty()) Problem(file, at + ": 'level' is empty");
      // The remaining checks need the environment rows. Their absence is reported once by
      // CheckTableFolder instead of once per level.
      if (!folder.hasEnvironments) continue;
      // Environment numbers are 1-based. This test, together with the `continue`, keeps the index
      // below in range: with 12 rows, 1 reads index 0, 12 reads index 11, and 0 or 13 is reported.
      if (row.environment < 1 || row.environment > static_cast<int>(folder.environments.size())) {
        Problem(file, at + ": environment " + std::to_string(row.environment) +
                          " is not a row of EnvironmentCfg (1.." +
                          std::to_string(folder.environments.size()) + ")");
        continue;
      }
      const EnvironmentCfg& env = folder.environments[static_cast<std::size_t>(row.environment - 1)];
      // A position is needed only if the environment names a scene. scenepos() can be null, so it
      // is tested before its size.
      if (!env.scene.empty() && (!row.scenepos() || row.scenepos()->size() < 3)) {
        Problem(file, at + ": environment " + std::to_string(row.environment) +
                          " has a backdrop but '_scenepos' has fewer than three values");
      }
      if (row.isauto == 1 && row.adPoints()) {
        // Ad points are 1-based positions in the comma-separated level list. "3,5,4" has three
        // groups, so 1 to 3 pass while 0 and 4 are reported.
        auto groups = static_cast<int>(Split(row.level, ',').size());
        for (int p : *row.adPoints()) {
          if (p < 1 || p > groups) {
            Problem(file, at + ": ad point " + std::to_string(p) + " is not a group position (1.." +
                              std::to_string(groups) + ")");
          }
        }
      }
    }
  }

  void Environments(const Folder& folder) {
    // A fixed name is used because Folder keeps no file name for the tables that have one slot.
    const std::string file = "EnvironmentCfg.bytes";
    if (folder.environments.empty()) Problem(file, "has no rows");
    for (std::size_t i = 0; i < folder.environments.size(); ++i) {
      const EnvironmentCfg& row = folder.environments[i];
      std::string at = "row " + std::to_string(i);
      if (row.id != static_cast<int>(i) + 1) Problem(file, at + ": id is not its 1-based row position");
      // Only the counts are compared: "a|b" against "c|d" passes, and "a|b" against "c" is
      // reported.
      if (Split(row.replacesrcmats, '|').size() != Split(row.replacedestmats, '|').size()) {
        Problem(file, at + ": 'replacesrcmats' and 'replacedestmats' have different counts");
      }
    }
  }

  void Skins(const std::string& file, const std::vector<SkinInfoCfg>& rows, const Folder& folder) {
    // Row 5 is the sixth row, so six is the smallest size that holds both.
    if (rows.size() < 6)
      Problem(file, "has " + std::to_string(rows.size()) + " skin rows; rows 0 and 5 are needed");
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const SkinInfoCfg& row = rows[i];
      std::string at = "row " + std::to_string(i) + " (skin " + std::to_string(row.id) + ")";
      if (row.id != static_cast<int>(i) + 1) Problem(file, at + ": id is not its row index + 1");
      if (row.model.empty()) Problem(file, at + ": 'model' is empty");
      // 8 and above are allowed: they pick one of the first seven materials at random.
      if (row.furMaterialIndex < 0) Problem(file, at + ": 'furMaterialIndex' is negative");
      // Skipped when the folder has no fur layouts at all, so a folder of tables alone does not
      // get a problem for each skin. An empty model was already reported above. Model "cat" needs
      // the stem "new_cat".
      if (!folder.furs.empty() && !row.model.empty() && !folder.furs.count("new_" + row.model)) {
        Problem(file, at + ": no fur layout 'new_" + row.model + ".bytes'");
      }
    }
  }

  void Signs(const Folder& folder) {
    const std::string file = "SignCfg.bytes";
    if (folder.signs.size() != 7)
      Problem(file, "has " + std::to_string(folder.signs.size()) + " rows; seven are needed");
    for (std::size_t i = 0; i < folder.signs.size(); ++i) {
      const SignCfg& row = folder.signs[i];
      std::string at = "row " + std::to_string(i);
      if (row.thing != 1 && row.thing != 2) Problem(file, at + ": 'thing' is neither 1 (gold) nor 2 (skin)");
      if (row.thing == 1 && row.amount <= 0) Problem(file, at + ": a gold reward needs a positive 'amount'");
      // A skin reward must exist in every skin table found, and each table that lacks it gets its
      // own problem. With no skin tables the loop does nothing.
      for (const auto& [skinFile, rows] : folder.skins) {
        if (row.thing == 2 && (row.id < 1 || row.id > static_cast<int>(rows.size()))) {
          Problem(file, at + ": skin " + std::to_string(row.id) + " is not a row of " + skinFile);
        }
      }
    }
  }

  void Stories(const Folder& folder) {
    // Collected from the id fields rather than from row positions, so the lookup still works when
    // the chat rows are out of order.
    std::set<int> chatIds;
    for (const StoryChatCfg& c : folder.chats) chatIds.insert(c.id);
    for (std::size_t i = 0; i < folder.stories.size(); ++i) {
      const StoryCfg& row = folder.stories[i];
      std::string at = "row " + std::to_string(i) + " (story " + std::to_string(row.id) + ")";
      if (!row.group() || row.group()->empty())
        Problem("StoryCfg.bytes", at + ": '_group' lists no chat rows");
      // An absent group was reported just above. Without a chat table every id would look missing,
      // and CheckTableFolder already reports that case once.
      if (!row.group() || !folder.hasChats) continue;
      for (int id : *row.group()) {
        if (!chatIds.count(id))
          Problem("StoryCfg.bytes", at + ": chat row " + std::to_string(id) + " is not in StoryChatCfg");
      }
    }
    for (std::size_t i = 0; i < folder.chats.size(); ++i) {
      const StoryChatCfg& row = folder.chats[i];
      std::string at = "row " + std::to_string(i);
      if (row.id != static_cast<int>(i) + 1)
        Problem("StoryChatCfg.bytes", at + ": id is not its 1-based row position");
      if (!row.text() || row.text()->empty()) Problem("StoryChatCfg.bytes", at + ": '_text' has no lines");
    }
  }

  void Rooms(const Folder& folder) {
    std::set<std::pair<int, int>> seen;
    for (std::size_t i = 0; i < folder.rooms.size(); ++i) {
      const skinroom& row = folder.rooms[i];
      // The key is the pair, so (2, 1) and (2, 2) may both appear. A second (2, 1) is reported at
      // the later row.
      if (!seen.insert({row.id, row.lv}).second) {
        Problem("skinroom.bytes", "row " + std::to_string(i) + ": area " + std::to_string(row.id) +
                                      " level " + std::to_string(row.lv) + " appears twice");
      }
      if (row.price < 0) Problem("skinroom.bytes", "row " + std::to_string(i) + ": negative price");
    }
  }

  void Names(const Folder& folder) {
    if (folder.names.size() < 60) {
      Problem("Name.bytes",
              "has " + std::to_string(folder.names.size()) + " names; at least sixty are needed");
    }
    for (std::size_t i = 0; i < folder.names.size(); ++i) {
      if (folder.names[i].name.empty()) Problem("Name.bytes", "row " + std::to_string(i) + ": empty name");
    }
  }

  void Furs(const std::string& stem, const std::vector<FurInfo>& furs) {
    std::string file = stem + ".bytes";
    // Becomes true at the first record that is not a group and stays true. Flags p, p, b, q pass,
    // while p, b, p reports record 2. AuthorFurLayout produces the accepted order by putting its
    // groups in front.
    bool strands = false;
    for (std::size_t i = 0; i < furs.size(); ++i) {
      const FurInfo& f = furs[i];
      std::string at = "record " + std::to_string(i);
      if (f.flag == u'p') {
        if (strands) Problem(file, at + ": a group record follows strand records");
        if (f.parent.find('/') == std::string::npos)
          Problem(file, at + ": a group record's parent has no '/'");
      } else {
        strands = true;
      }
      float len = std::sqrt(f.rotateX * f.rotateX + f.rotateY * f.rotateY + f.rotateZ * f.rotateZ +
                            f.rotateW * f.rotateW);
      // Written as a negated "less than" so that a NaN length is reported too. (0, 0, 0, 1)
      // passes; (0, 0, 0, 0.99) is off by 0.01 and does not.
      if (!(std::fabs(len - 1) < 1e-3f)) Problem(file, at + ": rotation is not a unit quaternion");
      if (f.parent.empty()) Problem(file, at + ": 'parent' is empty");
    }
  }

 private:
  CheckReport& report_;
};

}  // namespace

CheckReport CheckTableFolder(const std::filesystem::path& dir) {
  CheckReport report;
  Checker checker(report);
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) {
    report.problems.push_back(dir.string() + ": not a folder");
    return report;
  }
  std::vector<std::filesystem::path> files;
  // Error codes, not exceptions: a link loop or an unreadable entry is one problem, not an abort.
  std::filesystem::directory_iterator it(dir, ec), end;
  // An error while advancing ends the listing, but the files found up to then are still checked
  // and the error is reported after the loop.
  for (; !ec && it != end; it.increment(ec)) {
    if (it->path().extension() != ".bytes") continue;
    // A separate code for each entry, because setting `ec` here would end the loop at the first
    // unreadable one.
    std::error_code entryError;
    bool regular = it->is_regular_file(entryError);
    if (entryError) {
      report.problems.push_back(it->path().string() + ": cannot read: " + entryError.message());
    } else if (regular) {
      files.push_back(it->path());
    }
  }
  if (ec) report.problems.push_back(dir.string() + ": cannot list: " + ec.message());
  // Directory order is unspecified; sorting makes the report the same from run to run.
  std::sort(files.begin(), files.end());
  Folder folder;
  for (const auto& path : files) checker.Read(path, folder);

  if (folder.levels.empty()) checker.Problem(dir.string(), "no level table");
  if (!folder.hasEnvironments) checker.Problem(dir.string(), "no EnvironmentCfg table");
  if (folder.skins.empty()) checker.Problem(dir.string(), "no skin table");
  if (!folder.hasSigns) checker.Problem(dir.string(), "no SignCfg table");
  // Stories are optional, but once present they need the chat table their groups refer to.
  if (folder.hasStories && !folder.hasChats) checker.Problem(dir.string(), "StoryCfg without StoryChatCfg");
  for (const auto& [file, rows] : folder.levels) checker.Levels(file, rows, folder);
  if (folder.hasEnvironments) checker.Environments(folder);
  for (const auto& [file, rows] : folder.skins) checker.Skins(file, rows, folder);
  if (folder.hasSigns) checker.Signs(folder);
  // Stories and Rooms need no flag, since they loop over nothing when their tables are absent.
  // Names does need one, because an absent table would otherwise be reported as having too few
  // names.
  checker.Stories(folder);
  checker.Rooms(folder);
  if (folder.hasNames) checker.Names(folder);
  for (const auto& [stem, furs] : folder.furs) checker.Furs(stem, furs);
  return report;
}

}  // namespace Table
