/*
 * Loads fur layouts and turns down those a runner could not use. LoadUsableFurLayout decodes the
 * copies of a file in search order and passes each decoded one to FurLayoutProblem, which scans
 * the records once, counting flags, and returns the first problem as text. FurGroupNumber supplies
 * the naming rule that the scan applies to 'p' records.
 */
#include "game/boot/tables/FurLayoutCheck.h"

#include <charconv>
#include <cmath>

#include "game/boot/tables/FirstIntact.h"
#include "game/boot/tables/TableCodec.h"

namespace Table {

int FurGroupNumber(const std::string& name) {
  auto cut = name.rfind('_');
  if (cut == std::string::npos) return -1;
  int n = -1;
  const char* end = name.data() + name.size();
  auto [at, ec] = std::from_chars(name.data() + cut + 1, end, n);
  // The whole tail must be digits: "bei_3x" stops at 'x', "bei_" has nothing to parse and "bei_-4"
  // is negative, so each gives -1.
  if (ec != std::errc() || at != end || n < 0) return -1;
  return n;
}

std::string FurLayoutProblem(const std::vector<FurInfo>& furs) {
  if (furs.empty()) return "the layout has no records";
  // The first record decides the kind of layout: one that opens with a 'p' record skips the limb
  // and back checks below.
  const bool byGroup = furs.front().flag == u'p';
  int limbs = 0, backs = 0, groups = 0;
  for (std::size_t i = 0; i < furs.size(); ++i) {
    const FurInfo& r = furs[i];
    const std::string where = "record " + std::to_string(i) + " ('" + r.parent + "'): ";
    for (float v :
         {r.posX, r.posY, r.posZ, r.rotateX, r.rotateY, r.rotateZ, r.rotateW, r.scaleX, r.scaleY, r.scaleZ}) {
      if (!std::isfinite(v)) return where + "a pose number is not finite";
    }
    const float len2 =
        r.rotateX * r.rotateX + r.rotateY * r.rotateY + r.rotateZ * r.rotateZ + r.rotateW * r.rotateW;
    // A length under about 1e-6 counts as zero, since such a rotation has no usable direction.
    if (!(len2 > 1e-12f)) return where + "the rotation is a zero quaternion";
    if (r.flag == u'q') ++limbs;
    if (r.flag == u'b') ++backs;
    if (r.flag == u'p') {
      ++groups;
      // Without a '/', rfind gives npos and adding 1 wraps to 0, so the whole parent is the group
      // name.
      const std::string group = r.parent.substr(r.parent.rfind('/') + 1);
      if (FurGroupNumber(group) < 0) return where + "group '" + group + "' has no number after its last '_'";
    }
  }
  if (byGroup) return groups > 0 ? std::string() : "the layout has no groups";
  // Growth fills the limbs before the back: with no limbs the start's fur fills the back, a full body.
  if (limbs == 0) return "the layout has no limb strands ('q')";
  if (backs == 0) return "the layout has no back strands ('b')";
  return {};
}

engine::Result<std::vector<FurInfo>> LoadUsableFurLayout(const TableFolder& folder,
                                                         const std::string& fileName) {
  return LoadFirstIntact<std::vector<FurInfo>>(
      folder, fileName + ".bytes", [](const std::vector<std::uint8_t>& bytes, const std::string& path) {
        auto furs = DecodeFurLayout(bytes, path);
        if (!furs) return furs;
        // Checking inside the callback makes an unusable copy count as damaged, so the search goes
        // on to the next folder.
        if (std::string why = FurLayoutProblem(furs.value()); !why.empty())
          return engine::Result<std::vector<FurInfo>>::Fail(path + ": " + why);
        return furs;
      });
}

}  // namespace Table
