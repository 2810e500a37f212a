/*
 * Checks the loading of clip, controller and prefab files. The two tables feed broken texts to the
 * catalogue and demand a failed result whose message names the file and the place of the mistake.
 * The tests after them use whole chains of files: an error passing from clip to controller, a clip
 * with a node the rig lacks, and a prefab that brings its own controller. Everything is written to
 * the fixture's scratch folder before it is loaded.
 */
#include <gtest/gtest.h>

#include "engine/assets/ContentLoader.h"
#include "engine/assets/Prefab.h"
#include "tests/engine/anim/AnimTestSupport.h"

using namespace engine;
using namespace animtest;

namespace {

// One table row: `name` becomes the test's suffix, so it must be unique within its table and use
// only characters allowed in a test name; `text` is the file's content; `message` is a fragment
// the error must contain, not the full wording.
struct BadFile {
  const char* name;
  const char* text;
  const char* message;
};

class BrokenClip : public AnimTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BrokenClip, GivesALocatedError) {
  Write("anim/bad.anim.json", GetParam().text);
  auto r = catalogue.LoadAs<AnimationClip>("anim/bad.anim.json");
  // Stops the test if the file loads, because the lines below read the error, which a successful
  // result does not have.
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().find("anim/bad.anim.json"), std::string::npos) << r.error();
  EXPECT_NE(r.error().find(GetParam().message), std::string::npos) << r.error();
}

// Indices in the messages count from 0: in KeysOutOfOrder the time 0.2 after 0.5 is key 1.
// ShortKey has three numbers where a time and x, y, z make four. EventPastTheEnd puts an event at
// 2 in a clip of length 1. NoLength has a single key at time 0 and no "length", so nothing gives
// the clip a duration.
INSTANTIATE_TEST_SUITE_P(
    Table, BrokenClip,
    ::testing::Values(
        BadFile{"Syntax", R"({"curves": [)", "line 1, column"},
        BadFile{"UnknownKey", R"({"curvs": []})", "unknown field 'curvs'"},
        BadFile{"UnknownProperty", R"({"curves": [{"node": "A", "property": "colour", "keys": [[0, 0, 0, 0]]}]})",
                "field 'property': unknown value \"colour\""},
        BadFile{"ShortKey", R"({"curves": [{"node": "A", "property": "position", "keys": [[0, 1, 2]]}]})",
                "curve 0 (node 'A') key 0: expected [time, x, y, z], got 3 numbers"},
        BadFile{"KeysOutOfOrder",
                R"({"curves": [{"node": "A", "keys": [[0.5, 0, 0, 0], [0.2, 0, 0, 0]]}]})", "key 1: key times must increase"},
        BadFile{"NoNode", R"({"curves": [{"keys": [[0, 0, 0, 0]]}]})", "curve 0: \"node\" is missing"},
        BadFile{"NoKeys", R"({"curves": [{"node": "A", "keys": []}]})", "no keys"},
        BadFile{"EventWithoutFunction", R"({"length": 1, "events": [{"time": 0.5}]})", "event 0: \"function\" is missing"},
        BadFile{"EventPastTheEnd", R"({"length": 1, "events": [{"time": 2, "function": "F"}]})", "shorter than its last"},
        BadFile{"NoLength", R"({"curves": [{"node": "A", "keys": [[0, 0, 0, 0]]}]})", "the clip has no length"}),
    [](const auto& info) { return std::string(info.param.name); });

class BrokenController : public AnimTest, public ::testing::WithParamInterface<BadFile> {
 protected:
  // The blend rows need a clip that loads; otherwise they would fail on a missing file before
  // reaching the rule they test.
  BrokenController() { Clip("ok", {Curve("Leg", "position", 0, 0, 0)}, R"("length": 1)"); }
};

TEST_P(BrokenController, GivesALocatedError) {
  Write("anim/bad.controller.json", GetParam().text);
  auto r = catalogue.LoadAs<AnimatorController>("anim/bad.controller.json");
  ASSERT_FALSE(r);
  // The address must appear even when the mistake is deep inside a layer, since the fragment in
  // the table does not repeat it.
  EXPECT_NE(r.error().find("anim/bad.controller.json"), std::string::npos) << r.error();
  EXPECT_NE(r.error().find(GetParam().message), std::string::npos) << r.error();
}

// The order of the loader's checks matters for some rows. BadParameterType and DuplicateParameter
// also have an empty layer list, itself an error in NoLayers, so parameters must be checked before
// layers. BlendChildrenOnOneThreshold declares "f" without a type and still gets past the float
// check, so a parameter without a type counts as a float. When adding a row, break one rule only,
// or make sure the expected one is reported first.
INSTANTIATE_TEST_SUITE_P(
    Table, BrokenController,
    ::testing::Values(
        BadFile{"NoLayers", R"({"layers": []})", "at least one layer"},
        BadFile{"BadParameterType", R"({"parameters": [{"name": "x", "type": "double"}], "layers": []})",
                "element 0: field 'type': unknown value \"double\""},
        BadFile{"DuplicateParameter",
                R"({"parameters": [{"name": "x", "type": "bool"}, {"name": "x", "type": "float"}], "layers": []})",
                "parameter 'x' is declared twice"},
        BadFile{"MissingClip", R"({"layers": [{"name": "Base", "states": [{"name": "s", "clip": "anim/none.anim.json"}]}]})",
                "layer 'Base' state 's': clip 'anim/none.anim.json'"},
        BadFile{"UnknownDefaultState", R"({"layers": [{"name": "Base", "defaultState": "run", "states": [{"name": "s"}]}]})",
                "default state 'run' does not exist"},
        BadFile{"TransitionToNowhere",
                R"({"parameters": [{"name": "t", "type": "trigger"}], "layers": [{"name": "Base", "states": [{"name": "s"}],
                   "transitions": [{"from": "*", "to": "x", "conditions": [{"parameter": "t"}]}]}]})",
                "layer 'Base' transition 0: to state 'x' does not exist"},
        BadFile{"UndeclaredConditionParameter",
                R"({"layers": [{"name": "Base", "states": [{"name": "s"}],
                   "transitions": [{"from": "*", "to": "s", "conditions": [{"parameter": "go"}]}]}]})",
                "transition 0 condition 0: parameter 'go' is not declared"},
        BadFile{"TriggerComparedToANumber",
                R"({"parameters": [{"name": "t", "type": "trigger"}], "layers": [{"name": "Base", "states": [{"name": "s"}],
                   "transitions": [{"from": "*", "to": "s", "conditions": [{"parameter": "t", "mode": "greater"}]}]}]})",
                "trigger 't' only takes the mode \"if\""},
        BadFile{"TransitionWithNothingToWaitFor",
                R"({"layers": [{"name": "Base", "states": [{"name": "s"}], "transitions": [{"from": "s", "to": "s"}]}]})",
                "needs conditions or an exit time"},
        BadFile{"BlendOnABool",
                R"({"parameters": [{"name": "b", "type": "bool"}], "layers": [{"name": "Base", "states": [{"name": "m",
                   "blend": {"parameter": "b", "children": [{"threshold": 0, "clip": "anim/ok.anim.json"}]}}]}]})",
                "blend parameter 'b' is not a float"},
        BadFile{"BlendChildrenOnOneThreshold",
                R"({"parameters": [{"name": "f"}], "layers": [{"name": "Base", "states": [{"name": "m",
                   "blend": {"parameter": "f", "children": [{"threshold": 1, "clip": "anim/ok.anim.json"},
                                                            {"threshold": 1, "clip": "anim/ok.anim.json"}]}}]}]})",
                "two blend children share the threshold"},
        BadFile{"UpperLayerWeightOutOfRange",
                R"({"layers": [{"states": [{"name": "s"}]}, {"name": "Upper", "weight": 2, "states": [{"name": "s"}]}]})",
                "layer 'Upper': \"weight\" must be between 0 and 1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimTest, ABrokenClipIsNamedInTheControllersError) {
  // The key has three numbers instead of four, the same mistake as ShortKey, but it is now met
  // while the controller loads its clip.
  Write("anim/broken.anim.json", R"({"curves": [{"node": "A", "keys": [[0, 0, 0]]}]})");
  Write("anim/c.controller.json", R"({"layers": [{"name": "Base", "states": [{"name": "s", "clip": "anim/broken.anim.json"}]}]})");
  auto r = catalogue.LoadAs<AnimatorController>("anim/c.controller.json");
  ASSERT_FALSE(r);
  // One message has to carry both places: the state that asked for the clip, and the curve and key
  // within the clip's own file.
  EXPECT_NE(r.error().find("anim/c.controller.json: layer 'Base' state 's'"), std::string::npos) << r.error();
  EXPECT_NE(r.error().find("anim/broken.anim.json: curve 0 (node 'A') key 0"), std::string::npos) << r.error();
}

TEST_F(AnimTest, MissingNodesAreReportedOnceAndTheRestStillAnimates) {
  // The rig has no "Tail". Its curve comes first, so giving up at the first unknown node would
  // leave the leg at 0.
  Clip("c", {Curve("Tail", "position", 1, 1, 1), Curve("Leg", "position", 3, 0, 0)}, R"("length": 1)");
  Write("anim/c.controller.json", R"({"layers": [{"states": [{"name": "s", "clip": "anim/c.anim.json"}]}]})");
  // Capturing starts before Animate, so an error logged while the controller is attached is
  // counted together with those logged during the steps.
  testing_support::LogCapture log;
  Animate("anim/c.controller.json");
  w.Step(3);
  EXPECT_FLOAT_EQ(LegX(), 3);
  // Three steps were taken, so a report made on each frame would give more than one error.
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_TRUE(log.HasError("no node named 'Tail'"));
}

TEST_F(AnimTest, APrefabReferencesItsControllerByAddress) {
  // The fixture installs the animation loaders only; the prefab below needs the content loaders as
  // well.
  InstallContentLoaders(w.world(), catalogue);
  // The clip gives no "length"; its last key at 1 s marks the end of the pass, over which the hand
  // turns from 0 to 90 degrees.
  Clip("wave", {R"({"node": "Hand", "property": "rotation", "keys": [[0, 0, 0, 0], [1, 0, 0, 90]]})"},
       R"("loop": true)");
  Write("anim/wave.controller.json", R"({"layers": [{"states": [{"name": "wave", "clip": "anim/wave.anim.json"}]}]})");
  // The controller is given by its address, so loading the prefab has to resolve it through the
  // catalogue. "Hand" sits two levels below the Animator, and the clip refers to it by its bare
  // name.
  Write("npc.prefab", R"({"name": "Npc", "components": [{"type": "Animator", "fields": {
                           "controller": "anim/wave.controller.json", "speed": 0.5}}],
                         "children": [{"name": "Body", "children": [{"name": "Hand"}]}]})");
  auto prefab = catalogue.LoadAs<PrefabAsset>("npc.prefab");
  ASSERT_TRUE(prefab) << prefab.error();
  GameObject* npc = w->Instantiate(*prefab.value()->root());
  w.RunFor(1.0f);  // half a pass at speed 0.5
  Transform* hand = npc->transform().FindInDescendants("Hand");
  ASSERT_NE(hand, nullptr);
  // One second at speed 0.5 is 0.5 s of the clip, so 90 * 0.5 = 45 degrees. The hand turns 45
  // degrees a second, about 0.75 in a 1/60 s step, so the tolerance of 1 allows for one step more
  // or less.
  EXPECT_NEAR(math::EulerAngles(hand->localRotation()).z, 45, 1.0f);
  // The instance must still know the address its controller came from, not just hold the loaded
  // controller.
  EXPECT_EQ(npc->GetComponent<Animator>()->controller.address(), "anim/wave.controller.json");
}

}  // namespace
