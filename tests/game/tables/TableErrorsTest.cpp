/*
 * Feeds damaged input to the table decoder and the JSON row reader and checks what their errors
 * say. A damaged table starts as valid encoded rows, is read into an object graph, changed by one
 * case, written out as a stream again and then decoded, so the stream stays well formed and the
 * fault lies in the table's shape. One more test shows that members are matched by name, not by
 * position. The JSON cases check that messages name the row and member where there is one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "engine/assets/nrbf/ListView.h"
#include "engine/assets/nrbf/StreamReader.h"
#include "engine/assets/nrbf/StreamWriter.h"
#include "game/boot/tables/TableCodec.h"
#include "tests/support/TestWorld.h"
#include "tools/lib/TableWriter.h"

namespace {

using namespace Table;
namespace nrbf = engine::nrbf;

// Encodes good rows, then lets a case damage the graph before writing it again.
struct GraphDamage {
  std::string label;
  std::function<void(nrbf::Graph&)> damage;
  // A part of the message; the file name and byte offset before it are checked apart.
  std::string error;
};
void PrintTo(const GraphDamage& c, std::ostream* out) { *out << c.label; }

// Returns the first object whose class name matches exactly, as a reference into the graph, so
// changes take effect there. The loop sees const nodes, so the object is fetched again by id. An
// absent class throws, which fails the test.
nrbf::ClassObject& FirstOfClass(nrbf::Graph& g, const std::string& name) {
  for (const nrbf::Node& n : g.nodes()) {
    if (n.asClass() && n.asClass()->layout->name == name)
      return std::get<nrbf::ClassObject>(g.Find(n.id)->body);
  }
  throw std::runtime_error("no " + name);
}

void RenameMember(nrbf::ClassObject& c, const std::string& from, const std::string& to) {
  // Layouts are held by shared pointer, so a copy is changed and given to this object alone;
  // others that share the old one keep it. The member must exist, because the index from Find is
  // used unchecked.
  auto layout = std::make_shared<nrbf::ClassLayout>(*c.layout);
  layout->memberNames[static_cast<std::size_t>(layout->Find(from))] = to;
  c.layout = layout;
}

class DamagedTable : public ::testing::TestWithParam<GraphDamage> {};

TEST_P(DamagedTable, FailsNamingFileOffsetAndWhat) {
  // The row is encoded twice, which gives the cases a row 1 and a list of exactly 2 items.
  LevelCfg row;
  row.id = 1;
  row.level = "g";
  // A non-null list puts a Table.intArray object in the graph for the wrapper case to find.
  row._adPoints = intArray{std::vector<int>{1}};
  auto graph = nrbf::ReadStream(EncodeTable(std::vector<LevelCfg>{row, row}).value(), "x").value();
  GetParam().damage(graph);
  auto bytes = nrbf::WriteStream(graph);
  ASSERT_TRUE(bytes) << bytes.error();
  auto rows = DecodeTable<LevelCfg>(bytes.value(), "LevelCfg.bytes");
  ASSERT_FALSE(rows);
  EXPECT_EQ(rows.error().rfind("LevelCfg.bytes: byte ", 0), 0u) << rows.error();
  EXPECT_NE(rows.error().find(GetParam().error), std::string::npos) << rows.error();
}

INSTANTIATE_TEST_SUITE_P(
    Table, DamagedTable,
    ::testing::Values(
        GraphDamage{"wrong root",
                    [](nrbf::Graph& g) {
                      auto& root = std::get<nrbf::ClassObject>(g.Find(g.rootId)->body);
                      auto layout = std::make_shared<nrbf::ClassLayout>(*root.layout);
                      layout->name = "Table.AllSkinInfoCfg";
                      root.layout = layout;
                    },
                    "the root is of class 'Table.AllSkinInfoCfg', expected 'Table.AllLevelCfg'"},
        GraphDamage{
            "missing member",
            [](nrbf::Graph& g) { RenameMember(FirstOfClass(g, "Table.LevelCfg"), "isauto", "isAuto"); },
            "class 'Table.LevelCfg' has no member 'isauto'"},
        GraphDamage{"wrong member type",
                    [](nrbf::Graph& g) {
                      auto& c = FirstOfClass(g, "Table.LevelCfg");
                      auto layout = std::make_shared<nrbf::ClassLayout>(*c.layout);
                      // Type and value change together, so that the stream stays consistent and
                      // the decoder meets a proper Single where it wants Int32.
                      layout->memberTypes[0] = nrbf::MemberType::Primitive(nrbf::PrimitiveType::Single);
                      c.layout = layout;
                      c.values[0] = nrbf::Value::Float(1);
                    },
                    "row 0 member 'id' is Single, expected Int32"},
        GraphDamage{"string where an int belongs",
                    [](nrbf::Graph& g) {
                      auto& c = FirstOfClass(g, "Table.LevelCfg");
                      auto layout = std::make_shared<nrbf::ClassLayout>(*c.layout);
                      // Declaring the member as Object lets it hold a non-integer value, so the
                      // mismatch is found in the value and not in the declared type.
                      layout->memberTypes[2] = nrbf::MemberType::Object();
                      c.layout = layout;
                      c.values[2] = c.values[4];
                    },
                    "row 0 member 'environment' is an object, expected Int32"},
        GraphDamage{"null row",
                    [](nrbf::Graph& g) {
                      // The row array is found by its element class; nulling items[1] leaves row 0
                      // good, so the error must name row 1.
                      for (const nrbf::Node& n : g.nodes()) {
                        if (n.asArray() && n.asArray()->element.className == "Table.LevelCfg") {
                          std::get<nrbf::ArrayObject>(g.Find(n.id)->body).items[1] = nrbf::Value::Null();
                        }
                      }
                    },
                    "row 1 is not an object of class 'Table.LevelCfg'"},
        GraphDamage{
            "size beyond items",
            [](nrbf::Graph& g) {
              // values[1] is the list's _size: 3 against the 2 encoded rows.
              FirstOfClass(g, nrbf::ListClassName(std::string("Table.LevelCfg, ") + kGameLibrary)).values[1] =
                  nrbf::Value::Int32(3);
            },
            "list '_size' 3 exceeds its 2 items"},
        GraphDamage{
            "negative size",
            [](nrbf::Graph& g) {
              FirstOfClass(g, nrbf::ListClassName(std::string("Table.LevelCfg, ") + kGameLibrary)).values[1] =
                  nrbf::Value::Int32(-1);
            },
            "list '_size' is negative"},
        GraphDamage{"wrapper of the wrong class",
                    [](nrbf::Graph& g) {
                      auto& c = FirstOfClass(g, "Table.intArray");
                      auto layout = std::make_shared<nrbf::ClassLayout>(*c.layout);
                      layout->name = "Table.floatArray";
                      c.layout = layout;
                    },
                    "member '_adPoints' is of class 'Table.floatArray', expected 'Table.intArray'"}));

TEST(TableErrors, ExtraAndReorderedMembersAreFine) {
  LevelCfg row;
  row.id = 7;
  row.level = "g";
  auto graph = nrbf::ReadStream(EncodeTable(std::vector<LevelCfg>{row}).value(), "x").value();
  auto& c = FirstOfClass(graph, "Table.LevelCfg");
  auto layout = std::make_shared<nrbf::ClassLayout>(*c.layout);
  // Names, types and values are parallel lists, so they are reversed together to keep each member
  // with its own value.
  std::reverse(layout->memberNames.begin(), layout->memberNames.end());
  std::reverse(layout->memberTypes.begin(), layout->memberTypes.end());
  std::reverse(c.values.begin(), c.values.end());
  layout->memberNames.push_back("addedLater");
  layout->memberTypes.push_back(nrbf::MemberType::Primitive(nrbf::PrimitiveType::Double));
  c.values.push_back(nrbf::Value::Double(2));
  c.layout = layout;
  auto rows = DecodeTable<LevelCfg>(nrbf::WriteStream(graph).value(), "x");
  ASSERT_TRUE(rows) << rows.error();
  EXPECT_EQ(rows.value(), std::vector<LevelCfg>{row});
}

TEST(TableErrors, SourcesNameRowAndMember) {
  struct Case {
    const char* source;
    const char* error;
  };
  // The sources are valid JSON, so the errors come from RowsFromJson. 4294967296 is 2 to the power
  // 32, one more than 32 unsigned bits hold.
  for (const Case& c :
       {Case{R"([{"id": 1}, {"id": "two"}])", "row 1 member 'id' is not an integer"},
        Case{R"([{"id": 4294967296}])", "row 0 member 'id' is out of the 32-bit range"},
        Case{R"([{"idd": 1}])", "row 0 has unknown member 'idd'"},
        Case{R"([{"_adPoints": {"a": 1}}])", "row 0 member '_adPoints' is neither null nor a list"},
        Case{R"([{"_scenepos": [1, "x"]}])", "row 0 member '_scenepos' item 1 is not a number"},
        Case{R"({"id": 1})", "not a list of rows"}, Case{R"([1])", "row 0 is not an object"}}) {
    auto rows = RowsFromJson<LevelCfg>(nlohmann::json::parse(c.source));
    ASSERT_FALSE(rows) << c.source;
    EXPECT_NE(rows.error().find(c.error), std::string::npos) << rows.error();
  }
}

}  // namespace
