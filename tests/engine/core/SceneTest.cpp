/*
 * Exercises scene loading through a builder callback that the fixture installs in the world. A
 * load turns the scene name into an address, calls the builder to fill the scene while it is
 * inactive, and then wakes it, either replacing the current scene or joining it. `built` records
 * the addresses handed to the builder and the trace records what woke, so together they show when
 * each stage happened. The asynchronous tests drive the same path with frames, and the last ones
 * cover failure.
 */
#include <gtest/gtest.h>

#include "tests/engine/core/Tracer.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using coretest::CallsOf;
using coretest::Trace;
using coretest::Tracer;
using testing_support::TestWorld;

namespace {

// Builds each scene as one root object named "<scene>-root" carrying a tracer labelled after the scene.
class SceneFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Trace().clear();
    // Only registered here; it runs during later loads. A name containing "broken" fails before
    // any object is made.
    w->SetSceneBuilder([this](World& world, Scene& scene, const std::string& address) -> Status {
      built.push_back(address);
      if (address.find("broken") != std::string::npos) return Status::Fail(address + ": broken on purpose");
      GameObject* root = world.CreateGameObjectIn(scene, scene.name() + "-root");
      // Lifecycle must not start before the scene is complete.
      EXPECT_FALSE(root->activeInHierarchy());
      // Setting the label after AddComponent is early enough here: the scene is inactive, so Awake
      // waits until the builder has returned.
      root->AddComponent<Tracer>()->label = scene.name();
      return {};
    });
  }
  void TearDown() override { Trace().clear(); }

  TestWorld w;
  std::vector<std::string> built;
};

TEST_F(SceneFixture, SingleLoadReplacesAllButPersistentObjects) {
  GameObject* keeper = w.Make("keeper");
  w->DontDestroyOnLoad(keeper);
  Ref<GameObject> temp(w.Make("temp"));
  ASSERT_TRUE(w->LoadScene("LoadScene"));
  EXPECT_EQ(built, std::vector<std::string>{"scenes/LoadScene.scene"});
  EXPECT_EQ(w->activeScene().name(), "LoadScene");
  // No frame has run, so a single load frees the old scene's objects before it returns. For the
  // same reason the trace below shows Awake and OnEnable but no Start.
  EXPECT_FALSE(temp);
  EXPECT_NE(w->Find("keeper"), nullptr);
  EXPECT_EQ(CallsOf("LoadScene"), (std::vector<std::string>{"Awake", "OnEnable"}));

  ASSERT_TRUE(w->LoadScene("GameScene"));
  EXPECT_EQ(CallsOf("LoadScene"), (std::vector<std::string>{"Awake", "OnEnable", "OnDisable", "OnDestroy"}));
  EXPECT_EQ(w->Find("LoadScene-root"), nullptr);
  EXPECT_NE(w->Find("GameScene-root"), nullptr);
  EXPECT_NE(w->Find("keeper"), nullptr);
}

TEST_F(SceneFixture, AdditiveLoadKeepsTheActiveScene) {
  ASSERT_TRUE(w->LoadScene("Main"));
  ASSERT_TRUE(w->LoadScene("Extra", LoadSceneMode::Additive));
  EXPECT_EQ(w->activeScene().name(), "Main");
  EXPECT_NE(w->GetSceneByName("Extra"), nullptr);
  EXPECT_NE(w->Find("Extra-root"), nullptr);
  // New objects go to the active scene.
  EXPECT_EQ(w.Make("fresh")->scene()->name(), "Main");
}

TEST_F(SceneFixture, AsyncLoadWaitsForActivation) {
  auto op = w->LoadSceneAsync("GameScene");
  op->allowSceneActivation = false;
  int completedOn = 0;
  op->OnCompleted([&](AsyncOperation&) { completedOn = Time::frameCount(); });
  w.Step(5);
  EXPECT_FALSE(op->isDone());
  // Progress stops at 0.9 while activation is held back. The builder has not been called at this
  // stage, which the empty `built` confirms.
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_TRUE(built.empty());
  op->allowSceneActivation = true;
  w.Step();
  EXPECT_TRUE(op->isDone());
  // Five held frames plus the one that activates the scene.
  EXPECT_EQ(completedOn, 6);
  EXPECT_EQ(w->activeScene().name(), "GameScene");
  // A callback added after completion still runs, on the next frame.
  bool late = false;
  op->OnCompleted([&](AsyncOperation&) { late = true; });
  EXPECT_FALSE(late);
  w.Step();
  EXPECT_TRUE(late);
}

TEST_F(SceneFixture, AsyncLoadNeverCompletesInTheFrameItStarted) {
  auto op = w->LoadSceneAsync("GameScene");
  EXPECT_FALSE(op->isDone());
  w.Step();
  EXPECT_TRUE(op->isDone());
}

TEST_F(SceneFixture, FailedLoadLeavesTheCurrentSceneAlone) {
  testing_support::LogCapture log;
  ASSERT_TRUE(w->LoadScene("Main"));
  // The builder fails before Main is given up: its objects remain and the failed scene is not left
  // registered.
  Status s = w->LoadScene("broken");
  EXPECT_FALSE(s);
  EXPECT_EQ(s.error(), "scenes/broken.scene: broken on purpose");
  EXPECT_EQ(w->activeScene().name(), "Main");
  EXPECT_NE(w->Find("Main-root"), nullptr);
  EXPECT_EQ(w->GetSceneByName("broken"), nullptr);
  EXPECT_EQ(w->sceneLoadError(), s.error());
  // A later successful load does not clear the stored error.
  ASSERT_TRUE(w->LoadScene("Main"));
  EXPECT_EQ(w->sceneLoadError(), s.error()) << "the first failure is kept";
}

// A bare name gets the folder and the extension; a full address is returned unchanged.
TEST(Scenes, AddressesFromNames) {
  EXPECT_EQ(World::SceneAddress("GameScene"), "scenes/GameScene.scene");
  EXPECT_EQ(World::SceneAddress("modes/run.scene"), "modes/run.scene");
}

TEST(Scenes, LoadWithoutBuilderFailsClearly) {
  // A bare World, because no builder is set on it. The error is both returned and stored.
  World w;
  Status s = w.LoadScene("GameScene");
  EXPECT_FALSE(s);
  EXPECT_NE(s.error().find("no scene builder"), std::string::npos);
  EXPECT_EQ(w.sceneLoadError(), s.error());
}

}  // namespace
