/*
 * Checks that a graph survives being written and read again, and that it turns into the expected
 * JSON. Real fixtures go through ReadStream, WriteStream and ReadStream, and the two graphs are
 * compared by JSON and by node counts. Graphs built by hand then pin down choices of the writer,
 * such as shared strings and null runs, and the errors it gives for graphs that contradict their
 * layouts. The JSON tests cover number formatting, member order and the limit on expanded values.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "engine/assets/nrbf/GraphJson.h"
#include "engine/assets/nrbf/StreamReader.h"
#include "engine/assets/nrbf/StreamWriter.h"
#include "tests/engine/nrbf/StreamBytes.h"

namespace {

using namespace engine::nrbf;

std::vector<std::uint8_t> RoundTripFixture(const std::string& name) {
  std::string path = std::string(std::getenv("FURRUN_SOURCE_DIR")) + "/tests/fixtures/tables/" + name;
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Counts of each record kind at the top of a stream's records, found by decoding it again with a
// record-kind census taken from the graph.
std::map<std::string, int> Shapes(const Graph& g) {
  // The keys hold no object ids, so two graphs that differ only in numbering compare equal. Arrays
  // are grouped by the numeric code of their element type, and strings are counted together
  // whatever their text.
  std::map<std::string, int> out;
  for (const Node& n : g.nodes()) {
    if (auto* c = n.asClass()) out[(c->valueType ? "value " : "class ") + c->layout->name]++;
    if (auto* a = n.asArray()) out["array of " + std::to_string(static_cast<int>(a->element.binary))]++;
    if (n.asString()) out["string"]++;
  }
  return out;
}

class ReferenceRoundTrip : public ::testing::TestWithParam<std::string> {};

// A real stream read and written again reads back to the same object graph (same JSON, same node
// shapes), and writing that graph again gives the very same bytes.
TEST_P(ReferenceRoundTrip, ReadWriteReadKeepsTheGraph) {
  auto bytes = RoundTripFixture(GetParam());
  auto first = ReadStream(bytes, GetParam());
  ASSERT_TRUE(first) << first.error();
  // Writing may renumber the objects, so these bytes are not compared directly with the fixture.
  // Only their length is, as an id takes four bytes whatever its value.
  auto written = WriteStream(first.value());
  ASSERT_TRUE(written) << written.error();
  auto second = ReadStream(written.value(), "rewritten");
  ASSERT_TRUE(second) << second.error();
  EXPECT_EQ(GraphToJson(first.value()).value(), GraphToJson(second.value()).value());
  EXPECT_EQ(Shapes(first.value()), Shapes(second.value()));
  // The second graph already has the writer's numbering, so writing it once more must change
  // nothing.
  auto again = WriteStream(second.value());
  ASSERT_TRUE(again);
  EXPECT_EQ(again.value(), written.value());
  // The platform's writer and ours agree on layout: same size to within the id renumbering.
  EXPECT_EQ(written.value().size(), bytes.size()) << "the same records, so the same length";
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ReferenceRoundTrip,
                         ::testing::Values("LevelCfg.bytes", "SkinInfoCfg.bytes", "StoryChatCfg.bytes",
                                           "Name.bytes", "FurLayout.bytes"));

TEST(Writer, SharesStringsInlinesValueTypesAndRunsNulls) {
  Graph g;
  auto layout = std::make_shared<ClassLayout>();
  layout->name = "P";
  layout->library = "Lib";
  layout->memberNames = {"s", "t", "n"};
  layout->memberTypes = {MemberType::String(), MemberType::String(), MemberType::Object()};
  auto point = std::make_shared<ClassLayout>();
  point->name = "V";
  point->library = "Lib";
  point->memberNames = {"c"};
  point->memberTypes = {MemberType::Primitive(PrimitiveType::Char)};
  // Add hands out the id that references use, so the string, the value object and the array are
  // added before whatever points to them.
  std::int32_t text = g.Add(StringObject{"shared"});
  ArrayObject values;
  values.element = MemberType::Class("V", "Lib");
  values.lengths = {300};
  // The new items start out null, so slots 0-298 form a single run in front of the one real
  // element.
  values.items.resize(300);
  ClassObject v;
  v.layout = point;
  v.valueType = true;
  v.values = {Value::Char(u'\u00e9')};
  // In the graph a value-type instance is a node of its own, reached by reference like any other.
  // The valueType flag is what marks it, and it has to come back from the stream.
  values.items[299] = Value::Ref(g.Add(v));
  std::int32_t array = g.Add(std::move(values));
  ClassObject root;
  root.layout = layout;
  root.values = {Value::Ref(text), Value::Ref(text), Value::Ref(array)};
  g.rootId = g.Add(std::move(root));

  auto bytes = WriteStream(g);
  ASSERT_TRUE(bytes) << bytes.error();
  auto read = ReadStream(bytes.value(), "w");
  ASSERT_TRUE(read) << read.error();
  const Graph& back = read.value();
  const ClassObject& r = *back.root()->asClass();
  // Equal ids show that both members point to one string node and not to two nodes with equal
  // text.
  EXPECT_EQ(r.Member("s")->ref(), r.Member("t")->ref());
  const ArrayObject& a = *back.Find(r.Member("n")->ref())->asArray();
  ASSERT_EQ(a.items.size(), 300u);
  EXPECT_TRUE(a.items[298].isNull());
  const ClassObject& inl = *back.Find(a.items[299].ref())->asClass();
  EXPECT_TRUE(inl.valueType);
  EXPECT_EQ(*inl.Member("c"), Value::Char(u'\u00e9'));
  // One 'shared' string record and one ObjectNullMultiple with count 299.
  std::string raw(bytes.value().begin(), bytes.value().end());
  // The first and the last occurrence coincide, so the text is in the stream once although two
  // members use it.
  EXPECT_EQ(raw.find("shared"), raw.rfind("shared"));
  // The count is a little-endian Int32: 43 + 1 * 256 = 299. The brace list keeps the zero bytes,
  // where a string literal would end at the first one.
  const std::string run = {static_cast<char>(RecordType::ObjectNullMultiple), 43, 1, 0, 0};
  EXPECT_NE(raw.find(run), std::string::npos);
}

TEST(Writer, RefusesInconsistentGraphs) {
  auto layout = std::make_shared<ClassLayout>();
  layout->name = "P";
  layout->library = "Lib";
  layout->memberNames = {"i"};
  layout->memberTypes = {MemberType::Primitive(PrimitiveType::Int32)};
  struct Case {
    const char* label;
    Value value;
    const char* error;
  };
  // The layout declares an Int32 member, and a value of another kind, null included, must be
  // refused. Written as it stands, it would not match the type the layout records.
  for (const Case& c : {Case{"null in a primitive member", Value::Null(), "is not a Int32"},
                        Case{"float in an Int32 member", Value::Float(1), "is not a Int32"}}) {
    Graph g;
    ClassObject root;
    root.layout = layout;
    root.values = {c.value};
    g.rootId = g.Add(std::move(root));
    auto bytes = WriteStream(g);
    ASSERT_FALSE(bytes) << c.label;
    EXPECT_NE(bytes.error().find(c.error), std::string::npos) << bytes.error();
  }
  Graph dangling;
  // A copy with its member type changed to Object, so a reference is allowed there. The error can
  // then come only from id 42, which no node has.
  auto objectLayout = std::make_shared<ClassLayout>(*layout);
  objectLayout->memberTypes = {MemberType::Object()};
  ClassObject root;
  root.layout = objectLayout;
  root.values = {Value::Ref(42)};
  dangling.rootId = dangling.Add(std::move(root));
  auto bytes = WriteStream(dangling);
  ASSERT_FALSE(bytes);
  EXPECT_NE(bytes.error().find("refers to object 42"), std::string::npos) << bytes.error();
}

TEST(Json, FloatsAreExactAndCharsAreStrings) {
  // Picked for the edges: the largest finite float, the smallest denormal, fractions with no exact
  // binary form, and 2^24 + 1, which a float rounds to 16777216.
  for (float f : {0.1f, 1e-7f, 3.4028235e38f, -2.25f, 1.0f / 3.0f, 16777217.0f, 1e-45f}) {
    nlohmann::ordered_json j = FloatToJson(f);
    float back = static_cast<float>(nlohmann::ordered_json::parse(j.dump()).get<double>());
    EXPECT_EQ(back, f) << j.dump();
    // A float widened to double before printing would fail here: 0.1f would become
    // 0.10000000149011612, which is 19 characters.
    EXPECT_LE(j.dump().size(), 15u) << "shortest form: " << j.dump();
  }
  // JSON has no number for NaN or the infinities, so they become strings.
  EXPECT_EQ(FloatToJson(std::numeric_limits<float>::quiet_NaN()), "NaN");
  EXPECT_EQ(FloatToJson(-std::numeric_limits<float>::infinity()), "-Infinity");

  auto read = ReadStream(RoundTripFixture("FurLayout.bytes"), "FurLayout.bytes");
  auto json = GraphToJson(read.value());
  ASSERT_TRUE(json);
  EXPECT_EQ(json.value()["furs"][2]["flag"], "é");
  EXPECT_EQ(json.value()["furs"][3]["parent"], nullptr);
  // Compares the printed text, because a numeric comparison would not notice surplus digits.
  EXPECT_EQ(json.value()["furs"][1]["rotateX"].dump(), "0.70710677");
  // ordered_json keeps insertion order, where the default nlohmann type would sort the keys.
  EXPECT_EQ(json.value()["furs"][0].begin().key(), "posX") << "members in stream order";

  auto levels = GraphToJson(ReadStream(RoundTripFixture("LevelCfg.bytes"), "l").value()).value();
  ASSERT_EQ(levels["LevelCfgs"].size(), 3u) << "a list shows its first _size elements";
  // The wrapper's list appears directly as an array, without its inner fields, and only its live
  // elements are shown.
  EXPECT_EQ(levels["LevelCfgs"][0]["_scenepos"]["<item>k__BackingField"].dump(), "[1.5,-2.25,1e-07]");
}

TEST(Json, SharedObjectsThatExplodeAreRefused) {
  // Each array holds the previous one twice: 2^30 values from a few hundred bytes.
  nrbf_test::StreamBytes s;
  // The root is object 30, the last one written. Each array refers back to one already in the
  // stream, so the records lie side by side instead of nesting.
  s.header(30);
  s.rec(RecordType::ArraySingleObject).i32(1).i32(1).rec(RecordType::ObjectNull);
  for (int id = 2; id <= 30; ++id) {
    s.rec(RecordType::ArraySingleObject).i32(id).i32(2);
    s.rec(RecordType::MemberReference).i32(id - 1).rec(RecordType::MemberReference).i32(id - 1);
  }
  s.end();
  // Reading succeeds because the graph stores each array once. Only JSON, which has no references,
  // must repeat the shared parts.
  auto read = ReadStream(s.bytes, "x");
  ASSERT_TRUE(read) << read.error();
  // The second argument is the limit on values, kept small so that the refusal comes early.
  auto json = GraphToJson(read.value(), 1000);
  ASSERT_FALSE(json);
  EXPECT_NE(json.error().find("more than 1000 values"), std::string::npos);
}

}  // namespace
