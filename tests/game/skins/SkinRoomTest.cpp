// The skin room's rules on a scratch copy of the shipped content with tables of its own: which room a
// level's end leads into, the coming-soon sign, gold drained into a pad and saved as it goes, the
// new-skin marker, and saved progress across a restart or damaged in the store.
#include <gtest/gtest.h>

#include "engine/assets/Prefab.h"
#include "engine/physics/BoxCollider.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/TextMesh.h"
#include "game/level/Level.h"
#include "game/profile/UserModel.h"
#include "game/skins/Landmask.h"
#include "game/skins/SkinRoom.h"
#include "game/skins/SkinRoomArea.h"
#include "game/skins/UnlockDecoration.h"
#include "game/skins/UnlockSkinNpc.h"
#include "tests/support/ShippedContentFixture.h"
#include "tools/lib/TableWriter.h"

namespace roomtest {

using game::Landmask;
using game::SkinRoom;
using game::UserModel;

// Ids count from 1 here, while UserModel counts skins from 0: paying for skin id 2 shows up as
// IsUnlockSkin(1) and SelectSkinId() 1. Type 1 reads the condition as a level id, types 2 and 4 as
// a price in gold.
Table::SkinInfoCfg Skin(int id, int type, int cond) {
  Table::SkinInfoCfg s;
  s.id = id;
  s.model = "man_01";
  s.isMan = true;
  s.furHeap = "FurHeap_1";
  s.unlockType = type;
  s.unlockCondition = cond;
  return s;
}

// One level of an area: rows with the same id are the successive levels of that area, each with
// its own price.
Table::skinroom Area(int id, int lv, const std::string& prop, int price, int room) {
  return {
      .id = id, .lv = lv, .propName = prop, .price = price, .tipsIcon = "", .tipsText = "", .roomId = room};
}

// Replaces two shipped tables with small ones, so that prices and levels are known numbers. Pads
// are built by hand, and the tests call the trigger methods themselves instead of moving a runner
// through the world.
class SkinRoomTest : public testing_support::ShippedContentFixture {
 protected:
  void SetUp() override {
    ShippedContentFixture::SetUp();
    // A failed ASSERT in the base SetUp only returns from that function, so it has to be checked
    // here before tables are written into the copy.
    if (HasFatalFailure()) return;
    // Skin 2 costs 500 gold; skin 3 is a level skin; skin 4 is one of the room's own (type 4).
    WriteTable(
        std::vector<Table::SkinInfoCfg>{Skin(1, 1, 0), Skin(2, 2, 500), Skin(3, 1, 20), Skin(4, 4, 800)},
        "SkinInfoCfg");
    // Room 1 is built once area 1 stands at level 2 and area 2 at level 1; room 2 needs only area
    // 3 at level 1.
    WriteTable(std::vector<Table::skinroom>{Area(1, 1, "sofa", 300, 1), Area(1, 2, "tv", 600, 1),
                                            Area(2, 1, "bed", 400, 1), Area(3, 1, "pool", 900, 2)},
               "skinroom");
  }
  template <class R>
  void WriteTable(const std::vector<R>& rows, const std::string& name) {
    auto bytes = Table::EncodeTable(rows);
    ASSERT_TRUE(bytes.ok()) << bytes.error();
    Write("tables/" + name + ".bytes", std::string(bytes.value().begin(), bytes.value().end()));
  }

  /// A skin pad for `skinId` with the rings and label the look needs, under the room.
  Landmask* MakeSkinPad(const std::string& name, int skinId) {
    // The first pad creates the room and later pads join it, so `room` is null until this has run
    // once.
    if (!room) room = world.Make("skinroom")->AddComponent<SkinRoom>();
    engine::GameObject* pad = world.Make(name, &room->gameObject());
    // The names are what the pad's parts are found by, so their spelling matters, "wihte"
    // included.
    for (const char* ring : {"green", "blue", "wihte", "ui_Purple", "ui_video"}) {
      auto* sr = world.Make(ring, pad)->AddComponent<engine::SpriteRenderer>();
      // A material for each ring, so that an angle set on one cannot show on another.
      sr->SetSharedMaterial(std::make_shared<engine::Material>(engine::ShaderKind::Ring));
    }
    for (const char* label : {"Text (TMP)", "USE", "BEUSING"})
      world.Make(label, pad)->AddComponent<engine::TextMesh>();
    world.Make("npc", pad)->AddComponent<game::UnlockSkinNpc>([skinId](game::UnlockSkinNpc& n) {
      n.skinId = skinId;
    });
    // Added after the rings, labels and NPC, so that they are already there when the pad comes to
    // life.
    auto* mask = pad->AddComponent<Landmask>();
    pad->AddComponent<engine::BoxCollider>()->isTrigger = true;
    world.Step(10);  // contacts count 0.1 s after the pad is first enabled
    return mask;
  }
  // Created on first use and then reused, so that enter and exit report the same collider. The tag
  // marks it as the player.
  engine::Collider* Runner() {
    if (!runner) {
      engine::GameObject* go = world.Make("runner");
      go->SetTag("Player");
      runner = go->AddComponent<engine::BoxCollider>();
    }
    return runner;
  }
  // Degrees of the green ring, from 0 for nothing paid to 360 for full.
  static float Green(const Landmask& pad) { return Landmask::RingAngle(pad.greenRingSp.get()); }
  // The "?" makes a pad without a label fail the comparison instead of dereferencing null.
  static std::string Label(const Landmask& pad) { return pad.countText ? pad.countText->text : "?"; }

  SkinRoom* room = nullptr;
  engine::Collider* runner = nullptr;
};

TEST_F(SkinRoomTest, TheLevelsEndLeadsIntoRoomTwoOnceRoomOneIsBuiltExceptBeforeEveryTenthLevel) {
  struct Case {
    int levelId;
    bool room1Complete;
    int room;
  };
  // An unfinished room 1 leads back to room 1 at ids 30 and 59 alike. Once it is built, ids 29 and
  // 49 still lead there but 59 does not, so a last digit of 9 alone does not decide it.
  for (const Case& c :
       {Case{29, true, 1}, Case{30, true, 2}, Case{31, true, 2}, Case{49, true, 1}, Case{50, true, 2},
        Case{59, true, 2}, Case{51, true, 2}, Case{30, false, 1}, Case{59, false, 1}}) {
    EXPECT_EQ(SkinRoom::EnteredRoomFor(c.levelId, c.room1Complete), c.room)
        << "level id " << c.levelId << (c.room1Complete ? ", room 1 built" : "");
  }
}

TEST_F(SkinRoomTest, ComingSoonOnlyFromLevelIdFiftyWithEveryAreaBuilt) {
  room = world.Make("skinroom")->AddComponent<SkinRoom>();
  EXPECT_FALSE(SkinRoom::IsUnlockAllByRoomId(1));
  // No row of the table names room 7, so no area is left that could be unfinished.
  EXPECT_TRUE(SkinRoom::IsUnlockAllByRoomId(7)) << "a room without areas counts as built";
  // Level 2 is the last level of area 1, and level 1 that of area 2; together they complete room
  // 1.
  SkinRoom::SetUnlockAreaLevel(1, 2, true);
  SkinRoom::SetUnlockAreaLevel(2, 1, true);
  EXPECT_TRUE(SkinRoom::IsUnlockAllByRoomId(1));
  struct Case {
    int levelId;
    bool pool;
    bool comingSoon;
  };
  for (const Case& c :
       {Case{49, true, false}, Case{50, true, true}, Case{80, true, true}, Case{50, false, false}}) {
    // Area 3 is the pool, the only area of room 2. Writing 0 takes it back, so the last row has
    // level id 50 but an unbuilt area.
    SkinRoom::SetUnlockAreaLevel(3, c.pool ? 1 : 0, false);
    UserModel::Instance().SetLevelId(c.levelId);
    EXPECT_EQ(room->isUnlockAll(), c.comingSoon)
        << "level id " << c.levelId << (c.pool ? "" : ", pool not built");
  }
}

TEST_F(SkinRoomTest, GoldDrainsIntoASkinPadAcrossVisitsThenTheSkinUnlocksAndIsPutOn) {
  Landmask* pad = MakeSkinPad("pad", 2);
  ASSERT_TRUE(pad->Skin());
  UserModel& user = UserModel::Instance();
  // Less than the price of 500, so the first visit must run out of gold and leave a remainder.
  user.SetGold(200);
  pad->UpdateUI();
  EXPECT_EQ(Label(*pad), "500");
  EXPECT_FLOAT_EQ(Green(*pad), 0);

  pad->OnTriggerEnter(Runner());
  world.RunFor(0.4f);
  EXPECT_EQ(user.Gold(), 200) << "nothing is taken in the first half second";
  world.RunFor(2.3f);
  EXPECT_EQ(user.Gold(), 0);
  // The saved number is what is still owed, not what was paid: 500 - 200 = 300.
  EXPECT_EQ(SkinRoom::GetUnlockSkinNeedDiamond(2), 300);
  EXPECT_EQ(engine::Prefs::GetInt(SkinRoom::SkinDiamondKey(2)), 300) << "saved as it went";
  EXPECT_EQ(Label(*pad), "300");
  // 200 of 500 paid gives 360 x 200 / 500 = 144 degrees.
  EXPECT_NEAR(Green(*pad), 144, 0.01) << "40 % of the ring";
  EXPECT_FALSE(user.IsUnlockSkin(1));
  pad->OnTriggerExit(Runner());

  // 50 more than the 300 owed: the second visit must continue from the remainder and stop at zero,
  // leaving the 50.
  user.SetGold(350);
  pad->OnTriggerEnter(Runner());
  world.RunFor(2.7f);
  EXPECT_EQ(user.Gold(), 50);
  EXPECT_EQ(SkinRoom::GetUnlockSkinNeedDiamond(2), 0);
  EXPECT_TRUE(user.IsUnlockSkin(1));
  // Unlocking and putting on are separate moments. The profile owns the skin as soon as the debt
  // is 0, but selects it only after the further wait below.
  EXPECT_NE(user.SelectSkinId(), 1) << "the skin goes on once the blue ring has filled";
  world.RunFor(2.1f);
  EXPECT_EQ(user.SelectSkinId(), 1);
  EXPECT_FALSE(pad->unlockSkinNpc->gameObject().activeSelf()) << "the runner wears the NPC's skin";
}

TEST_F(SkinRoomTest, LeavingHalfwayKeepsWhatWasPaidAndTheRoomsOwnSkinIsSoldHereToo) {
  // A type 4 skin, which the shop's UnlockRules::NextGoldSkin never offers, is paid for on a pad
  // like any other.
  Landmask* pad = MakeSkinPad("pad", 4);
  UserModel& user = UserModel::Instance();
  user.SetGold(1000);
  pad->OnTriggerEnter(Runner());
  // Past the half second of waiting but too short to pay 800. The exact sum depends on the pace of
  // the drain, so it is measured from the gold left rather than written down.
  world.RunFor(1.5f);
  pad->OnTriggerExit(Runner());
  const int paid = 1000 - user.Gold();
  EXPECT_GT(paid, 0);
  EXPECT_LT(paid, 800);
  world.RunFor(2.0f);
  EXPECT_EQ(user.Gold(), 1000 - paid) << "nothing more is taken once the runner has left";
  EXPECT_EQ(SkinRoom::GetUnlockSkinNeedDiamond(4), 800 - paid);

  world.Restart();
  // Fetched again through Instance, so that nothing rests on the reference taken before the
  // restart.
  EXPECT_EQ(UserModel::Instance().Gold(), 1000 - paid);
  EXPECT_EQ(SkinRoom::GetUnlockSkinNeedDiamond(4), 800 - paid) << "the payment survives a restart";
}

TEST_F(SkinRoomTest, ALevelSkinPadShowsTheLevelItNeedsAndHidesWhenFarOff) {
  struct Case {
    int levelId;
    bool shown;
    std::string label;
    float green;
  };
  // The ring shows the level reached as a share of the 20 needed: 10 gives 360 x 10 / 20 = 180 and
  // 19 gives 342. At 20 the ring is full, the label goes and the ad takes over. Level id 5 is
  // hidden and 10 is shown; the rows do not say where between them the change lies.
  for (const Case& c : {Case{5, false, "", 0}, Case{10, true, "lv.20", 180}, Case{19, true, "lv.20", 342},
                        Case{20, true, "", 360}}) {
    game::SkinPadLook look = game::SkinPadLook::For(Skin(3, 1, 20), false, false, c.levelId, 0);
    EXPECT_EQ(!look.hidden, c.shown) << c.levelId;
    EXPECT_EQ(look.countText, c.label) << c.levelId;
    EXPECT_FLOAT_EQ(look.greenAngle, c.green) << c.levelId;
    EXPECT_EQ(look.video, c.levelId >= 20) << "an ad unlocks it from its level on";
  }
}

TEST_F(SkinRoomTest, TheNewSkinMarkerNeverGoesToTheFirstPad) {
  Landmask* first = MakeSkinPad("pad0", 2);
  Landmask* second = MakeSkinPad("pad1", 4);
  // The order matters: index 0 is the pad the marker must skip, and the index also decides the
  // level id a pad waits for.
  room->npcLandmasks = {first, second};
  room->newTipsTf = &world.Make("new_tip", &room->gameObject())->transform();
  // High enough that the level hides neither pad, so only the NPC's visibility counts until the id
  // is lowered to 9.
  UserModel::Instance().SetLevelId(100);
  second->unlockSkinNpc->gameObject().SetActive(false);
  // The marker is brought up to date as the world steps, so each change needs a step before it is
  // checked.
  world.Step();
  EXPECT_FALSE(room->newTipsTf->gameObject().activeSelf()) << "only the first pad has its NPC shown";
  second->unlockSkinNpc->gameObject().SetActive(true);
  world.Step();
  EXPECT_TRUE(room->newTipsTf->gameObject().activeSelf());
  // The marker is moved under the NPC it points at, so it hangs on the second NPC and no longer on
  // the room.
  EXPECT_EQ(room->newTipsTf->parent(), &second->unlockSkinNpc->transform());
  UserModel::Instance().SetLevelId(9);
  world.Step();
  EXPECT_FALSE(room->newTipsTf->gameObject().activeSelf()) << "pad 1 waits for level id 10";
}

TEST_F(SkinRoomTest, ADamagedSavedValueIsReportedAndThatPadStartsAfresh) {
  struct Case {
    std::string key;
    std::function<void()> damage;
    std::function<int()> read;
    int expected;
  };
  // Three kinds of damage: text where a number belongs, a number far beyond an int, and text that
  // is no level. Each read falls back to a fresh start: the first level's price of 300, the skin's
  // full 500, or level 0.
  const std::vector<Case> cases = {
      {SkinRoom::AreaDiamondKey(1), [] { engine::Prefs::SetString(SkinRoom::AreaDiamondKey(1), "lots"); },
       [] { return SkinRoom::GetUnlockAreaNeedDiamond(1); }, 300},
      {SkinRoom::SkinDiamondKey(2), [] { engine::Prefs::SetFloat(SkinRoom::SkinDiamondKey(2), 1e30f); },
       [] { return SkinRoom::GetUnlockSkinNeedDiamond(2); }, 500},
      {SkinRoom::AreaLevelKey(1), [] { engine::Prefs::SetString(SkinRoom::AreaLevelKey(1), "\x01\x02"); },
       [] { return SkinRoom::GetUnlockAreaLevel(1); }, 0},
  };
  for (const Case& c : cases) {
    SkinRoom::SetUnlockAreaNeedDiamond(2, 123, true);  // a neighbour that must survive
    c.damage();
    // The restart makes the read go to the store instead of to a value still held in memory.
    world.Restart();
    // Opened after the restart, so the error must come from the read itself.
    testing_support::LogCapture log;
    EXPECT_EQ(c.read(), c.expected) << c.key;
    EXPECT_TRUE(log.HasError(c.key)) << "the error names the key " << c.key;
    EXPECT_EQ(SkinRoom::GetUnlockAreaNeedDiamond(2), 123) << "the other progress stays";
    // Removed so that the damage does not carry over into the next case.
    engine::Prefs::DeleteKey(c.key);
  }
}

TEST_F(SkinRoomTest, PayingOffAnAreaBuildsItsNextLevel) {
  room = world.Make("skinroom")->AddComponent<SkinRoom>();
  engine::GameObject* area = world.Make("area1", &room->gameObject());
  engine::GameObject* sofa = world.Make("sofa", area);
  auto* deco = world.Make("sofa_deco", sofa)->AddComponent<game::UnlockDecoration>();
  engine::GameObject* padObject = world.Make("pad", sofa);
  engine::GameObject* tv = world.Make("tv", area);
  world.Make("tv_deco", tv)->AddComponent<game::UnlockDecoration>();
  world.Make("pad", tv)->AddComponent<Landmask>();
  // The decoration is linked while the pad is being added, so the pad has it from the start.
  auto* pad = padObject->AddComponent<Landmask>([deco](Landmask& l) { l.unlockDecoration = deco; });
  // Added last, when both levels are in place: the checks that follow without a step show that
  // adding it already hides the sofa's decoration and the whole of the tv.
  area->AddComponent<game::SkinRoomArea>([](game::SkinRoomArea& a) { a.areaId = 1; });
  EXPECT_FALSE(deco->gameObject().activeSelf());
  EXPECT_FALSE(tv->activeSelf()) << "only the next level shows";
  world.Step(10);
  UserModel::Instance().SetGold(1000);
  pad->OnTriggerEnter(Runner());
  world.RunFor(3.2f);
  // Draining stops at the level's 300 although the runner still stands there with 700 gold. The
  // 600 for the tv belongs to another pad, which was never entered.
  EXPECT_EQ(UserModel::Instance().Gold(), 700);
  EXPECT_EQ(SkinRoom::GetUnlockAreaLevel(1), 1);
  EXPECT_EQ(SkinRoom::GetUnlockAreaNeedDiamond(1), 600) << "the next level's price is owed";
  EXPECT_TRUE(deco->gameObject().activeSelf());
  EXPECT_TRUE(tv->activeSelf());
  EXPECT_EQ(engine::Prefs::GetInt(SkinRoom::AreaLevelKey(1)), 1);
}

TEST_F(SkinRoomTest, TheShippedRoomPutsTheEnteredDoorwayAtTheLevelsEnd) {
  auto prefab = catalogue().LoadAs<engine::PrefabAsset>("skinroom.prefab");
  ASSERT_TRUE(prefab.ok()) << prefab.error();
  room = world->Instantiate(*prefab.value()->root())->GetComponent<SkinRoom>();
  // Stops here if a link is missing, because each of these is dereferenced below.
  ASSERT_TRUE(room && room->skinDoorway1.doorPointTf && room->skinDoorway2.doorPointTf && room->finishLineTf);
  auto* level = world.Make("level")->AddComponent<game::Level>([](game::Level& l) {
    // Away from the origin and turned, so a room left where it was instantiated could not pass.
    l.endPointPosition = {10, 0, 50};
    l.endPointDirection = {1, 0, 0};  // the track ends heading +x
  });
  // The same room is placed twice, so the second placement must also work from wherever the first
  // one left it.
  for (int roomId : {1, 2}) {
    // Must be set before placing, as it chooses which doorway is brought to the level's end.
    room->enterRoomId = roomId;
    room->PlaceAtLevelEnd(*level);
    const game::SkinDoorway& door = roomId == 2 ? room->skinDoorway2 : room->skinDoorway1;
    EXPECT_LT(glm::distance(door.doorPointTf->position(), level->endPointPosition), 1e-3f)
        << "room " << roomId;
    EXPECT_LT(glm::distance(room->finishLineTf->position(), level->endPointPosition), 1e-3f)
        << "room " << roomId;
    EXPECT_LT(glm::distance(room->transform().forward(), engine::Vec3(1, 0, 0)), 1e-3f) << "room " << roomId;
  }
}

}  // namespace roomtest
