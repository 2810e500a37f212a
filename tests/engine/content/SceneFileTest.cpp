// Scene files loaded through World::LoadScene, and the located messages of broken content files.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "tests/engine/content/ContentFixture.h"

using namespace engine;
using namespace contenttest;

namespace {

// Writes prefab and scene JSON into a scratch content root, loads it through the world or the
// catalogue, and checks the objects, references and lifecycle calls that result. One test follows
// a valid scene from load to running frames. A table of broken files then drives a second test,
// which compares the error text with expected fragments and the world with a snapshot taken before
// the attempt. The last test reloads an address after its file is corrected. Wake-ups are counted
// in static members of Probe and Life, which the fixture's constructor resets, so each count
// covers one test.
const char* kWheelPrefab = R"({
  "name": "Wheel",
  "components": [{"type": "Probe", "fields": {"other": "Hub"}}],
  "children": [{"name": "Hub"}]
})";

// Player refers forward to Ground/Spot and into the prefab instance Prop.
const char* kLevel = R"({"objects": [
  {"name": "Player", "components": [
    {"type": "Probe", "fields": {"other": "Ground/Spot"}},
    {"type": "Spinner", "fields": {"target": "Player", "items": ["Ground", "Prop/Hub"]}}]},
  {"name": "Ground", "children": [{"name": "Spot", "components": [{"type": "Life"}]}]},
  {"prefab": "parts/wheel.prefab", "name": "Prop", "position": [4, 0, 0]}
]})";

// Keeps the order in which the scene lists its roots, so comparing the result checks order and
// count as well as names.
std::vector<std::string> RootNames(const Scene& scene) {
  std::vector<std::string> out;
  for (GameObject* go : scene.GetRootGameObjects()) out.push_back(go->name());
  return out;
}

// Checks the state straight after LoadScene first and steps the world only at the end, which
// separates what loading does from what frames do.
TEST_F(ContentTest, SceneWakesOnceAfterEveryFieldIsSet) {
  Write("parts/wheel.prefab", kWheelPrefab);
  Write("scenes/level.scene", kLevel);
  // Held as a Ref, not a raw pointer, because it is tested after the load has replaced the scene
  // this object lived in.
  Ref<GameObject> old(w.Make("old"));
  // Takes the bare scene name; the address assertion below pins how it maps to a file, "level"
  // becoming "scenes/level.scene".
  Status loaded = w->LoadScene("level");
  ASSERT_TRUE(loaded) << loaded.error();
  EXPECT_FALSE(old);  // a single load replaces the previous scene

  Scene& scene = w->activeScene();
  EXPECT_EQ(scene.name(), "level");
  EXPECT_EQ(scene.address(), "scenes/level.scene");
  // Roots come in file order, and the wheel instance carries the name given in the scene, "Prop",
  // instead of its template's "Wheel".
  EXPECT_EQ(RootNames(scene), (std::vector<std::string>{"Player", "Ground", "Prop"}));

  GameObject* player = w->Find("Player");
  GameObject* spot = w->Find("Ground/Spot");
  GameObject* prop = w->Find("Prop");
  // Stops the test here if a lookup failed, since the pointers are dereferenced below.
  ASSERT_TRUE(player && spot && prop);
  EXPECT_TRUE(player->activeInHierarchy());
  auto* probe = player->GetComponent<Probe>();
  auto* spinner = player->GetComponent<Spinner>();
  ASSERT_TRUE(probe && spinner);
  EXPECT_EQ(probe->other.get(), spot);
  EXPECT_EQ(probe->otherAtAwake, "Spot");  // the later root existed and was linked before Awake
  EXPECT_EQ(spinner->target.get(), &player->transform());
  // List elements keep their file order, and a scene path can reach inside a prefab instance:
  // "Prop/Hub" is the Hub that came from the wheel file.
  EXPECT_EQ(spinner->items, (std::vector<Ref<GameObject>>{w->Find("Ground"), w->Find("Prop/Hub")}));

  EXPECT_EQ(prop->scene(), &scene);
  EXPECT_EQ(prop->transform().position(), Vec3(4, 0, 0));
  // The wheel file says just "Hub", relative to its own root. In the instance that reference must
  // lead to the instance's own Hub, not to the one in the template.
  EXPECT_EQ(prop->GetComponent<Probe>()->other.get(), w->Find("Prop/Hub"));
  EXPECT_EQ(prop->GetComponent<Probe>()->otherAtAwake, "Hub");
  EXPECT_EQ(Probe::awakes, 2);  // player and prop; the wheel template never wakes

  // Awake has already run inside LoadScene, so the frames must not add another; three steps give
  // the Life on Spot three Updates and a single Start.
  w.Step(3);
  EXPECT_EQ(Probe::awakes, 2);
  // Filtering by instance id keeps calls recorded on other Life components out of the counts.
  const auto calls = Life::CallsOn(spot->GetComponent<Life>()->id());
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "Awake"), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "Start"), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "Update"), 3);
}

// --- Broken files -------------------------------------------------------------------------------

struct BrokenCase {
  // Becomes the last part of the test's name, so it must be unique in the table and hold only
  // characters GoogleTest accepts there, such as letters and digits.
  const char* name;
  // Pairs of address and file text, all written before anything is loaded, so files may refer to
  // each other in either direction.
  std::vector<std::pair<std::string, std::string>> files;
  std::string load;                       // a prefab address, or a scene name when it has no '.'
  std::vector<std::string> message;       // fragments the error must contain
  std::vector<std::string> preload = {};  // good prefabs loaded before the attempt
};
// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it the
// struct would be shown as raw bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

// R
//   C (one component, varied below)
std::string WithComponent(const std::string& component) {
  // The raw string stops inside the components array, and the tail closes the array, C, the
  // children list and R in turn. The component therefore always sits on 'R/C', the path the
  // messages are expected to name.
  return R"({"name": "R", "children": [{"name": "C", "components": [)" + component + "]}]}";
}

// Carries a Life so that waking the template, or an instance built from it before the error, would
// leave a record in Life::calls.
const char* kLifePart = R"({"name": "Part", "components": [{"type": "Life"}]})";

const BrokenCase kBrokenCases[] = {
    // 'o' of oops is the 10th character of line 3.
    {"BadJsonValue",
     {{"bad.prefab", "{\n  \"name\": \"A\",\n  \"tag\": oops\n}"}},
     "bad.prefab",
     {"bad.prefab", "line 3, column 10"}},
    {"BadJsonTrailingComma",
     {{"bad.prefab", "{\n  \"name\": \"A\",\n}"}},
     "bad.prefab",
     {"bad.prefab", "line 3, column 1"}},
    {"UnknownComponentType",
     {{"broken.prefab", WithComponent(R"({"type": "Nope"})")}},
     "broken.prefab",
     {"broken.prefab", "object 'R/C'", "'Nope'", "unknown component type"}},
    {"UnknownField",
     {{"broken.prefab", WithComponent(R"({"type": "Spinner", "fields": {"sped": 1}})")}},
     "broken.prefab",
     {"broken.prefab", "object 'R/C'", "'Spinner'", "unknown field 'sped'"}},
    {"WrongFieldType",
     {{"broken.prefab", WithComponent(R"({"type": "Spinner", "fields": {"speed": "fast"}})")}},
     "broken.prefab",
     {"broken.prefab", "object 'R/C'", "field 'speed'", "expected a number"}},
    {"IntegerFieldOutOfRange",
     {{"broken.prefab", WithComponent(R"({"type": "Probe", "fields": {"value": 4294967296}})")}},
     "broken.prefab",
     {"broken.prefab", "object 'R/C'", "field 'value'", "out of range"}},
    // Past the signed 64-bit range: must not wrap round to -1.
    {"IntegerFieldFarOutOfRange",
     {{"broken.prefab", WithComponent(R"({"type": "Probe", "fields": {"value": 18446744073709551615}})")}},
     "broken.prefab",
     {"broken.prefab", "object 'R/C'", "field 'value'", "out of range"}},
    {"ReferenceToObjectWithoutTheComponent",
     {{"broken.prefab", WithComponent(R"({"type": "Spinner", "fields": {"buddy": "."}})")}},
     "broken.prefab",
     {"broken.prefab", "object 'R/C'", "field 'buddy'"}},
    {"BadObjectPath",
     {{"broken.prefab", WithComponent(R"({"type": "Spinner", "fields": {"target": "Missing/Head"}})")}},
     "broken.prefab",
     {"broken.prefab", "object 'R/C'", "field 'target'", "'Missing/Head'"}},
    {"BadPathInList",
     {{"broken.prefab", WithComponent(R"({"type": "Spinner", "fields": {"items": [".", "Nope"]}})")}},
     "broken.prefab",
     {"broken.prefab", "object 'R/C'", "field 'items'", "element 1", "'Nope'"}},
    {"UnknownComponentKey",
     {{"broken.prefab", WithComponent(R"({"type": "Probe", "feilds": {}})")}},
     "broken.prefab",
     {"broken.prefab", "object 'R/C'", "'feilds'"}},
    {"UnknownLayer",
     {{"broken.prefab", R"({"name": "R", "children": [{"name": "C", "layer": "Lava"}]})"}},
     "broken.prefab",
     {"broken.prefab", "object 'R/C'", "layer", "Lava"}},
    {"LayerOutOfRange",
     {{"broken.prefab", R"({"name": "R", "children": [{"name": "C", "layer": 32}]})"}},
     "broken.prefab",
     {"broken.prefab", "object 'R/C'", "layer", "32"}},
    // 2^32 must not wrap round to layer 0.
    {"LayerFarOutOfRange",
     {{"broken.prefab", R"({"name": "R", "children": [{"name": "C", "layer": 4294967296}]})"}},
     "broken.prefab",
     {"broken.prefab", "object 'R/C'", "layer", "4294967296"}},
    // Past float's range a literal would read as infinity and reach transforms and colliders.
    {"PositionPastFloatRange",
     {{"broken.prefab", R"({"name": "R", "children": [{"name": "C", "position": [0, 1e39, 0]}]})"}},
     "broken.prefab",
     {"broken.prefab", "object 'R/C'", "position: element 1: number 1e+39 does not fit a float"}},
    {"FloatFieldPastFloatRange",
     {{"broken.prefab", WithComponent(R"({"type": "Spinner", "fields": {"speed": -1e300}})")}},
     "broken.prefab",
     {"broken.prefab", "object 'R/C'", "field 'speed'", "does not fit a float"}},
    {"ScaleWithAZeroPart",
     {{"broken.prefab", R"({"name": "R", "children": [{"name": "C", "scale": [1, 0, 1]}]})"}},
     "broken.prefab",
     {"broken.prefab", "object 'R/C'", "scale: [1,0,1] has a zero part"}},
    {"UnknownKey",
     {{"broken.prefab", R"({"name": "R", "colour": "red"})"}},
     "broken.prefab",
     {"broken.prefab", "object 'R'", "unknown key 'colour'"}},
    {"ContainsItself",
     {{"loop.prefab", R"({"name": "Loop", "children": [{"name": "Inner", "prefab": "loop.prefab"}]})"}},
     "loop.prefab",
     {"loop.prefab", "object 'Loop/Inner'", "itself"}},
    {"ContainsItselfThroughAnother",
     {{"a.prefab", R"({"name": "A", "children": [{"prefab": "b.prefab"}]})"},
      {"b.prefab", R"({"name": "B", "children": [{"prefab": "a.prefab"}]})"}},
     "a.prefab",
     {"a.prefab", "b.prefab", "itself"}},
    {"MissingNestedPrefab",
     {{"outer.prefab",
       R"({"name": "Outer", "children": [{"name": "Slot", "prefab": "parts/nothere.prefab"}]})"}},
     "outer.prefab",
     {"outer.prefab", "object 'Outer/Slot'", "parts/nothere.prefab", "not found"}},
    {"BrokenNestedPrefab",
     {{"outer.prefab", R"({"name": "Outer", "children": [{"name": "Slot", "prefab": "inner.prefab"}]})"},
      {"inner.prefab", R"({"name": "Inner", "components": [{"type": "Nope"}]})"}},
     "outer.prefab",
     {"outer.prefab", "object 'Outer/Slot'", "inner.prefab", "object 'Inner'", "'Nope'"}},
    // An unnamed instance is named, in messages too, after its template.
    {"ErrorInsideUnnamedInstance",
     {{"part.prefab", kLifePart}, {"car.prefab", R"({"name": "Car", "children": [{"prefab": "part.prefab",
        "components": [{"type": "Spinner", "fields": {"speed": "fast"}}]}]})"}},
     "car.prefab",
     {"car.prefab", "object 'Car/Part'", "field 'speed'"},
     {"part.prefab"}},
    {"ErrorOnInstanceAtTheRoot",
     {{"part.prefab", kLifePart}, {"big.prefab", R"({"prefab": "part.prefab", "layer": "Lava"})"}},
     "big.prefab",
     {"big.prefab", "object 'Part'", "Lava"},
     {"part.prefab"}},
    {"SceneUnknownComponent",
     {{"scenes/broken.scene", R"({"objects": [{"name": "Level", "components": [{"type": "Life"}],
        "children": [{"name": "Spot", "components": [{"type": "Nope"}]}]}]})"}},
     "broken",
     {"scenes/broken.scene", "object 'Level/Spot'", "'Nope'", "unknown component type"}},
    {"SceneBadReference",
     {{"scenes/broken.scene", R"({"objects": [
        {"name": "A", "components": [{"type": "Life"}, {"type": "Probe", "fields": {"other": "B/missing"}}]},
        {"name": "B"}]})"}},
     "broken",
     {"scenes/broken.scene", "object 'A'", "field 'other'", "'B/missing'"}},
    {"SceneMissingPrefab",
     {{"scenes/broken.scene", R"({"objects": [{"name": "Ok", "components": [{"type": "Life"}]},
        {"name": "Prop", "prefab": "parts/nothere.prefab"}]})"}},
     "broken",
     {"scenes/broken.scene", "object 'Prop'", "parts/nothere.prefab"}},
    {"SceneWithoutObjectList",
     {{"scenes/broken.scene", R"({"things": []})"}},
     "broken",
     {"scenes/broken.scene", "\"objects\""}},
    {"SceneUnknownKey",
     {{"scenes/broken.scene", R"({"objects": [], "lights": 3})"}},
     "broken",
     {"scenes/broken.scene", "unknown key 'lights'"}},
    // The second object on line 3 lacks the comma before it.
    {"SceneBadJson",
     {{"scenes/broken.scene", "{\"objects\": [\n  {\"name\": \"A\"}\n  {\"name\": \"B\"}\n]}"}},
     "broken",
     {"scenes/broken.scene", "line 3, column 3"}},
};

// Joins the content fixture to the table parameter, so each row runs with its own scratch folder,
// catalogue and world.
class BrokenContent : public ContentTest, public ::testing::WithParamInterface<BrokenCase> {};

// Sets up files and preloads, records the state of the world, attempts the load, then checks the
// message and compares the state again. The order matters: anything created after the snapshot
// would be taken for a leftover of the failed load.
TEST_P(BrokenContent, FailsWithALocatedMessageAndLeavesNothingBehind) {
  const BrokenCase& k = GetParam();
  for (const auto& [address, text] : k.files) Write(address, text);
  // Loading these now puts their templates into the baseline counts; loaded first by the failing
  // attempt, a good part could add a template of its own and upset the comparison.
  for (const auto& address : k.preload) ASSERT_NE(Template(address), nullptr);
  // Gives the active scene something to lose: a failed scene load must not replace the scene or
  // destroy what is in it.
  Ref<GameObject> bystander(w.Make("bystander"));
  Scene* active = &w->activeScene();
  const int templates = w->templateScene().rootCount();
  const std::size_t scenes = w->loadedScenes().size();
  // Taken last, after the preloads and the bystander, so that it includes their handles and a
  // difference later can come only from the attempt.
  const std::size_t live = HandleTable::LiveCount();

  std::string error;
  // The dot picks the route: "broken" goes through LoadScene, while "bad.prefab" goes to the
  // catalogue as an address.
  if (k.load.find('.') == std::string::npos) {
    Status s = w->LoadScene(k.load);
    ASSERT_FALSE(s);
    error = s.error();
  } else {
    auto r = catalogue.LoadSync(k.load);
    ASSERT_FALSE(r);
    error = r.error();
    // A failed load must leave no cache entry, or a later request could be answered without
    // reading the file again.
    EXPECT_FALSE(catalogue.IsCached(k.load));
  }
  for (const auto& fragment : k.message) {
    // Each fragment is searched for on its own, so their order in the message is not checked, and
    // every missing one is reported.
    EXPECT_NE(error.find(fragment), std::string::npos) << "'" << fragment << "' missing from: " << error;
  }

  EXPECT_EQ(w->templateScene().rootCount(), templates);
  // Compares addresses, so an equal-looking scene put in place of the old one would still fail.
  EXPECT_EQ(&w->activeScene(), active);
  EXPECT_EQ(w->loadedScenes().size(), scenes);
  EXPECT_EQ(RootNames(*active), std::vector<std::string>{"bystander"});
  EXPECT_TRUE(bystander.alive());
  // Catches objects that survive without belonging to any scene, which the root counts above would
  // miss.
  EXPECT_EQ(HandleTable::LiveCount(), live);
  EXPECT_EQ(Probe::awakes, 0);
  // The streamed text is evaluated only when the check fails, and then the list has at least one
  // entry, so indexing element 0 is valid.
  EXPECT_TRUE(Life::calls.empty()) << Life::calls.size() << " lifecycle calls, first "
                                   << Life::calls[0].second;
}

// Names each case after its row instead of its index, so a failure reads as BadJsonValue and can
// be picked with a test filter.
INSTANTIATE_TEST_SUITE_P(Content, BrokenContent, ::testing::ValuesIn(kBrokenCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Uses one address and one catalogue throughout, so an error remembered from the first attempt
// would show up in the second.
TEST_F(ContentTest, AFixedFileLoadsAfterAFailure) {
  Write("r.prefab", R"({"name": "R", "colour": "red"})");
  // Fails on the unknown key 'colour', before the file is rewritten in place.
  ASSERT_FALSE(catalogue.LoadSync("r.prefab"));
  Write("r.prefab", R"({"name": "R"})");
  GameObject* root = Template("r.prefab");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->name(), "R");
  // One root, not two: the failed attempt left no template beside the good one.
  EXPECT_EQ(w->templateScene().rootCount(), 1);
}

}  // namespace
