// Tapes moving fur one unit per transfer point, and two-way doors deciding their sides.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "game/runner/Door.h"
#include "game/runner/Tape.h"
#include "tests/game/runner/ContactFixture.h"

namespace {

using game::Actor;
using game::Door;
using game::Tape;
using runnertest::ContactFixture;

// Drives the runner by hand along a tape with known piece positions, so every transfer can be
// worked out in advance from z.
class TapeTest : public ContactFixture {
 protected:
  /// A tape along +z at the origin with ten pieces from local z -4.5 to 4.5.
  Tape* MakeTape(Tape::TapeType type) {
    engine::GameObject* root = w.Make("tape");
    engine::GameObject* pieces = w.Make("furs", root);
    for (int i = 0; i < 10; ++i) {
      engine::GameObject* piece = w.Make("fur" + std::to_string(i), pieces);
      piece->transform().SetLocalPosition({0, 0.1f, -4.5f + static_cast<float>(i)});
      piece->AddComponent<engine::MeshFilter>()->primitive = engine::PrimitiveType::Box;
      piece->AddComponent<engine::MeshRenderer>();
      // The local `pieces` is the parent object and hides the member of the same name, so the list
      // has to be reached through `this`.
      this->pieces.push_back(piece);
    }
    // Type and parent are set in the setup callback, so they are in place before the frame below,
    // after which a pulling tape has already hidden its pieces.
    Tape* tape = root->AddComponent<Tape>([&](Tape& t) {
      t.type = type;
      t.furParentTf = &pieces->transform();
    });
    w.Step();
    p->SetState(Actor::State::Boarding);  // the roll holds the runner; the test moves it
    // Kinematic, so that physics does not move the runner between the positions the test sets.
    p->rig->SetKinematic(true);
    return tape;
  }

  int ShownPieces() const {
    int n = 0;
    for (auto* piece : pieces) n += piece->activeSelf() ? 1 : 0;
    return n;
  }

  /// Moves the runner along the tape to `z`, one frame per quarter unit; returns the scores seen.
  std::vector<int> RollTo(float fromZ, float toZ) {
    // Holds the score after the first frame and then each new value, leaving out repeats. Two
    // units moved in one frame would show as a missing number.
    std::vector<int> scores;
    for (float z = fromZ; z <= toZ; z += 0.25f) {
      p->transform().SetPosition({0, 0, z});
      w.Step();
      if (scores.empty() || scores.back() != p->score) scores.push_back(p->score);
    }
    return scores;
  }

  std::vector<engine::GameObject*> pieces;
};

TEST_F(TapeTest, TransferPointsSpreadTheUnitsAlongTheTape) {
  // Indexed by units still to move, minus one. The points run from 2.2 down to -3.7 in steps of
  // 5.9 / 4 = 1.475. A runner moving along +z therefore meets the point for five remaining first
  // and the one for the last unit at 2.2.
  const std::vector<float> points = {2.2f, 0.725f, -0.75f, -2.225f, -3.7f};
  for (int remaining = 1; remaining <= 5; ++remaining)
    EXPECT_NEAR(Tape::TransferPoint(5, remaining), points[remaining - 1], 1e-4f) << remaining;
  EXPECT_FLOAT_EQ(Tape::TransferPoint(1, 1), 2.2f) << "a one-unit tape has no spread to divide";
}

TEST_F(TapeTest, APullingTapeOnARunnerWithTwoUnitsLeftTakesTwoThenOnlyScores) {
  Tape* tape = MakeTape(Tape::TapeType::RemoveFur);
  EXPECT_EQ(ShownPieces(), 0) << "a pulling tape starts clean";
  EXPECT_FALSE(tape->enabled());
  // Fur and score agree at the start: two units of 45 are left on the body, and 45 - 2 = 43.
  p->furManager->InitRandomFurCount(2 / 45.0f);
  p->SetScore(43);
  tape->SetTransferOn(true);
  std::vector<bool> furAfter;
  // -1 means the runner has not been bare yet. The count is then taken once, in the frame that
  // removes the last fur.
  int shownWhenBare = -1;
  // Not RollTo, because the fur has to be looked at in the very frame in which the score changes.
  for (float z = -6; z <= 4; z += 0.25f) {
    const int before = p->score;
    p->transform().SetPosition({0, 0, z});
    w.Step();
    if (p->score != before) {
      furAfter.push_back(p->furManager->IsHaveFur());
      if (!p->furManager->IsHaveFur() && shownWhenBare < 0) shownWhenBare = ShownPieces();
    }
  }
  EXPECT_EQ(p->score, 48) << "all five units still count";
  // Five entries also show that no frame moved two units. The second unit takes the last fur, and
  // the other three change only the score.
  EXPECT_EQ(furAfter, (std::vector<bool>{true, false, false, false, false}));
  EXPECT_EQ(tape->furCount, 0);
  EXPECT_FALSE(tape->enabled()) << "a spent tape switches itself off";
  EXPECT_EQ(ShownPieces(), shownWhenBare) << "no fur sticks to the tape once the runner is bare";
  EXPECT_GT(shownWhenBare, 0) << "fur stuck to the tape while there was some";
}

TEST_F(TapeTest, AGivingTapeGrowsFiveUnitsAndHidesThePiecesPassed) {
  Tape* tape = MakeTape(Tape::TapeType::AddFur);
  EXPECT_EQ(ShownPieces(), 10);
  // A share of 0.2 is 9 units of 45, which matches the score of 36 set next.
  p->furManager->InitRandomFurCount(0.2f);
  p->SetScore(36);
  const float fur = p->furManager->GetFurPer();
  tape->SetTransferOn(true);
  // Up to z 1 the runner passes four points, the last at 0.725, so the score falls by four. The
  // fifth point, at 2.2, is left for the second roll.
  std::vector<int> scores = RollTo(-6, 1);
  EXPECT_EQ(scores, (std::vector<int>{36, 35, 34, 33, 32})) << "one unit at each point passed, one per frame";
  // Pieces lie one unit apart from -4.5, so those at -4.5 to 0.5 are behind the runner and those
  // at 1.5 to 4.5 are still shown.
  EXPECT_EQ(ShownPieces(), 4) << "the six pieces behind z 1 were taken";
  RollTo(1.25f, 4);
  EXPECT_EQ(p->score, 31);
  // The tolerance is just below one unit, 1 / 45 or about 0.022, so a missing or extra unit would
  // fail.
  EXPECT_NEAR(p->furManager->GetFurPer() - fur, 5 / 45.0f, 0.02f);
  EXPECT_FALSE(tape->enabled());
}

class DoorTest : public ContactFixture {
 protected:
  // Builds a door as it is authored: left half green with "+7", right half red with "-7". Whether
  // that look stands is decided by the door itself in its first frame, so tests must step the
  // world before checking.
  Door* MakeSignedDoor(bool isLeftGreen, bool isRandom) {
    engine::GameObject* root = w.Make("door");
    auto half = [&](const std::string& name, float x, const std::string& sign) {
      engine::GameObject* h = w.Make(name, root);
      h->SetTag("Doorway");
      h->transform().SetPosition({x, 1, 3});
      h->AddComponent<engine::MeshFilter>()->primitive = engine::PrimitiveType::Box;
      h->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(x < 0 ? green : red);
      engine::GameObject* board = w.Make("sign" + name, root);
      board->transform().SetPosition({x, 3, 3});
      engine::GameObject* label = w.Make("label" + name, root);
      label->transform().SetPosition({x, 3, 2.9f});
      auto* text = label->AddComponent<engine::TextMesh>();
      text->text = sign;
      Door::DoorwayInfo info;
      info.transform = &h->transform();
      info.showItem = &board->transform();
      info.showItemNameText = text;
      return info;
    };
    // The order matters: index 0 is the left half and index 1 the right, and the tests rely on it.
    std::vector<Door::DoorwayInfo> infos = {half("doorwayLeft", -1, "+7"), half("doorwayRight", 1, "-7")};
    return root->AddComponent<Door>([&](Door& d) {
      d.doorwayInfos = infos;
      d.redDoorMat = red;
      d.greenDoorMat = green;
      d.isLeftGreen = isLeftGreen;
      d.isRandom = isRandom;
    });
  }
  // The halves and the door share these same two objects, so comparing pointers tells which colour
  // a half wears.
  std::shared_ptr<engine::Material> red = std::make_shared<engine::Material>();
  std::shared_ptr<engine::Material> green = std::make_shared<engine::Material>();
};

TEST_F(DoorTest, ADoorWhoseLeftHalfGrowsSwapsSignsLabelsAndColours) {
  Door* door = MakeSignedDoor(false, false);
  w.Step();
  Door::DoorwayInfo& left = door->doorwayInfos[0];
  Door::DoorwayInfo& right = door->doorwayInfos[1];
  // The board still belongs to the left half's entry after it has moved, so showItem does not tell
  // which half it now hangs over.
  EXPECT_EQ(left.showItem->position().x, 1) << "the left half's sign board moved right";
  EXPECT_EQ(right.showItem->position().x, -1);
  EXPECT_EQ(left.showItemNameText->text, "-7") << "the label over the left half now says it grows fur";
  EXPECT_EQ(right.showItemNameText->text, "+7");
  auto material = [](const Door::DoorwayInfo& i) {
    return i.transform->gameObject().GetComponent<engine::MeshRenderer>()->sharedMaterial();
  };
  EXPECT_EQ(material(left), red);
  EXPECT_EQ(material(right), green);
  // Asked by the half's transform, and the opposite of green: a red half adds fur, which lowers
  // the score, in line with "-7".
  EXPECT_TRUE(door->IsAddFur(*left.transform));
  EXPECT_FALSE(door->IsAddFur(*right.transform));
}

TEST_F(DoorTest, TheAuthoredLookStandsWhenTheLeftHalfIsGreen) {
  Door* door = MakeSignedDoor(true, false);
  w.Step();
  EXPECT_EQ(door->doorwayInfos[0].showItemNameText->text, "+7");
  EXPECT_EQ(door->doorwayInfos[0].showItem->position().x, -1);
  EXPECT_FALSE(door->IsAddFur(*door->doorwayInfos[0].transform)) << "green removes";
  EXPECT_TRUE(door->IsAddFur(*door->doorwayInfos[1].transform));
}

TEST_F(DoorTest, RandomDoorsFlipAboutHalfTheTime) {
  // A fixed seed gives the same run of doors each time, so the count below does not vary between
  // runs.
  engine::Random::SetSeed(99);
  int flipped = 0;
  const int doors = 200;
  for (int i = 0; i < doors; ++i) {
    // Authored with a green left half, so isLeftGreen reading false after the frame means that the
    // draw flipped the door.
    Door* door = MakeSignedDoor(true, true);
    w.Step();
    flipped += door->isLeftGreen ? 0 : 1;
    // A flipped door reads the same as one authored that way.
    EXPECT_EQ(door->doorwayInfos[0].showItemNameText->text, door->isLeftGreen ? "+7" : "-7");
    w->Destroy(&door->gameObject());
  }
  // With 200 doors the count must lie strictly between 70 and 130. An even draw has a standard
  // deviation of about 7, so these bounds leave more than four on either side of 100.
  EXPECT_GT(flipped, doors * 35 / 100);
  EXPECT_LT(flipped, doors * 65 / 100);
}

}  // namespace
