// Markers the runner passes: the sliding road's board, the finish line's confetti, obstacles and props.
#include "engine/core/Layers.h"
#include "game/level/FurLook.h"
#include "game/runner/track/FinishLine.h"
#include "game/runner/track/Obstacle.h"
#include "game/runner/track/Prop.h"
#include "game/runner/track/SlidingRoad.h"
#include "tests/game/track/TrackFixture.h"

namespace tracktest {
namespace {

using engine::Vec3;

// Places markers and runners for the tests below, which move the runner by setting its position
// and then step the world so that the contact is noticed. Markers made through Trigger share one
// "g_sliding" parent, and that name shows up in the object paths the error test looks for.
class Markers : public TrackFixture {
 protected:
  engine::GameObject* Trigger(const std::string& name, Vec3 pos, Vec3 size = {6, 2, 0.5f}) {
    // The parent is looked up before it is made, so a second marker joins the first one's
    // "g_sliding" instead of getting a parent of its own.
    engine::GameObject* go = w.Make(name, w->Find("g_sliding") ? w->Find("g_sliding") : w.Make("g_sliding"));
    go->transform().SetPosition(pos);
    go->AddComponent<engine::BoxCollider>([&](engine::BoxCollider& c) {
      c.size = size;
      c.isTrigger = true;
    });
    return go;
  }
  /// A runner with a board to stand on, its model root as the runner's model.
  game::Player* BoardedRunner(Vec3 pos) {
    game::Player* runner = Runner(pos);
    engine::GameObject* model = w.Make("model", &runner->gameObject());
    engine::GameObject* board = w.Make("SlidingPlate", &runner->gameObject());
    // The board starts hidden and directly under the runner, not under the model, so the slide
    // test can tell that the marker both showed it and moved it.
    board->SetActive(false);
    runner->fbxTf = &model->transform();
    runner->slidingPlate = &board->transform();
    return runner;
  }
};

// The runner jumps from z 0 to the start marker at z 3 and then to the end marker at z 8. The
// markers are only 0.5 deep, so it touches neither at first and never both at once.
TEST_F(Markers, ASlideShowsTheBoardWithItsSpeedAndTheEndMarkerHidesIt) {
  game::Player* runner = BoardedRunner({0, 0, 0});
  engine::GameObject* start = Trigger("Slide start", {0, 1, 3});
  start->AddComponent<game::SlidingRoad>([](game::SlidingRoad& s) {
    s.isShowSlidingPlate = true;
    s.speedScale = 1.5f;
  });
  engine::GameObject* end = Trigger("Slide end", {0, 1, 8});
  // No setup is passed here: a SlidingRoad with its default values is what ends a slide, hiding
  // the board and putting the speed scale back to 1.
  end->AddComponent<game::SlidingRoad>();
  w.Step(2);
  EXPECT_TRUE(start->activeSelf());
  runner->transform().SetPosition({0, 0, 3});
  w.Step(2);
  EXPECT_TRUE(runner->slidingPlate->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(runner->onSlidingPlateSpeedScale, 1.5f);
  EXPECT_FALSE(start->activeSelf()) << "the marker hides itself";
  EXPECT_EQ(runner->slidingPlate->parent(), runner->fbxTf.get()) << "the board goes under the model";
  runner->transform().SetPosition({0, 0, 8});
  w.Step(2);
  EXPECT_FALSE(runner->slidingPlate->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(runner->onSlidingPlateSpeedScale, 1);
  EXPECT_FALSE(end->activeSelf());
}

TEST_F(Markers, ASlidingRoadWithoutItsPartsIsOneLocatedError) {
  game::Player* runner = Runner({0, 0, 20});
  testing_support::LogCapture log;
  // Keeps only the messages that name SlidingRoad, so an error from elsewhere cannot upset the
  // later count.
  auto markerErrors = [&] {
    std::vector<std::string> out;
    for (const auto& e : log.errors()) {
      if (e.find("SlidingRoad") != std::string::npos) out.push_back(e);
    }
    return out;
  };
  // A marker with no trigger to be passed through.
  engine::GameObject* level = w.Make("g_sliding");
  w.Make("Slide start", level)->AddComponent<game::SlidingRoad>([](game::SlidingRoad& s) {
    s.isShowSlidingPlate = true;
  });
  w.Step(3);
  // The runner is still at z 20, so this error comes from the marker's own set-up and not from a
  // contact. Three steps must give one message, not one a step.
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_NE(log.errors()[0].find("SlidingRoad 'g_sliding/Slide start': no trigger collider"),
            std::string::npos)
      << log.errors()[0];
  // A runner with no board reaching a marker that shows one: said once, and the run goes on.
  runner->transform().SetPosition({0, 0, 0});
  // Trigger finds the "g_sliding" made above, which gives this marker the path 'g_sliding/Slide
  // start 2' expected in the message.
  Trigger("Slide start 2", {0, 1, 0})->AddComponent<game::SlidingRoad>([](game::SlidingRoad& s) {
    s.isShowSlidingPlate = true;
    s.speedScale = 2;
  });
  w.Step(3);
  auto errors = markerErrors();
  // The log still holds the first marker's error at index 0, so the missing board is the entry at
  // index 1.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[1].find("'g_sliding/Slide start 2': the runner 'Player' has no sliding plate"),
            std::string::npos)
      << errors[1];
  // The speed scale is applied even though there is no board to show.
  EXPECT_FLOAT_EQ(runner->onSlidingPlateSpeedScale, 2);
}

// Runs the same crossing twice, once with a running game and once with the runner already in the
// Win state, where the confetti must stay hidden.
TEST_F(Markers, TheFinishLineSetsOffItsConfettiUnlessTheRunnerHasAlreadyWon) {
  for (bool won : {false, true}) {
    game::Player* runner = Runner({0, 0, -5});
    w.Step(2);
    if (won) runner->SetState(game::Actor::State::Win);
    engine::GameObject* confetti = w.Make("Confetti");
    confetti->SetActive(false);
    engine::GameObject* line = Trigger("Finish Line", {0, 1, 0});
    // The null entry checks that an empty slot in the effects list does no harm to the crossing.
    line->AddComponent<game::FinishLine>([&](game::FinishLine& f) { f.effects = {confetti, nullptr}; });
    w.Step(2);
    EXPECT_FALSE(confetti->activeSelf());
    runner->transform().SetPosition({0, 0, 0});
    w.Step(2);
    EXPECT_EQ(confetti->activeSelf(), !won) << (won ? "after the win" : "first crossing");
    // The first pass's objects are removed, and a step is run, so that its runner and line cannot
    // take part in the second pass.
    for (auto* go : {&runner->gameObject(), confetti, line}) w->Destroy(go);
    w.Step();
  }
}

TEST_F(Markers, TheFinishLineIgnoresWhatIsNotOnThePlayerLayer) {
  engine::GameObject* confetti = w.Make("Confetti");
  confetti->SetActive(false);
  Trigger("Finish Line", {0, 1, 0})->AddComponent<game::FinishLine>([&](game::FinishLine& f) {
    f.effects = {confetti};
  });
  // The ball has a collider and a kinematic body but is given neither the Player tag nor the
  // Player layer.
  engine::GameObject* ball = w.Make("Ball");
  ball->AddComponent<engine::BoxCollider>();
  ball->AddComponent<engine::Rigidbody>([](engine::Rigidbody& r) { r.isKinematic = true; });
  w.Step(3);
  EXPECT_FALSE(confetti->activeSelf());
}

TEST_F(Markers, AnObstacleHidesAndAppears) {
  engine::GameObject* go = w.Make("Barrier");
  go->transform().SetLocalPosition({1, 0, 7.5f});
  auto* obstacle = go->AddComponent<game::Obstacle>();
  w.Step();
  // zOld holds the local z the obstacle was placed at, taken by the time the first step is over.
  EXPECT_FLOAT_EQ(obstacle->zOld, 7.5f);
  obstacle->Hide();
  EXPECT_FALSE(go->activeSelf());
  obstacle->Appear();
  EXPECT_TRUE(go->activeSelf());
}

TEST_F(Markers, APropsFurHeapWearsTheSkinsFurHeapMaterial) {
  auto heapMat = std::make_shared<engine::Material>();
  heapMat->SetName("FurHeap_3");
  game::FurLook::Of(w.world()).furHeapMat = heapMat;
  auto plain = std::make_shared<engine::Material>();
  for (const char* tag : {"FurHeap", "Untagged"}) {
    engine::GameObject* prop = w.Make(std::string("Prop ") + tag);
    engine::GameObject* heap = DrawnBox("Heap", {0, 0, 0}, {1, 1, 1}, plain);
    // The heap is parented and tagged before Prop is added, so the component finds its child
    // complete when it starts.
    heap->transform().SetParent(&prop->transform());
    heap->SetTag(tag);
    prop->AddComponent<game::Prop>();
    w.Step();
    auto* renderer = heap->GetComponent<engine::MeshRenderer>();
    EXPECT_EQ(renderer->sharedMaterial(), std::string(tag) == "FurHeap" ? heapMat : plain) << tag;
  }
  // A new skin's heap material reaches the props through the level's broadcast.
  auto next = std::make_shared<engine::Material>();
  // The new material is stored before the broadcast, because UpdateFurHeap carries no argument and
  // the prop has to fetch the current one from FurLook.
  game::FurLook::Of(w.world()).furHeapMat = next;
  w->Find("Prop FurHeap")
      ->BroadcastMessage("UpdateFurHeap", nullptr, engine::SendMessageOptions::DontRequireReceiver);
  EXPECT_EQ(w->Find("Prop FurHeap/Heap")->GetComponent<engine::MeshRenderer>()->sharedMaterial(), next);
}

}  // namespace
}  // namespace tracktest
