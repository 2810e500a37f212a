// Prefab files: loading into the template store, copying with World::Instantiate, nested prefabs and
// template references.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Layers.h"
#include "tests/engine/content/ContentFixture.h"

using namespace engine;
using namespace contenttest;

namespace {

// Rotations go through trigonometry, so a direction such as (1, 0, 0) comes back with small
// rounding errors that an exact comparison would reject.
constexpr float kTol = 1e-4f;

// Compares the length of the difference, so the tolerance bounds the whole vector's error and not
// each component's separately.
bool Near(const Vec3& a, const Vec3& b) { return glm::length(a - b) <= kTol; }

// Runner
//   Body  (Probe -> root)
//     Head (inactive)
//   Tail  (Life, disabled)
const char* kRunner = R"({
  "name": "Runner", "tag": "Player", "layer": "Player",
  "position": [1, 2, 3], "euler": [0, 90, 0], "scale": [2, 2, 2],
  "components": [
    {"type": "Spinner",
     "fields": {"speed": 2.5, "target": "Body/Head", "items": [".", "Body", "Body/Head"], "buddy": "Body"}}
  ],
  "children": [
    {"name": "Body",
     "components": [{"type": "Probe", "fields": {"value": 7, "other": "."}}],
     "children": [{"name": "Head", "position": [0, 1, 0], "active": false}]},
    {"name": "Tail", "layer": 10, "components": [{"type": "Life", "enabled": false}]}
  ]
})";

// Wheel (at 9,9,9; Probe -> Hub)
//   Hub
const char* kWheel = R"({
  "name": "Wheel", "position": [9, 9, 9],
  "components": [{"type": "Probe", "fields": {"value": 3, "other": "Hub"}}],
  "children": [{"name": "Hub", "position": [0, 0.5, 0]}]
})";

// Both files are written before each test body runs but nothing is loaded yet, so a test can still
// observe which loads its own prefab triggers.
class PrefabLoad : public ContentTest {
 protected:
  PrefabLoad() {
    Write("chars/runner.prefab", kRunner);
    Write("parts/wheel.prefab", kWheel);
  }
};

TEST_F(PrefabLoad, TreeComponentsAndFieldsLoadIntoTheTemplateStore) {
  GameObject* root = Template("chars/runner.prefab");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->name(), "Runner");
  EXPECT_EQ(root->scene(), &w->templateScene());
  // Runner is not switched off in its file, so being inactive here comes from living in the
  // template store.
  EXPECT_FALSE(root->activeInHierarchy());
  EXPECT_EQ(w->Find("Runner"), nullptr);
  EXPECT_EQ(root->tag(), "Player");
  // Runner gives its layer by name and Tail gives its own as the number 10; both forms must end up
  // as a layer index.
  EXPECT_EQ(root->layer(), Layers::NameToLayer("Player"));
  EXPECT_TRUE(Near(root->transform().localPosition(), {1, 2, 3}));
  EXPECT_TRUE(Near(root->transform().forward(), {1, 0, 0}));  // yaw 90 turns +Z to +X
  EXPECT_TRUE(Near(root->transform().localScale(), {2, 2, 2}));
  EXPECT_EQ(ChildNames(*root), (std::vector<std::string>{"Body", "Tail"}));

  GameObject* body = At(root, "Body");
  GameObject* head = At(root, "Body/Head");
  GameObject* tail = At(root, "Tail");
  ASSERT_TRUE(body && head && tail);
  // Reads the object's own flag, because activeInHierarchy is false under an inactive template
  // whatever the file says.
  EXPECT_FALSE(head->activeSelf());
  EXPECT_TRUE(Near(head->transform().localPosition(), {0, 1, 0}));
  EXPECT_EQ(tail->layer(), 10);
  ASSERT_NE(tail->GetComponent<Life>(), nullptr);
  EXPECT_FALSE(tail->GetComponent<Life>()->enabled());

  auto* spinner = root->GetComponent<Spinner>();
  auto* probe = body->GetComponent<Probe>();
  ASSERT_TRUE(spinner && probe);
  EXPECT_FLOAT_EQ(spinner->speed, 2.5f);
  EXPECT_EQ(spinner->target.get(), &head->transform());
  // Paths start at the file's root object, with "." meaning that root itself, and the list keeps
  // the order of the file.
  EXPECT_EQ(spinner->items, (std::vector<Ref<GameObject>>{root, body, head}));
  // The path "Body" names an object, but the field holds a Probe, so the reference resolves to
  // that object's component.
  EXPECT_EQ(spinner->buddy.get(), probe);
  EXPECT_EQ(probe->value, 7);
  EXPECT_EQ(probe->other.get(), root);

  // The catalogue hands out the same template each time.
  EXPECT_EQ(Template("chars/runner.prefab"), root);
  // The counters were cleared in the fixture's constructor, so zero here covers both loads of the
  // template.
  EXPECT_EQ(Probe::awakes, 0);
  EXPECT_TRUE(Life::calls.empty());
}

// References inside the copied tree must be redirected to the copy's own objects, while the
// template's references stay as they were. Both sides are checked, since a copy that shared or
// rewrote the template's references would pass one half and fail the other.
TEST_F(PrefabLoad, InstantiatePointsReferencesIntoTheCopy) {
  GameObject* root = Template("chars/runner.prefab");
  ASSERT_NE(root, nullptr);
  GameObject* copy = w->Instantiate(*root);
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, root);
  EXPECT_EQ(copy->name(), "Runner(Clone)");
  EXPECT_EQ(copy->scene(), &w->activeScene());
  EXPECT_TRUE(copy->activeInHierarchy());
  EXPECT_EQ(copy->tag(), "Player");
  // The copy has no parent, so its world position equals the local position given in the file.
  EXPECT_TRUE(Near(copy->transform().position(), {1, 2, 3}));

  GameObject* body = At(copy, "Body");
  GameObject* head = At(copy, "Body/Head");
  ASSERT_TRUE(body && head);
  EXPECT_EQ(body->name(), "Body");  // only the copied root is renamed
  auto* spinner = copy->GetComponent<Spinner>();
  auto* probe = body->GetComponent<Probe>();
  ASSERT_TRUE(spinner && probe);
  EXPECT_FLOAT_EQ(spinner->speed, 2.5f);
  EXPECT_EQ(spinner->target.get(), &head->transform());
  EXPECT_EQ(spinner->items, (std::vector<Ref<GameObject>>{copy, body, head}));
  EXPECT_EQ(spinner->buddy.get(), probe);
  EXPECT_EQ(probe->value, 7);
  EXPECT_EQ(probe->other.get(), copy);
  EXPECT_EQ(probe->otherAtAwake, "Runner(Clone)");  // remapped before it woke
  // Runner holds a single Probe, on Body, so a count of 1 means the copy's Probe woke and the
  // template's did not.
  EXPECT_EQ(Probe::awakes, 1);

  // The template still points at itself.
  auto* tmplSpinner = root->GetComponent<Spinner>();
  EXPECT_EQ(tmplSpinner->target.get(), &At(root, "Body/Head")->transform());
  EXPECT_EQ(At(root, "Body")->GetComponent<Probe>()->other.get(), root);
  EXPECT_EQ(tmplSpinner->items.front().get(), root);
}

// Rig
//   Arm (Spinner: target Arm/Hand; items Arm, the root, Other)
//     Hand
//   Other
TEST_F(ContentTest, InstantiatingASubtreeKeepsReferencesThatLeaveIt) {
  Write("rig.prefab", R"({"name": "Rig", "children": [
    {"name": "Arm", "children": [{"name": "Hand"}],
     "components": [{"type": "Spinner", "fields": {"target": "Arm/Hand", "items": ["Arm", ".", "Other"]}}]},
    {"name": "Other"}]})");
  GameObject* rig = Template("rig.prefab");
  ASSERT_NE(rig, nullptr);
  GameObject* arm = At(rig, "Arm");
  ASSERT_NE(arm, nullptr);
  // Copies Arm without its parent or sibling, so two of the references point inside the copied
  // part and two point outside it.
  GameObject* copy = w->Instantiate(*arm);
  EXPECT_EQ(copy->name(), "Arm(Clone)");
  auto* spinner = copy->GetComponent<Spinner>();
  ASSERT_NE(spinner, nullptr);
  // The file says "Arm/Hand" because paths start at Rig, even for a component on Arm; in the copy
  // Arm is the root, so the same object is found as "Hand".
  EXPECT_EQ(spinner->target.get(), &At(copy, "Hand")->transform());
  // "Arm" became the copy, while "." and "Other" lie outside the subtree and still point at the
  // template's objects.
  EXPECT_EQ(spinner->items, (std::vector<Ref<GameObject>>{copy, rig, At(rig, "Other")}));
}

// --- Templates stay inert -----------------------------------------------------------------------

struct InertCase {
  // Becomes part of the test's name, so it may hold only characters that GoogleTest accepts there,
  // such as letters and digits.
  const char* name;
  // Pairs of address and file text, all written before the load so that nested prefabs can be
  // found.
  std::vector<std::pair<std::string, std::string>> files;
  std::string load;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes, so it must stay in the same namespace as InertCase.
void PrintTo(const InertCase& c, std::ostream* os) { *os << c.name; }

// Root and child both carry a Life, so waking either level of a nested instance is noticed.
const char* kPart = R"({"name": "Part", "components": [{"type": "Life"}], "children": [{"name": "Bit",
  "components": [{"type": "Life"}]}]})";

// The cases differ in where the nested prefab sits: nowhere, as a child, as the root with an extra
// component, and as the root through two files. In the last one p.prefab and mid.prefab add no
// components, so every Life comes from part.prefab.
const InertCase kInertCases[] = {
    {"Plain",
     {{"p.prefab", R"({"name": "P", "components": [{"type": "Life"}], "children": [
       {"name": "C", "components": [{"type": "Life"}]}]})"}},
     "p.prefab"},
    {"NestedChild",
     {{"part.prefab", kPart}, {"p.prefab", R"({"name": "P", "components": [{"type": "Life"}],
       "children": [{"prefab": "part.prefab"}]})"}},
     "p.prefab"},
    {"NestedRoot",
     {{"part.prefab", kPart}, {"p.prefab", R"({"prefab": "part.prefab", "name": "P",
       "components": [{"type": "Life"}]})"}},
     "p.prefab"},
    {"NestedTwiceAtRoot",
     {{"part.prefab", kPart},
      {"mid.prefab", R"({"prefab": "part.prefab"})"},
      {"p.prefab", R"({"prefab": "mid.prefab", "name": "P"})"}},
     "p.prefab"},
};

class TemplatesStayInert : public ContentTest, public ::testing::WithParamInterface<InertCase> {};

// Steps the world both before and after copying, since templates could be woken by an ordinary
// frame or by the act of instantiating them.
TEST_P(TemplatesStayInert, NoLifecycleCallsOnTemplatesEvenWhenCopiesRun) {
  for (const auto& [address, text] : GetParam().files) Write(address, text);
  GameObject* root = Template(GetParam().load);
  ASSERT_NE(root, nullptr);
  // Every Life of every template the load brought in.
  std::vector<ObjectId> templates;
  // Starts from the roots of the template scene rather than from root, so the templates of nested
  // prefabs are included.
  for (GameObject* r : w->templateScene().GetRootGameObjects()) {
    // Passing true takes in inactive objects; templates are inactive, so without it the list would
    // miss them.
    for (Life* life : r->GetComponentsInChildren<Life>(true)) templates.push_back(life->id());
  }
  // With an empty list the loop that checks the templates further down would pass without testing
  // anything.
  ASSERT_FALSE(templates.empty());
  w.Step(3);

  GameObject* copy = w->Instantiate(*root);
  w.Step(3);
  for (ObjectId id : templates) EXPECT_EQ(Life::CallsOn(id), std::vector<std::string>{});
  std::vector<Life*> live = copy->GetComponentsInChildren<Life>();
  ASSERT_FALSE(live.empty());
  for (Life* life : live) {
    const auto calls = Life::CallsOn(life->id());
    // Guards the begin() + 3 below, which would run past the end of a shorter list.
    ASSERT_GE(calls.size(), 3u);
    // Only the first three calls are compared, because the steps may add later ones such as
    // Update.
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 3),
              (std::vector<std::string>{"Awake", "OnEnable", "Start"}));
  }
}

INSTANTIATE_TEST_SUITE_P(Prefab, TemplatesStayInert, ::testing::ValuesIn(kInertCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Nested prefabs and template references -----------------------------------------------------

TEST_F(PrefabLoad, NestedInstancesTakeOverridesAndKeepTheirOwnReferences) {
  // Front overrides the wheel's name, tag and pose, and adds a component and a child; the second
  // wheel changes nothing but its active flag. The added Spinner refers to "Front/Hub", so paths
  // in this file must use the overriding name and be able to reach inside the placed prefab.
  Write("car.prefab", R"({"name": "Car", "children": [
    {"prefab": "parts/wheel.prefab", "name": "Front", "tag": "Wheel",
     "position": [0, 0, 2], "euler": [0, 0, 90], "scale": [2, 2, 2],
     "components": [{"type": "Spinner", "fields": {"target": "Front/Hub", "buddy": "Front"}}],
     "children": [{"name": "Cap"}]},
    {"prefab": "parts/wheel.prefab", "active": false}]})");
  GameObject* car = Template("car.prefab");
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(ChildNames(*car), (std::vector<std::string>{"Front", "Wheel"}));  // unnamed: the template's name

  GameObject* front = At(car, "Front");
  ASSERT_NE(front, nullptr);
  EXPECT_EQ(front->tag(), "Wheel");
  EXPECT_TRUE(Near(front->transform().localPosition(), {0, 0, 2}));
  EXPECT_TRUE(Near(front->transform().up(), {-1, 0, 0}));  // roll 90 turns +Y to -X
  EXPECT_TRUE(Near(front->transform().localScale(), {2, 2, 2}));
  // The template's own children come first and those added by the placement follow.
  EXPECT_EQ(ChildNames(*front), (std::vector<std::string>{"Hub", "Cap"}));
  auto* probe = front->GetComponent<Probe>();
  auto* spinner = front->GetComponent<Spinner>();
  ASSERT_TRUE(probe && spinner);
  // The added Spinner joins the template's Probe rather than replacing the component list, so the
  // value 3 from the wheel file survives.
  EXPECT_EQ(probe->value, 3);
  EXPECT_EQ(probe->other.get(), At(front, "Hub"));
  EXPECT_EQ(spinner->target.get(), &At(front, "Hub")->transform());
  EXPECT_EQ(spinner->buddy.get(), probe);

  GameObject* plain = At(car, "Wheel");
  ASSERT_NE(plain, nullptr);
  EXPECT_FALSE(plain->activeSelf());
  EXPECT_TRUE(Near(plain->transform().localPosition(), {9, 9, 9}));  // no override: the template's pose
  // Each placed wheel refers to its own Hub, not to Front's and not to the template's.
  EXPECT_EQ(plain->GetComponent<Probe>()->other.get(), At(plain, "Hub"));

  // The wheel template is untouched by the overrides.
  GameObject* wheel = Template("parts/wheel.prefab");
  ASSERT_NE(wheel, nullptr);
  EXPECT_EQ(wheel->name(), "Wheel");
  // Cap was added to the Front instance and must not show up in the shared template.
  EXPECT_EQ(ChildNames(*wheel), std::vector<std::string>{"Hub"});
  EXPECT_TRUE(Near(wheel->transform().localPosition(), {9, 9, 9}));
  EXPECT_EQ(wheel->GetComponent<Probe>()->other.get(), At(wheel, "Hub"));

  // A copy of the car refers to its own hub.
  GameObject* copy = w->Instantiate(*car);
  GameObject* copyFront = At(copy, "Front");
  ASSERT_NE(copyFront, nullptr);
  EXPECT_EQ(copyFront->GetComponent<Probe>()->other.get(), At(copyFront, "Hub"));
  EXPECT_EQ(copyFront->GetComponent<Probe>()->otherAtAwake, "Hub");
  EXPECT_EQ(Probe::awakes, 1);  // the inactive wheel's probe has not woken
}

// An {"asset": address} value names the template of another file, unlike a plain string, which is
// a path within the same file.
TEST_F(PrefabLoad, AssetFieldsNameTemplatesThatCopiesShare) {
  Write("spawner.prefab", R"({"name": "Spawner", "components": [
    {"type": "Probe", "fields": {"other": {"asset": "parts/wheel.prefab"}}},
    {"type": "Spinner", "fields": {"target": {"asset": "parts/wheel.prefab"}}}]})");
  GameObject* spawner = Template("spawner.prefab");
  ASSERT_NE(spawner, nullptr);
  // Nothing in this test has loaded the wheel directly yet, so loading the spawner must have
  // brought it in.
  EXPECT_TRUE(catalogue.IsCached("parts/wheel.prefab"));
  GameObject* wheel = Template("parts/wheel.prefab");
  EXPECT_EQ(spawner->GetComponent<Probe>()->other.get(), wheel);
  // The field holds a transform, so the asset reference resolves to the transform of the
  // template's root.
  EXPECT_EQ(spawner->GetComponent<Spinner>()->target.get(), &wheel->transform());

  GameObject* copy = w->Instantiate(*spawner);
  auto* probe = copy->GetComponent<Probe>();
  // The wheel lies outside the copied tree, so the reference is kept as it is and the copy shares
  // the template with its original.
  EXPECT_EQ(probe->other.get(), wheel);
  EXPECT_EQ(probe->otherAtAwake, "Wheel");
  // The reference can be instantiated in turn, which gives a new wheel whose Probe points at its
  // own Hub.
  GameObject* spawned = w->Instantiate(*probe->other);
  EXPECT_EQ(spawned->name(), "Wheel(Clone)");
  EXPECT_EQ(spawned->GetComponent<Probe>()->other.get(), At(spawned, "Hub"));
}

}  // namespace
