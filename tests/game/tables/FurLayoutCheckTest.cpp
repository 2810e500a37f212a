// Fur layouts a runner cannot use are refused with the first bad record named, and the next copy in
// the search path is read instead.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "game/boot/tables/FurLayoutCheck.h"
#include "tests/support/TestWorld.h"
#include "tools/lib/TableWriter.h"

namespace {

using Table::FurLayoutProblem;

// The rest of the record keeps its defaults, which must form a valid pose: the rotation's x, y and
// z are zero and w is not, so setting rotateW to 0 alone makes the zero quaternion.
FurInfo Strand(char16_t flag, const std::string& parent = "Bip001 Spine") {
  FurInfo f;
  f.flag = flag;
  f.parent = parent;
  return f;
}

// Two limb strands and a back strand: a usable layout.
std::vector<FurInfo> Usable() { return {Strand(u'q'), Strand(u'q'), Strand(u'b')}; }

struct LayoutCase {
  const char* name;
  // Changes a fresh usable layout in place, or replaces it whole where the case needs other flags.
  std::function<void(std::vector<FurInfo>&)> damage;
  const char* problem;  // empty: usable
};
// GoogleTest finds this by overload lookup and prints the case name instead of raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class FurLayoutCases : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(FurLayoutCases, AreRefusedNamingTheFirstBadRecord) {
  std::vector<FurInfo> furs = Usable();
  GetParam().damage(furs);
  // Compares the whole message, so the record index, counted from 0, and the parent must match
  // too.
  EXPECT_EQ(FurLayoutProblem(furs), GetParam().problem);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FurLayoutCases,
    ::testing::Values(
        LayoutCase{"Usable", [](auto&) {}, ""},
        LayoutCase{"Empty", [](auto& f) { f.clear(); }, "the layout has no records"},
        LayoutCase{"OnlyBackStrands",
                   [](auto& f) {
                     f = {Strand(u'b'), Strand(u'b')};
                   },
                   "the layout has no limb strands ('q')"},
        LayoutCase{"OnlyLimbStrands", [](auto& f) { f = {Strand(u'q')}; },
                   "the layout has no back strands ('b')"},
        LayoutCase{"NanPosition", [](auto& f) { f[1].posY = NAN; },
                   "record 1 ('Bip001 Spine'): a pose number is not finite"},
        LayoutCase{"InfiniteScale", [](auto& f) { f[2].scaleX = INFINITY; },
                   "record 2 ('Bip001 Spine'): a pose number is not finite"},
        LayoutCase{"ZeroQuaternion", [](auto& f) { f[0].rotateW = 0; },
                   "record 0 ('Bip001 Spine'): the rotation is a zero quaternion"},
        LayoutCase{"GroupsNumbered",
                   [](auto& f) {
                     // The group is the last part of the parent path, here 'qita_2' with number 2.
                     // With a 'p' record present this layout passes though it has no 'b' strand.
                     f = {Strand(u'p', "Bip001 Spine/qita_2"), Strand(u'q', "qita_2")};
                   },
                   ""},
        LayoutCase{"GroupWithoutANumber",
                   [](auto& f) {
                     // Record 0 has a valid group, so the check must go on and name record 1.
                     f = {Strand(u'p', "Bip001 Spine/qita_2"), Strand(u'p', "Bip001 Spine/qita")};
                   },
                   "record 1 ('Bip001 Spine/qita'): group 'qita' has no number after its last '_'"},
        LayoutCase{"GroupNumberWithText", [](auto& f) { f = {Strand(u'p', "Bip001 Spine/qita_2a")}; },
                   "record 0 ('Bip001 Spine/qita_2a'): group 'qita_2a' has no number after its last '_'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FurLayoutLoad, AnUnusableCopyGivesWayToTheNextInTheSearchPath) {
  testing_support::TempDir dir;
  // Returns void because ASSERT_TRUE can only leave a function with no result; a failure ends this
  // lambda, not the test.
  auto write = [&](const std::string& file, const std::vector<FurInfo>& furs) {
    auto bytes = Table::EncodeFurLayout(furs);
    ASSERT_TRUE(bytes.ok()) << bytes.error();
    dir.Write(file, std::string(bytes.value().begin(), bytes.value().end()));
  };
  // The content folder is read first and its copy lacks limb strands; the built folder holds the
  // usable one.
  write("content/man_01.bytes", {Strand(u'b')});
  write("built/man_01.bytes", Usable());
  Table::TableFolder folder(dir.File("content"), {dir.File("built")});
  testing_support::LogCapture log;
  auto furs = Table::LoadUsableFurLayout(folder, "man_01");
  ASSERT_TRUE(furs) << furs.error();
  EXPECT_EQ(furs.value(), Usable());
  EXPECT_TRUE(log.HasError(dir.File("content/man_01.bytes") +
                           ": the layout has no limb strands ('q'); using " +
                           dir.File("built/man_01.bytes")));

  // With no usable copy the first one's problem is the answer, and nothing is logged for it here.
  write("built/man_01.bytes", {});
  // Both copies are now unusable for different reasons, which shows that the error comes from the
  // first.
  furs = Table::LoadUsableFurLayout(folder, "man_01");
  ASSERT_FALSE(furs);
  EXPECT_EQ(furs.error(), dir.File("content/man_01.bytes") + ": the layout has no limb strands ('q')");
}

}  // namespace
