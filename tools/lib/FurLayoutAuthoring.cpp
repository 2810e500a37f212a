/*
 * Turns a model's node tree into the fur records of a layout, and writes such records to disk.
 * AuthorFurLayout flattens the tree with Walk, keeps the active mesh nodes whose names start with
 * "Visual", and gives each a pose, a parent name and a one-character flag. Group records are
 * gathered apart and joined to the front at the end. WriteFurLayout is a separate step that takes
 * any list of records, so a caller can look at the result and its log before a file is written.
 */
#include "tools/lib/FurLayoutAuthoring.h"

#include <set>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/io/OutputFile.h"
#include "game/boot/tables/TableCodec.h"
#include "tools/lib/TableWriter.h"

namespace Table {
namespace {

bool EndsWith(const std::string& s, const std::string& tail) {
  // The size test comes first because the subtraction would wrap around for a name shorter than
  // the tail.
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// The UTF-16 unit at `index` of a UTF-8 name (names are read as the platform's strings), or 0.
char16_t UnitAt(const std::string& s, std::size_t index) {
  std::size_t unit = 0;
  for (std::size_t i = 0; i < s.size();) {
    auto b = static_cast<unsigned char>(s[i]);
    // The lead byte gives the sequence length, and a sequence running past the end of the name
    // yields 0 below.
    std::size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : 4;
    if (i + n > s.size()) return 0;
    // The shift drops the length bits of the lead byte: 0x1F remains for two bytes, 0x0F for three
    // and 0x07 for four.
    char32_t cp = n == 1 ? b : b & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    if (unit == index)
      return cp > 0xFFFF ? static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)) : static_cast<char16_t>(cp);
    // Characters above 0xFFFF take two UTF-16 units, so units and bytes advance apart: in "é1x",
    // index 2 is 'x' although it sits at byte 3.
    unit += cp > 0xFFFF ? 2 : 1;
    i += n;
  }
  return 0;
}

void Pose(FurInfo& f, const engine::Vec3& p, const engine::Quat& r, const engine::Vec3& s) {
  f.posX = p.x, f.posY = p.y, f.posZ = p.z;
  f.rotateX = r.x, f.rotateY = r.y, f.rotateZ = r.z, f.rotateW = r.w;
  f.scaleX = s.x, f.scaleY = s.y, f.scaleZ = s.z;
}

// A node is pushed before its children, and this order becomes the order of the strand records and
// of the log.
void Walk(const engine::Transform& node, std::vector<const engine::GameObject*>& out) {
  out.push_back(&node.gameObject());
  for (const engine::Transform* child : node.children()) Walk(*child, out);
}

}  // namespace

bool CarriesMesh(const engine::GameObject& node) {
  for (const auto& c : node.components()) {
    const std::string& type = c->GetTypeInfo().name;
    // Matching the end of the name also accepts longer type names such as "SkinnedMeshRenderer".
    if (EndsWith(type, "MeshRenderer") || EndsWith(type, "MeshFilter")) return true;
  }
  return false;
}

engine::Result<AuthoredFurLayout> AuthorFurLayout(const engine::GameObject& tool,
                                                  const MeshTest& carriesMesh) {
  using Res = engine::Result<AuthoredFurLayout>;
  std::vector<const engine::GameObject*> nodes;
  Walk(tool.transform(), nodes);
  AuthoredFurLayout out;
  std::vector<FurInfo> groups;  // front of the list, newest first
  std::set<std::string> seenGroups;
  for (const engine::GameObject* strand : nodes) {
    const std::string& name = strand->name();
    if (!strand->activeInHierarchy() || !carriesMesh(*strand)) continue;
    if (name.size() < 6 || name.rfind("Visual", 0) != 0) continue;
    const engine::Transform& s = strand->transform();
    const engine::Transform* p = s.parent();
    // The walk includes `tool` itself, so a strand can be the root of its tree and have no parent.
    if (!p) return Res::Fail("strand '" + name + "' has no parent node");
    const std::string& pName = p->gameObject().name();
    // The underscore matters here but not for the flag below: a parent named "bei2" gives the flag
    // 'b', yet its strand is posed in the grandparent's space.
    bool groupMode = Contains(pName, "bei_") || Contains(pName, "qita_");
    out.log.push_back(pName);

    FurInfo f;
    if (groupMode) {
      f.parent = pName;
      Pose(f, s.localPosition(), s.localRotation(), s.localScale());
    } else {
      const engine::Transform* g = p->parent();
      if (!g)
        return Res::Fail("strand '" + name + "' under '" + pName + "' has no grandparent node to pose it in");
      f.parent = g->gameObject().name();
      // The record names the grandparent, so the parent's part must be folded in: the world
      // position is brought into the grandparent's space and the parent's rotation is applied
      // before the strand's. The scale is the strand's own local one.
      Pose(f, g->InverseTransformPoint(s.position()), p->localRotation() * s.localRotation(), s.localScale());
    }
    if (Contains(pName, "bei")) {
      f.flag = u'b';
    } else if (Contains(pName, "qita")) {
      f.flag = u'q';
    } else {
      // The flag is the parent name's third UTF-16 unit, so "fur12" gives 'r'; a name of two units
      // gives 0 and fails.
      f.flag = UnitAt(pName, 2);
      if (f.flag == 0)
        return Res::Fail("strand '" + name + "': parent name '" + pName + "' has no third character");
    }
    out.furs.push_back(std::move(f));

    // insert().second is true only for a name not seen before, so the strands of one group share a
    // single 'p' record. Groups are told apart by name alone.
    if (groupMode && seenGroups.insert(pName).second) {
      FurInfo group;
      const engine::Transform* gp = p->parent();
      group.parent = (gp ? gp->gameObject().name() : std::string()) + "/" + pName;
      group.flag = u'p';
      Pose(group, p->localPosition(), p->localRotation(), p->localScale());
      // Meeting group A and then group B leaves B, A.
      groups.insert(groups.begin(), std::move(group));
    }
  }
  out.furs.insert(out.furs.begin(), groups.begin(), groups.end());
  return out;
}

engine::Result<std::string> WriteFurLayout(const std::vector<FurInfo>& furs,
                                           const std::filesystem::path& folder, const std::string& name) {
  using Res = engine::Result<std::string>;
  // The name is checked before it becomes part of a path, so a refused name touches nothing on
  // disk.
  if (std::string why = TableFolder::CheckFileName(name + ".bytes"); !why.empty()) {
    return Res::Fail("fur layout name '" + name + "' refused: " + why);
  }
  auto bytes = EncodeFurLayout(furs);
  if (!bytes) return Res::Fail(bytes.error());
  std::filesystem::path path = folder / (name + ".bytes");
  // Replaced through a temporary file, so a failed write never loses the old layout.
  std::string_view data(reinterpret_cast<const char*>(bytes.value().data()), bytes.value().size());
  if (auto written = engine::WriteWholeFile(path.string(), data, "fur layout"); !written) {
    return Res::Fail(written.error());
  }
  return path.string() + ",fur:" + std::to_string(furs.size());
}

}  // namespace Table
