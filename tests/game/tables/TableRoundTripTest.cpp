/*
 * Sends sample rows of each table record type through the binary stream and through JSON text, and
 * expects them back equal. Each type supplies its rows through a specialisation of Sample, and one
 * typed test runs the same encode, decode and compare path over all of them, then repeats the
 * stream part with no rows. The other two tests cover what that path does not show: how the level
 * wrappers read when something inside them is null, and the fur layout, which has its own encode
 * and decode pair. Each test builds its own rows, so none depends on another having run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/assets/nrbf/StreamReader.h"
#include "game/boot/tables/TableCodec.h"
#include "game/boot/tables/TableCodec.inl"
#include "tools/lib/TableWriter.h"

namespace {

using namespace Table;

// Rows that exercise every member kind: nulls and empties, extremes, non-ASCII text.
std::vector<LevelCfg> Levels() {
  LevelCfg a;
  a.id = 1;
  a.isauto = 1;
  a.environment = 2;
  a.floor = "floor_grass";
  a.level = "g_start,g_bend,g_end";
  // Float == treats -0 and 0 as equal, so a lost sign would pass a plain comparison; the
  // LevelTable test checks this element with signbit instead.
  a._scenepos = floatArray{std::vector<float>{0.1f, -0.0f, std::numeric_limits<float>::max()}};
  a._adPoints = intArray{std::vector<int>{2, std::numeric_limits<int>::min()}};
  // This row leaves _scenepos and _adPoints unset. The LevelTable test relies on finding it at
  // index 1.
  LevelCfg b;
  b.id = 2;
  b.level = "levels/whole.prefab";
  b.rewardScene = "VacuumScene";
  return {a, b};
}

// Declared without a body, so a type added to TableTypes does not build until it has a
// specialisation here.
template <class R>
std::vector<R> Sample();
template <>
std::vector<LevelCfg> Sample() {
  return Levels();
}
template <>
std::vector<EnvironmentCfg> Sample() {
  EnvironmentCfg e;
  e.id = 1;
  e.name = "草地";
  e.skybox = "Materials/sky_day";
  e.skycolor = "88CCFFFF";
  e.fogdistancemin = 12.5f;
  e.fogdistancemax = 80;
  e.fence = 1;
  e.replacesrcmats = "road|wall";
  e.replacedestmats = "Materials/road_b|Materials/wall_b";
  // The default-constructed second row covers members that were never assigned.
  return {e, EnvironmentCfg{}};
}
template <>
std::vector<Name> Sample() {
  return {Name{"Ann"}, Name{""}, Name{"李雷"}};
}
template <>
std::vector<PropCfg> Sample() {
  return {PropCfg{1, true, 300, "icon_p1", "logo_p1", "a tip"}, PropCfg{2, false, 0, "", "", ""}};
}
template <>
std::vector<SignCfg> Sample() {
  return {SignCfg{1, 1, "gold", 0, 100}, SignCfg{2, 2, "skin", 6, 1}};
}
template <>
std::vector<SkinInfoCfg> Sample() {
  SkinInfoCfg s;
  s.id = 1;
  s.model = "man_01";
  s.isMan = true;
  s.furMaterialIndex = 7;
  s.backFurAddEffectPrefab = "fx_back_add";
  s.unlockType = 2;
  s.unlockCondition = 2500;
  return {s, SkinInfoCfg{}};
}
template <>
std::vector<StoryCfg> Sample() {
  StoryCfg s;
  s.id = 1;
  s.whenToShow = 3;
  s.model = "npc/girl";
  s._group = intArray{std::vector<int>{1, 2, 3}};
  s.actionIndex = 0.75f;
  s.actionBtn = "btn_kiss";
  return {s, StoryCfg{}};
}
template <>
std::vector<StoryChatCfg> Sample() {
  StoryChatCfg c;
  c.id = 1;
  c.talker = "player";
  c._text = stringArray{std::vector<std::string>{"你好", "", "bye"}};
  // The second row's list is present but has no elements, a different case from the null list in
  // the LevelTable test.
  return {c, StoryChatCfg{2, "npc", stringArray{std::vector<std::string>{}}}};
}
template <>
std::vector<skinroom> Sample() {
  return {skinroom{1, 1, "sofa", 200, "tip_sofa", "A sofa", 1}, skinroom{1, 2, "sofa_2", 400, "", "", 1}};
}

template <class R>
class EveryTable : public ::testing::Test {};
using TableTypes = ::testing::Types<EnvironmentCfg, LevelCfg, Name, PropCfg, SignCfg, SkinInfoCfg, StoryCfg,
                                    StoryChatCfg, skinroom>;
TYPED_TEST_SUITE(EveryTable, TableTypes);

TYPED_TEST(EveryTable, RoundTripsThroughStreamAndSource) {
  using R = TypeParam;
  const std::vector<R> rows = Sample<R>();
  auto bytes = EncodeTable(rows);
  ASSERT_TRUE(bytes) << bytes.error();
  auto back = DecodeTable<R>(bytes.value(), "t.bytes");
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(back.value(), rows);

  // Dumping to text and parsing again, rather than passing the JSON object straight on, makes the
  // floats and non-ASCII strings survive their written form too.
  auto fromSource = RowsFromJson<R>(nlohmann::json::parse(RowsToJson(rows).dump()));
  ASSERT_TRUE(fromSource) << fromSource.error();
  EXPECT_EQ(fromSource.value(), rows);

  // The stream's class names are the game's: "Table." + record, container "Table.All...".
  auto graph = engine::nrbf::ReadStream(bytes.value(), "t.bytes");
  ASSERT_TRUE(graph);
  EXPECT_EQ(graph.value().root()->asClass()->layout->name, detail::SchemaOf<R>::value.container);

  // A table with no rows must still encode to a stream that decodes successfully to an empty list,
  // not to an error.
  auto empty = EncodeTable(std::vector<R>{});
  ASSERT_TRUE(empty);
  auto none = DecodeTable<R>(empty.value(), "e.bytes");
  ASSERT_TRUE(none) << none.error();
  EXPECT_TRUE(none.value().empty());
}

TEST(LevelTable, WrapperPropertiesYieldNullForNullMembers) {
  std::vector<LevelCfg> levels = Levels();
  levels[1]._adPoints = intArray{};  // a wrapper whose list is null
  auto bytes = EncodeTable(levels);
  auto rows = DecodeTable<LevelCfg>(bytes.value(), "l.bytes").value();
  ASSERT_NE(rows[0].scenepos(), nullptr);
  EXPECT_EQ(std::signbit((*rows[0].scenepos())[1]), true) << "-0 survives";
  EXPECT_EQ(rows[1].scenepos(), nullptr) << "null _scenepos";
  EXPECT_TRUE(rows[1]._adPoints.has_value());
  EXPECT_EQ(rows[1].adPoints(), nullptr) << "a wrapper with a null list also reads as null";
}

TEST(FurLayout, RoundTripsWithCharsAndManyRecords) {
  std::vector<FurInfo> furs;
  // In UTF-8 these characters take one byte (p, b, q, x), two (U+00E9) or three (U+4E2D, U+FFFF),
  // and U+FFFF is the largest value a char16_t can hold.
  const char16_t flags[] = {u'p', u'b', u'q', u'x', u'\u00e9', u'\u4e2d', u'\uffff'};
  for (int i = 0; i < 600; ++i) {
    FurInfo f;
    // Most multiples of 0.1f are not exact, so the equality check below notices a float that was
    // rounded on the way.
    f.posX = static_cast<float>(i) * 0.1f;
    f.rotateY = std::sqrt(0.5f);
    f.rotateW = std::sqrt(0.5f);
    f.parent = "Bip001 Spine/" + std::to_string(i % 7);
    f.flag = flags[i % 7];
    furs.push_back(f);
  }
  auto bytes = EncodeFurLayout(furs);
  ASSERT_TRUE(bytes) << bytes.error();
  auto back = DecodeFurLayout(bytes.value(), "f.bytes");
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(back.value(), furs);

  // 0xD800 is one half of a surrogate pair and is no character by itself. A single such record
  // among 600 must make the whole encode fail with an error.
  furs[3].flag = 0xD800;
  auto refused = EncodeFurLayout(furs);
  ASSERT_FALSE(refused);
  EXPECT_NE(refused.error().find("lone surrogate"), std::string::npos) << refused.error();
}

}  // namespace
