/*
 * Decodes table streams kept as fixtures and compares the rows with known values, then compares
 * our encoder with the same fixtures. The decoding tests cover nulls, spare list capacity, shared
 * strings and characters beyond ASCII. The last test decodes a fixture, encodes the rows again and
 * reads both streams as object graphs, so that it compares class layouts and not bytes.
 * FURRUN_SOURCE_DIR must point at the source tree before the tests run.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>

#include "engine/assets/nrbf/StreamReader.h"
#include "game/boot/tables/TableCodec.h"
#include "tests/support/TestWorld.h"
#include "tools/lib/TableWriter.h"

namespace {

using namespace Table;

std::string FixtureDir() { return std::string(std::getenv("FURRUN_SOURCE_DIR")) + "/tests/fixtures/tables"; }

// A file that cannot be opened gives an empty vector, not an exception.
std::vector<std::uint8_t> Fixture(const std::string& name) {
  std::ifstream in(FixtureDir() + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Tables written by the platform's serializer from C# classes with the game's names.
TEST(ReferenceTables, LevelRowsWithNullsAndSpareCapacity) {
  auto rows = DecodeTable<LevelCfg>(Fixture("LevelCfg.bytes"), "LevelCfg.bytes");
  ASSERT_TRUE(rows) << rows.error();
  ASSERT_EQ(rows.value().size(), 3u) << "the list's capacity is 8; only _size rows exist";
  const LevelCfg& first = rows.value()[0];
  EXPECT_EQ(first.level, "g_start,g_corner_l,g_end");
  EXPECT_EQ(first.adPoints(), nullptr) << "null _adPoints";
  ASSERT_NE(first.scenepos(), nullptr);
  EXPECT_EQ(*first.scenepos(), (std::vector<float>{1.5f, -2.25f, 1e-7f})) << "a float list with capacity 6";
  const LevelCfg& second = rows.value()[1];
  EXPECT_EQ(second.level, first.level) << "a shared string instance";
  EXPECT_EQ(second.floor, "") << "null string reads as empty";
  ASSERT_NE(second.adPoints(), nullptr);
  // The last item is the largest 32-bit signed integer, and -7 covers the sign.
  EXPECT_EQ(*second.adPoints(), (std::vector<int>{2, -7, 2147483647}));
  EXPECT_EQ(second.rewardScene, "VacuumScene");
  EXPECT_EQ(rows.value()[2].scenepos(), nullptr);
  EXPECT_EQ(rows.value()[2].isauto, 0);
}

TEST(ReferenceTables, SkinsNamesChatAndFurLayout) {
  auto skins = DecodeTable<SkinInfoCfg>(Fixture("SkinInfoCfg.bytes"), "SkinInfoCfg.bytes");
  ASSERT_TRUE(skins) << skins.error();
  ASSERT_EQ(skins.value().size(), 2u);
  EXPECT_TRUE(skins.value()[0].isMan);
  EXPECT_EQ(skins.value()[0].backFurRemoveEffectPrefab, "fx_rm");
  EXPECT_EQ(skins.value()[1].furMaterialIndex, 7);
  EXPECT_EQ(skins.value()[1].icon, "") << "one of many consecutive null members";
  EXPECT_EQ(skins.value()[1].unlockCondition, 1500);

  auto names = DecodeTable<Name>(Fixture("Name.bytes"), "Name.bytes");
  ASSERT_TRUE(names) << names.error();
  // A repeated name stays a separate row.
  EXPECT_EQ(names.value(), (std::vector<Name>{{"Ann"}, {"李雷"}, {"Ann"}}));

  auto chat = DecodeTable<StoryChatCfg>(Fixture("StoryChatCfg.bytes"), "StoryChatCfg.bytes");
  ASSERT_TRUE(chat) << chat.error();
  ASSERT_NE(chat.value()[0].text(), nullptr);
  // The empty middle entry keeps its place. The next row's list is present but empty, which must
  // read as a non-null pointer, unlike a null member.
  EXPECT_EQ(*chat.value()[0].text(), (std::vector<std::string>{"你好!", "", "bye"}));
  ASSERT_NE(chat.value()[1].text(), nullptr);
  EXPECT_TRUE(chat.value()[1].text()->empty());

  testing_support::TempDir dir;
  {
    auto bytes = Fixture("FurLayout.bytes");
    // LoadBytes takes a folder and a name without the extension, so the fixture is copied under
    // the name it looks for.
    std::ofstream(dir.File("new_man_01.bytes"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  auto furs = FurInfoCfg::LoadBytes(TableFolder(dir.path()), "new_man_01");
  ASSERT_TRUE(furs) << furs.error();
  ASSERT_EQ(furs.value().size(), 4u);
  EXPECT_EQ(furs.value()[0].flag, u'p');
  EXPECT_EQ(furs.value()[0].parent, "Body/bei_1");
  EXPECT_EQ(furs.value()[1].rotateX, 0.70710677f);
  EXPECT_EQ(furs.value()[1].scaleZ, 0.5f);
  EXPECT_EQ(furs.value()[2].flag, u'\u00e9');
  // A flag is one UTF-16 unit, so a value beyond one byte, such as U+4E2D, must come through
  // whole.
  EXPECT_EQ(furs.value()[3].flag, u'\u4e2d');
}

// Our writer declares the same classes, member names and member types as the platform's writer
// (library names aside), so any reader of those streams reads ours.
TEST(ReferenceTables, OurLayoutsMatchThePlatformWriters) {
  // Maps each class name to its members in stream order with their type codes; the values play no
  // part.
  auto layouts = [](const std::vector<std::uint8_t>& bytes) {
    std::map<std::string, std::vector<std::pair<std::string, int>>> out;
    auto g = engine::nrbf::ReadStream(bytes, "x");
    EXPECT_TRUE(g) << g.error();
    for (const auto& n : g.value().nodes()) {
      if (auto* c = n.asClass()) {
        // Cuts at the first ', '. Without one, find gives npos and substr keeps the whole name.
        std::string name = c->layout->name.substr(0, c->layout->name.find(", "));  // drop the library
        auto& members = out[name + (c->layout->system ? " (system)" : "")];
        // Many objects can share a class, so the list is refilled for each one instead of growing.
        members.clear();
        for (std::size_t i = 0; i < c->layout->memberNames.size(); ++i) {
          members.emplace_back(c->layout->memberNames[i], static_cast<int>(c->layout->memberTypes[i].binary));
        }
      }
    }
    return out;
  };
  auto ours = [](const auto& rows) { return EncodeTable(rows).value(); };
  // Encoding the fixture's own rows keeps the two streams alike in which lists are null, and so in
  // which wrapper classes occur.
  auto level = DecodeTable<LevelCfg>(Fixture("LevelCfg.bytes"), "l").value();
  EXPECT_EQ(layouts(ours(level)), layouts(Fixture("LevelCfg.bytes")));
  auto chat = DecodeTable<StoryChatCfg>(Fixture("StoryChatCfg.bytes"), "c").value();
  EXPECT_EQ(layouts(ours(chat)), layouts(Fixture("StoryChatCfg.bytes")));
  auto furs = DecodeFurLayout(Fixture("FurLayout.bytes"), "f").value();
  furs[3].parent = "x";  // the platform's stream has a null here, ours an empty string: same layout
  EXPECT_EQ(layouts(EncodeFurLayout(furs).value()), layouts(Fixture("FurLayout.bytes")));
}

}  // namespace
