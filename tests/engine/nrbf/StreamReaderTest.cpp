/*
 * Decodes streams and checks the resulting graph node by node. The first group reads fixture files
 * and follows references from the root down to lists, strings and inline value records. The second
 * group assembles streams with StreamBytes to reach record kinds and sizes the fixtures lack, and
 * sends some of them on through WriteStream and GraphToJson. Members hold either a primitive value
 * or an id, so the tests resolve ids through Graph::Find or the ClassAt helper before looking at
 * an object. The last tests cover small streams that stand for huge results.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "engine/assets/nrbf/GraphJson.h"
#include "engine/assets/nrbf/ListView.h"
#include "engine/assets/nrbf/StreamReader.h"
#include "engine/assets/nrbf/StreamWriter.h"
#include "tests/engine/nrbf/StreamBytes.h"

namespace {

using namespace engine::nrbf;
using nrbf_test::StreamBytes;

// FURRUN_SOURCE_DIR must be set, because a std::string cannot be built from a null pointer.
std::vector<std::uint8_t> ReaderFixture(const std::string& name) {
  std::string path = std::string(std::getenv("FURRUN_SOURCE_DIR")) + "/tests/fixtures/tables/" + name;
  std::ifstream in(path, std::ios::binary);
  // EXPECT rather than ASSERT, since GoogleTest's fatal assertions return without a value and so
  // compile only in void functions.
  EXPECT_TRUE(in) << path;
  return {std::istreambuf_iterator<char>(in), {}};
}

// Resolves a member or array item to the class object it refers to. The value must be a reference
// to a class node: the expectation reports anything else but does not stop the function. The
// result lives inside the graph, so it must not outlive it.
const ClassObject& ClassAt(const Graph& g, const Value& v) {
  const Node* n = v.isReference() ? g.Find(v.ref()) : nullptr;
  EXPECT_TRUE(n && n->asClass());
  return *n->asClass();
}

// Streams written by the platform's serializer decode, and their shapes come out as written.
TEST(ReferenceStreams, LevelTableKeepsCapacitySharedStringsAndNulls) {
  auto bytes = ReaderFixture("LevelCfg.bytes");
  auto read = ReadStream(bytes, "LevelCfg.bytes");
  ASSERT_TRUE(read) << read.error();
  const Graph& g = read.value();
  const ClassObject& root = *g.root()->asClass();
  EXPECT_EQ(root.layout->name, "Table.AllLevelCfg");
  const ClassObject& list = ClassAt(g, *root.Member("LevelCfgs"));
  // Goes to the backing array directly, because ListItems below returns only the live part and
  // would hide the spare capacity.
  const Node& itemsNode = *g.Find(list.Member("_items")->ref());
  EXPECT_EQ(itemsNode.asArray()->items.size(), 8u) << "capacity, not count";
  EXPECT_EQ(itemsNode.asArray()->element, MemberType::Class("Table.LevelCfg", root.layout->library));
  // ListItems stops at the list's own count, so it gives 3 of the 8 slots. The loop below confirms
  // that slots 3-7 are null padding.
  auto items = ListItems(g, list);
  ASSERT_TRUE(items) << items.error();
  ASSERT_EQ(items.value().size(), 3u);
  for (std::size_t i = 3; i < 8; ++i) EXPECT_TRUE(itemsNode.asArray()->items[i].isNull());

  const ClassObject& first = ClassAt(g, items.value()[0]);
  const ClassObject& second = ClassAt(g, items.value()[1]);
  // Compares the layout pointers, not their contents, so equal copies would not pass.
  EXPECT_EQ(first.layout, second.layout) << "the second row refers back to the first row's layout";
  // Must hold before ref() is called on the member in the next lines.
  ASSERT_TRUE(first.Member("level")->isReference());
  EXPECT_EQ(first.Member("level")->ref(), second.Member("level")->ref()) << "one shared string instance";
  EXPECT_EQ(g.Find(first.Member("level")->ref())->asString()->text, "g_start,g_corner_l,g_end");
  EXPECT_TRUE(first.Member("_adPoints")->isNull());
  EXPECT_TRUE(second.Member("floor")->isNull());

  // The float list: wrapper -> system generic list -> primitive array longer than the count.
  const ClassObject& wrapper = ClassAt(g, *first.Member("_scenepos"));
  const ClassObject& floats = ClassAt(g, *wrapper.Member("<item>k__BackingField"));
  EXPECT_TRUE(floats.layout->system);
  auto values = ListItems(g, floats);
  ASSERT_TRUE(values);
  ASSERT_EQ(values.value().size(), 3u);
  // Elements of a primitive array are stored as values in the items, so there is no id to resolve
  // as there is for the rows above.
  EXPECT_EQ(values.value()[0], Value::Float(1.5f));
  EXPECT_EQ(values.value()[2], Value::Float(1e-7f));
  // Six slots for three live floats: the count and the capacity differ for primitive lists too.
  EXPECT_EQ(g.Find(floats.Member("_items")->ref())->asArray()->items.size(), 6u);
}

TEST(ReferenceStreams, FurLayoutHasInlineValueRecordsWithChars) {
  auto bytes = ReaderFixture("FurLayout.bytes");
  auto read = ReadStream(bytes, "FurLayout.bytes");
  ASSERT_TRUE(read) << read.error();
  const Graph& g = read.value();
  const ArrayObject& furs = *g.Find(g.root()->asClass()->Member("furs")->ref())->asArray();
  ASSERT_EQ(furs.items.size(), 4u);
  // In UTF-8 these take one, one, two and three bytes, yet each is a single UTF-16 unit. A reader
  // that assumed a fixed width would lose its place in the fields that follow.
  const char16_t flags[] = {u'p', u'b', u'\u00e9', u'\u4e2d'};
  for (std::size_t i = 0; i < 4; ++i) {
    const ClassObject& fur = ClassAt(g, furs.items[i]);
    // Value-type elements sit inline in the array's data, but the graph still gives each one a
    // node, so ClassAt works on them as on ordinary objects.
    EXPECT_TRUE(fur.valueType);
    EXPECT_EQ(fur.layout->name, "FurInfo");
    EXPECT_EQ(*fur.Member("flag"), Value::Char(flags[i])) << i;
  }
  EXPECT_TRUE(ClassAt(g, furs.items[3]).Member("parent")->isNull());
  EXPECT_EQ(*ClassAt(g, furs.items[1]).Member("rotateX"), Value::Float(0.70710677f));
}

TEST(ReferenceStreams, LongNullRunsAndStringListsWithNulls) {
  auto names = ReadStream(ReaderFixture("Name.bytes"), "Name.bytes");
  ASSERT_TRUE(names) << names.error();
  const Graph& g = names.value();
  const ClassObject& list = ClassAt(g, *g.root()->asClass()->Member("Names"));
  const ArrayObject& items = *g.Find(list.Member("_items")->ref())->asArray();
  // With 3 live entries, 297 empty slots follow, more than the one-byte run count can express in a
  // single record.
  EXPECT_EQ(items.items.size(), 300u);
  auto live = ListItems(g, list);
  ASSERT_EQ(live.value().size(), 3u);
  // Equal ids mean one string node used in two places, where equal text alone could also come from
  // two copies.
  EXPECT_EQ(live.value()[0].ref(), live.value()[2].ref()) << "the same record twice";
  // ASSERT stops at the first wrong slot instead of reporting up to 297 of them.
  for (std::size_t i = 3; i < 300; ++i) ASSERT_TRUE(items.items[i].isNull()) << i;

  auto chat = ReadStream(ReaderFixture("StoryChatCfg.bytes"), "StoryChatCfg.bytes");
  ASSERT_TRUE(chat) << chat.error();
  // Collects the text of all string nodes without following a path from the root, so this check
  // does not depend on how the table is laid out.
  std::set<std::string> texts;
  for (const Node& n : chat.value().nodes()) {
    if (n.asString()) texts.insert(n.asString()->text);
  }
  EXPECT_TRUE(texts.count("你好!"));
}

// Record shapes the platform's writer does not emit for our classes, built by hand.
TEST(HandBuiltStreams, UntypedSystemClassesAndGeneralArrays) {
  StreamBytes s;
  s.header().library(2);
  // Root: untyped class record (values are all records) with three members.
  s.rec(RecordType::ClassWithMembers).i32(1).str("Root").i32(4).str("a").str("b").str("c").str("d").i32(2);
  // This class record lists member names but no types, so a primitive value has to bring its own
  // type code. Code 11 is followed by a four-byte float.
  s.rec(RecordType::MemberPrimitiveTyped).u8(11).f32(2.5f);
  s.rec(RecordType::MemberReference).i32(10);  // forward reference
  s.rec(RecordType::BinaryObjectString).i32(3).str("text");
  s.rec(RecordType::MemberReference).i32(3);  // backward reference to the string just read
  // Object 10: a 2 x 2 rectangular array of Int32 with lower bounds.
  s.rec(RecordType::BinaryArray).i32(10).u8(5).i32(2).i32(2).i32(2).i32(1).i32(1).u8(0).u8(8);
  // Row by row, with the last index moving fastest: the JSON below shows [[1,2],[3,4]], and
  // items[3] is the 4.
  s.i32(1).i32(2).i32(3).i32(4);
  // An unreferenced system class without types, then an object array with both null runs.
  s.rec(RecordType::SystemClassWithMembers).i32(11).str("System.Thing").i32(1).str("x");
  // The value of member "x" of object 11. Without it the next record would be taken as that
  // member.
  s.rec(RecordType::ObjectNull);
  s.rec(RecordType::ArraySingleObject).i32(12).i32(5);
  // The two runs fill 2 + 2 of the five slots, and the reference after them takes the last one.
  // The first run has a one-byte count and the second a four-byte count.
  s.rec(RecordType::ObjectNullMultiple256).u8(2).rec(RecordType::ObjectNullMultiple).i32(2);
  s.rec(RecordType::MemberReference).i32(11);
  s.end();
  auto read = ReadStream(s.bytes, "hand");
  ASSERT_TRUE(read) << read.error();
  const Graph& g = read.value();
  const ClassObject& root = *g.root()->asClass();
  EXPECT_FALSE(root.layout->hasTypes);
  EXPECT_EQ(root.layout->library, "Lib");
  EXPECT_EQ(*root.Member("a"), Value::Float(2.5f));
  // The string was written inline in member "c" but is stored as a node, so the member holds its
  // id just as "d" does.
  EXPECT_EQ(root.Member("c")->ref(), 3);
  EXPECT_EQ(root.Member("d")->ref(), 3);
  const ArrayObject& grid = *g.Find(10)->asArray();
  EXPECT_EQ(grid.shape, ArrayShape::RectangularOffset);
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(grid.lowerBounds, (std::vector<std::int32_t>{1, 1}));
  EXPECT_EQ(grid.items[3], Value::Int32(4));
  const ArrayObject& objects = *g.Find(12)->asArray();
  ASSERT_EQ(objects.items.size(), 5u);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(objects.items[static_cast<std::size_t>(i)].isNull());
  EXPECT_EQ(objects.items[4].ref(), 11);
  EXPECT_TRUE(g.Find(11)->asClass()->layout->system);

  auto json = GraphToJson(g);
  ASSERT_TRUE(json);
  // The text repeats for "c" and "d" because JSON has no references. Objects 11 and 12 do not
  // appear, as nothing reachable from the root refers to them, and the lower bounds leave no trace
  // in the output.
  EXPECT_EQ(json.value().dump(), R"({"a":2.5,"b":[[1,2],[3,4]],"c":"text","d":"text"})");
  // The writer keeps these shapes: untyped records, offset rectangular arrays, object arrays.
  auto written = WriteStream(g);
  ASSERT_TRUE(written) << written.error();
  auto again = ReadStream(written.value(), "rewritten");
  ASSERT_TRUE(again) << again.error();
  // Found through member "b" and not through id 10, since the writer may give objects new ids.
  const ArrayObject& grid2 =
      *again.value().Find(again.value().root()->asClass()->Member("b")->ref())->asArray();
  EXPECT_EQ(grid2.shape, ArrayShape::RectangularOffset);
  EXPECT_EQ(grid2.lengths, grid.lengths);
  EXPECT_EQ(grid2.lowerBounds, grid.lowerBounds);
  EXPECT_EQ(grid2.items, grid.items);
  EXPECT_FALSE(again.value().root()->asClass()->layout->hasTypes);
  EXPECT_EQ(GraphToJson(again.value()).value(), json.value());
}

TEST(HandBuiltStreams, EveryPrimitiveTypeDecodes) {
  StreamBytes s;
  s.header().library(2);
  // The length must match the number of typed calls below, one slot each.
  s.rec(RecordType::ArraySingleObject).i32(1).i32(13);
  // Writes one element of the object array: a record that names its type code, then the raw
  // little-endian bytes. Codes 8 and 11, Int32 and float, are not listed here; the test above
  // reads both.
  auto typed = [&](std::uint8_t type, std::initializer_list<std::uint8_t> raw) {
    s.rec(RecordType::MemberPrimitiveTyped).u8(type).raw(raw);
  };
  typed(1, {1});                                                // Boolean
  typed(2, {200});                                              // Byte
  typed(3, {0xE4, 0xB8, 0xAD});                                 // Char U+4E2D
  typed(5, {4, '1', '.', '2', '5'});                            // Decimal
  typed(6, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F});                     // Double 1.0
  typed(7, {0xFE, 0xFF});                                       // Int16 -2
  typed(9, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});   // Int64 -1
  typed(10, {0x80});                                            // SByte -128
  typed(12, {1, 0, 0, 0, 0, 0, 0, 0});                          // TimeSpan 1
  typed(13, {2, 0, 0, 0, 0, 0, 0, 0});                          // DateTime 2
  typed(14, {0xFF, 0xFF});                                      // UInt16
  typed(15, {0xFF, 0xFF, 0xFF, 0xFF});                          // UInt32
  typed(16, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});  // UInt64
  s.end();
  auto read = ReadStream(s.bytes, "prims");
  ASSERT_TRUE(read) << read.error();
  const auto& v = read.value().root()->asArray()->items;
  ASSERT_EQ(v.size(), 13u);
  EXPECT_TRUE(v[0].asBool());
  EXPECT_EQ(v[1].asUnsigned(), 200u);
  EXPECT_EQ(v[2].asChar(), u'\u4e2d');
  // A decimal travels as length-prefixed text, and the text is fetched through the graph rather
  // than from the value alone.
  EXPECT_EQ(read.value().DecimalText(v[3]), "1.25");
  EXPECT_EQ(v[4].asDouble(), 1.0);
  EXPECT_EQ(v[5].asSigned(), -2);
  EXPECT_EQ(v[6].asSigned(), -1);
  // The single byte 0x80 has to be sign-extended; read as unsigned it would be 128.
  EXPECT_EQ(v[7].asSigned(), -128);
  EXPECT_EQ(v[8], Value::Signed(PrimitiveType::TimeSpan, 1));
  EXPECT_EQ(v[9], Value::Signed(PrimitiveType::DateTime, 2));
  // The three unsigned maxima have all bits set, so an accidental sign extension or a narrower
  // read would show up as a different number.
  EXPECT_EQ(v[10].asUnsigned(), 0xFFFFu);
  EXPECT_EQ(v[11].asUnsigned(), 0xFFFFFFFFu);
  EXPECT_EQ(v[12].asUnsigned(), 0xFFFFFFFFFFFFFFFFull);
}

TEST(HandBuiltStreams, EmptyInnerDimensionsCountTowardsTheJsonBudget) {
  // A 100,000,000 x 0 rectangular array has no items on disk but expands to that many empty arrays.
  StreamBytes s;
  s.header().library(2);
  // The element count is 100,000,000 * 0 = 0, so no data follows and the reader has nothing to
  // refuse. The cost appears only when the outer dimension is expanded.
  s.rec(RecordType::BinaryArray).i32(1).u8(2).i32(2).i32(100'000'000).i32(0).u8(0).u8(8);
  s.end();
  auto read = ReadStream(s.bytes, "flat");
  ASSERT_TRUE(read) << read.error();
  // The limit has to count the empty inner arrays as well, since counting items alone would give
  // 0.
  auto json = GraphToJson(read.value(), 1000);
  ASSERT_FALSE(json);
  EXPECT_NE(json.error().find("more than 1000 values"), std::string::npos);
}

TEST(HandBuiltStreams, SharedLongStringsCountTowardsTheJsonBudgetByLength) {
  // 400 references to one 127-byte string: 800 values by count, but 400 copies of its text.
  StreamBytes s;
  s.header();
  s.rec(RecordType::ArraySingleObject).i32(1).i32(400);
  // The length prefix carries seven bits per byte and str writes a single byte, so 127 is the
  // longest text this helper can encode.
  s.rec(RecordType::BinaryObjectString).i32(2).str(std::string(127, 'x'));
  // Starts at 1 because the string record itself already fills slot 0.
  for (int i = 1; i < 400; ++i) s.rec(RecordType::MemberReference).i32(2);
  s.end();
  auto read = ReadStream(s.bytes, "strings");
  ASSERT_TRUE(read) << read.error();
  // The same graph passes at 10,000 and fails at 1000. The text adds up to 400 * 127 = 50,800
  // bytes, so length is charged at less than one value per byte.
  EXPECT_TRUE(GraphToJson(read.value(), 10'000));
  auto json = GraphToJson(read.value(), 1000);
  ASSERT_FALSE(json);
  EXPECT_NE(json.error().find("more than 1000 values"), std::string::npos);
}

TEST(HandBuiltStreams, HugeRectangularLengthsAreRefusedNotWrappedToNothing) {
  // 2^20 x 2^20 x 2^25 elements: a product that wraps to 0 in 64 bits would read no items and leave
  // the array's shape pointing past them.
  StreamBytes s;
  s.header().library(2);
  // Each length is a valid positive Int32, and the first two multiply to 2^40. Only the third
  // takes the product to 2^65, which is 0 modulo 2^64, so the overflow must be caught during the
  // multiplication and not by looking at the result.
  s.rec(RecordType::BinaryArray).i32(1).u8(2).i32(3).i32(1 << 20).i32(1 << 20).i32(1 << 25).u8(0).u8(1);
  s.end();
  auto read = ReadStream(s.bytes, "huge");
  ASSERT_FALSE(read);
  // These elements are not primitive, yet the message is the one about fitting, not the one about
  // the value budget that a product of 10^15 gives.
  EXPECT_NE(read.error().find("cannot fit"), std::string::npos) << read.error();
}

}  // namespace
