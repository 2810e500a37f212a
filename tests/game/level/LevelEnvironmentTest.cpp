// What an assembled level does to the scene: fog, sky, skybox, material swaps and its messages.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/TypeOf.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "game/level/Level.h"
#include "tests/game/level/LevelFixture.h"

namespace leveltest {

// Counts the level's refresh messages.
class RefreshCounter : public engine::Component {
  ENGINE_COMPONENT(RefreshCounter, engine::Component)
 public:
  int select = 0, furHeap = 0, pose = 0;
  void UpdateSelect() { ++select; }
  void UpdateFurHeap() { ++furHeap; }
  void UpdatePose() { ++pose; }
  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    // The messages are registered by name, which is how the level reaches this component without
    // knowing its type.
    f.Message("UpdateSelect", &RefreshCounter::UpdateSelect);
    f.Message("UpdateFurHeap", &RefreshCounter::UpdateFurHeap);
    f.Message("UpdatePose", &RefreshCounter::UpdatePose);
  }
};
ENGINE_DEFINE_COMPONENT(RefreshCounter)

}  // namespace leveltest

namespace {

using game::Level;

// The three renderers cover the cases for material swaps: Road has two slots that get replaced
// around one that does not, Road2 repeats one of Road's materials, and Plain has nothing to
// replace. Counter receives the level's messages.
constexpr const char* kPaintedGroup = R"({"name": "painted", "children": [
  {"name": "SP"}, {"name": "EP", "position": [0, 0, 10]},
  {"name": "Road", "components": [{"type": "MeshFilter", "fields": {"primitive": "Box"}},
    {"type": "MeshRenderer", "fields": {"materials": ["Materials/road.mat", "Materials/fence.mat", "Materials/grass.mat"]}}]},
  {"name": "Road2", "components": [{"type": "MeshFilter", "fields": {"primitive": "Box"}},
    {"type": "MeshRenderer", "fields": {"materials": ["Materials/grass.mat"]}}]},
  {"name": "Plain", "components": [{"type": "MeshFilter", "fields": {"primitive": "Box"}},
    {"type": "MeshRenderer", "fields": {"materials": ["Materials/fence.mat"]}}]},
  {"name": "Counter", "components": [{"type": "RefreshCounter"}]},
  {"name": "door", "tag": "RewardDoor"}]})";

// Plays a one-group level under a given environment row, then checks the render settings, the main
// camera and the renderers' material slots.
class LevelEnvironmentTest : public leveltest::LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // The painted group names RefreshCounter in its JSON, so the type has to be registered before
    // the group is loaded.
    engine::TypeRegistry::Global().Add<leveltest::RefreshCounter>();
    Write("groups/g_t_painted.prefab", kPaintedGroup);
    engine::GameObject* cam = world.Make("Main Camera");
    cam->SetTag("MainCamera");
    camera = cam->AddComponent<engine::Camera>();
  }
  Table::EnvironmentCfg Env(int id) {
    Table::EnvironmentCfg env;
    env.id = id;
    return env;
  }
  /// Builds a one-group level under `env`, activates it and runs its first frame.
  engine::GameObject* Play(const Table::EnvironmentCfg& env) {
    Table::LevelCfg row;
    row.id = 1;
    row.isauto = 1;
    row.environment = 1;
    row.level = "t_painted";
    Level::SetTables({row}, {env});
    bool done = false;
    engine::GameObject* root = Level::GenLevel(1, nullptr, [&done] { done = true; });
    for (int i = 0; i < 30 && !done; ++i) world.Step();
    EXPECT_TRUE(done);
    // The finished level stays inactive until here. Tests that need earlier render settings make
    // them before calling Play.
    root->SetActive(true);
    world.Step(2);
    return root;
  }
  std::vector<std::string> Slots(engine::GameObject* root, const char* name) {
    std::vector<std::string> out;
    auto* r = root->transform().FindInDescendants(name)->gameObject().GetComponent<engine::Renderer>();
    // An empty slot is listed as "none", so the positions in the result still match the slot
    // numbers.
    for (const auto& m : r->sharedMaterials()) out.push_back(m.get() ? m->name() : "none");
    return out;
  }
  engine::Camera* camera = nullptr;
};

TEST_F(LevelEnvironmentTest, FogAndSkyColourComeFromTheEnvironment) {
  Table::EnvironmentCfg env = Env(1);
  env.fogcolor = "FF8000";
  env.fogdistancemin = 30;
  env.fogdistancemax = 120;
  env.skycolor = "8FD3FF";
  Play(env);
  EXPECT_TRUE(engine::RenderSettings::fog());
  // The colour is read as hex pairs for red, green and blue: 80 is 128, so green is 128 / 255,
  // about 0.502. In the sky colour below, the last pair FF gives a blue of 1.
  EXPECT_NEAR(engine::RenderSettings::fogColor().g, 128 / 255.0f, 1e-4f);
  EXPECT_EQ(engine::RenderSettings::fogStartDistance(), 30);
  EXPECT_EQ(engine::RenderSettings::fogEndDistance(), 120);
  EXPECT_EQ(camera->clearFlags, engine::CameraClearFlags::SolidColor);
  EXPECT_NEAR(camera->backgroundColor.b, 1.0f, 1e-4f);
}

TEST_F(LevelEnvironmentTest, ZeroFogDistancesKeepTheCurrentOnes) {
  engine::RenderSettings::SetFogStartDistance(5);
  engine::RenderSettings::SetFogEndDistance(50);
  Table::EnvironmentCfg env = Env(1);
  // A colour is set but the two distances are left alone, so the values from before the level, 5
  // and 50, have to survive.
  env.fogcolor = "FFFFFF";
  Play(env);
  EXPECT_EQ(engine::RenderSettings::fogStartDistance(), 5);
  EXPECT_EQ(engine::RenderSettings::fogEndDistance(), 50);
}

TEST_F(LevelEnvironmentTest, SkyboxIsReplacedOnlyWhenOneIsSet) {
  Table::EnvironmentCfg env = Env(1);
  env.skybox = "Materials/SkyBeach.mat";
  Play(env);
  EXPECT_EQ(camera->clearFlags, engine::CameraClearFlags::Skybox);
  // With no skybox in the render settings beforehand, the level only switches the camera to skybox
  // clearing and puts none in place.
  EXPECT_EQ(engine::RenderSettings::skybox(), nullptr);

  auto day = std::make_shared<engine::Material>();
  day->SetName("materials/sky.mat");
  engine::RenderSettings::SetSkybox(day);
  // Now there is a skybox to replace, so the same environment brings in its own.
  Play(env);
  ASSERT_NE(engine::RenderSettings::skybox(), nullptr);
  EXPECT_EQ(engine::RenderSettings::skybox()->name(), "Materials/SkyBeach.mat");
  auto beach = engine::RenderSettings::skybox();
  Play(env);
  // The same object is expected here, not just one with the same name.
  EXPECT_EQ(engine::RenderSettings::skybox(), beach) << "the same sky is not loaded again";
}

TEST_F(LevelEnvironmentTest, MaterialSwapsReplaceMatchingSlotsWithSharedCopies) {
  Table::EnvironmentCfg env = Env(1);
  // The two lists are paired by position: road becomes RoadBoardwalk and grass becomes Sand. The
  // sources are bare names, yet they match slots that hold Materials/road.mat and
  // Materials/grass.mat.
  env.replacesrcmats = "road|grass";
  env.replacedestmats = "Materials/RoadBoardwalk|Materials/Sand";
  engine::GameObject* root = Play(env);
  // The "(Instance)" suffix shows that a replaced slot holds a copy of the destination material,
  // while the fence slot between them keeps its original.
  EXPECT_EQ(Slots(root, "Road"),
            (std::vector<std::string>{"Materials/RoadBoardwalk.mat (Instance)", "Materials/fence.mat",
                                      "Materials/Sand.mat (Instance)"}));
  EXPECT_EQ(Slots(root, "Road2"), std::vector<std::string>{"Materials/Sand.mat (Instance)"});
  EXPECT_EQ(Slots(root, "Plain"), std::vector<std::string>{"Materials/fence.mat"});
  // Every renderer shares the one copy of a destination.
  auto slot = [root](const char* name, std::size_t i) {
    auto* r = root->transform().FindInDescendants(name)->gameObject().GetComponent<engine::Renderer>();
    return r->sharedMaterials()[i].get();
  };
  // Road's third slot and Road2's only slot were both grass, so both must point to the same Sand
  // copy.
  EXPECT_EQ(slot("Road", 2), slot("Road2", 0));
}

TEST_F(LevelEnvironmentTest, SwapListsOfDifferentLengthsReplaceNothingAndSaySo) {
  struct Case {
    const char* src;
    const char* dest;
    const char* said;
  };
  for (Case c : {Case{"road|grass", "Materials/RoadBoardwalk|Materials/Sand|Materials/fence",
                      "2 materials to replace (replacesrcmats) but 3 replacements (replacedestmats)"},
                 Case{"road", "", "1 materials to replace (replacesrcmats) but 0 replacements"}}) {
    Table::EnvironmentCfg env = Env(1);
    env.replacesrcmats = c.src;
    env.replacedestmats = c.dest;
    // A new capture for each case means that the single error counted below belongs to this case
    // alone and is reported once, not once per renderer.
    testing_support::LogCapture log;
    engine::GameObject* root = Play(env);
    EXPECT_EQ(Slots(root, "Road"),
              (std::vector<std::string>{"Materials/road.mat", "Materials/fence.mat", "Materials/grass.mat"}))
        << c.src;
    ASSERT_EQ(log.errors().size(), 1u) << c.src;
    // The space after the 1 keeps a longer number such as 10 from matching.
    EXPECT_NE(log.errors()[0].find("environment 1 "), std::string::npos) << log.errors()[0];
    EXPECT_NE(log.errors()[0].find(c.said), std::string::npos) << log.errors()[0];
  }
}

TEST_F(LevelEnvironmentTest, EnablingTheLevelRelaysItsRefreshMessages) {
  engine::GameObject* root = Play(Env(1));
  auto* counter = root->GetComponentInChildren<leveltest::RefreshCounter>();
  ASSERT_NE(counter, nullptr);
  // Exactly one of each message is expected after two frames, so enabling the level sends them
  // once and not on each frame. UpdateProps then sends UpdateSelect again, which brings that count
  // to 2.
  EXPECT_EQ(counter->select, 1);
  EXPECT_EQ(counter->furHeap, 1);
  EXPECT_EQ(counter->pose, 1);
  root->GetComponent<Level>()->UpdateProps();
  EXPECT_EQ(counter->select, 2);
}

TEST_F(LevelEnvironmentTest, AuthoredLevelFieldsSetFogAndCamera) {
  // Fog is switched on and the start distance set first, so the checks can tell what the level
  // changes (fog off, end distance 90) from what it leaves alone (start distance 7).
  engine::RenderSettings::SetFog(true);
  engine::RenderSettings::SetFogStartDistance(7);
  engine::GameObject* root = world.Make("Whole level");
  // The object is inactive while the Level is added and its fields are filled in, so the level is
  // first enabled with the values in place.
  root->SetActive(false);
  root->AddComponent<Level>([](Level& l) {
    l.isEnableFog = false;
    l.fogEndDistance = 90;
    l.cameraClearFlags = engine::CameraClearFlags::SolidColor;
    l.cameraBackground = {0.2f, 0.3f, 0.4f, 1};
  });
  root->SetActive(true);
  world.Step();
  EXPECT_FALSE(engine::RenderSettings::fog());
  EXPECT_EQ(engine::RenderSettings::fogStartDistance(), 7) << "NaN keeps the current distance";
  EXPECT_EQ(engine::RenderSettings::fogEndDistance(), 90);
  EXPECT_EQ(camera->clearFlags, engine::CameraClearFlags::SolidColor);
  EXPECT_EQ(camera->backgroundColor, (engine::Color{0.2f, 0.3f, 0.4f, 1}));
}

}  // namespace
