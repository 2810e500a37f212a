#pragma once
// The daily sign-in on the shipped panel and table: a canvas with the gold counter and the skin button
// the rewards fly to, the world's pop-up manager, a settings store and a local clock the test sets.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/core/LocalClock.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/boot/tables/PackagedTables.h"
#include "game/boot/tables/SignCfg.h"
#include "game/profile/UserModel.h"
#include "game/retention/PopManager.h"
#include "game/retention/SignRecord.h"
#include "game/retention/SignUI.h"
#include "tests/support/BuiltContent.h"
#include "tests/support/GameTestContext.h"
#include "tests/support/TestWorld.h"

namespace signtest {

using engine::LocalClock;
using game::SignRecord;

/// A local wall-clock reading on 2027-01-`day` (days past the month's end run on into February).
inline std::int64_t At(int day, int hour, int minute) {
  return LocalClock::SecondsAt({2027, 1, 1}) + (day - 1) * 86400LL + hour * 3600LL + minute * 60LL;
}

class SignFixture : public ::testing::Test {
 protected:
  SignFixture() : world(Options(dir)) { BuildMenu(); }
  void SetUp() override { FURRUN_NEED_BUILT_CONTENT("Textures/skin_icon_9.png"); }

  static testing_support::GameTestOptions Options(const testing_support::TempDir& dir) {
    return {.settingsFile = dir.File("settings.db"), .startServices = false, .fixedClock = true};
  }

  /// The game started again (same store, a new world): the menu is built afresh.
  void NextStart() {
    world.Restart();
    BuildMenu();
  }
  void SetNow(std::int64_t localSeconds) { world.localClock = static_cast<double>(localSeconds); }

  game::PopManager& Pop() { return game::PopManager::Instance(world.world()); }
  /// The shipped sign-in table.
  static std::vector<Table::SignCfg> Rows() {
    auto rows = Table::SignCfg::LoadBytes(Table::PackagedTables());
    EXPECT_TRUE(rows.ok()) << rows.error();
    return rows ? rows.value() : std::vector<Table::SignCfg>{};
  }
  /// A claim made earlier: `days` claimed, the last at local reading `at`.
  static void Claimed(int days, std::int64_t at) { SignRecord::Store(days, std::to_string(at)); }
  static int StoredDays() { return engine::Prefs::GetInt(SignRecord::kSignDayKey, -1); }
  static std::string StoredDate() { return engine::Prefs::GetString(SignRecord::kSignDateKey, "<none>"); }
  static int Gold() { return game::UserModel::Instance().Gold(); }

  /// The open sign-in panel, or null.
  game::SignUI* Panel() { return world->FindObjectOfType<game::SignUI>(); }
  /// Opens the panel as the menu's button does, and lets it build.
  game::SignUI* Open() {
    Pop().ShowSignPanel();
    world.Step();
    return Panel();
  }
  template <class T>
  static bool Shown(const engine::Ref<T>& c) {
    return c && c->gameObject().activeSelf();
  }
  static bool CanClaim(const game::SignUI& ui) { return Shown(ui.btnGet); }
  /// Claims on the open panel and lets its flight finish.
  void ClaimAndWait(game::SignUI& ui) {
    ASSERT_TRUE(CanClaim(ui));
    ui.btnGet->Press();
    world.RunFor(1.5f);
  }

  testing_support::TempDir dir;
  testing_support::GameTestContext world;
  engine::GameObject* canvas = nullptr;

 private:
  engine::GameObject* Ui(const std::string& name, engine::GameObject* parent, engine::Vec2 at) {
    engine::GameObject* go = world.Make(name, parent);
    engine::RectTransform::Of(*go).SetAnchoredPosition(at);
    return go;
  }
  // The menu the rewards fly to: the gold counter at the top left, the skin button at the right.
  void BuildMenu() {
    canvas = world.Make("Canvas");
    canvas->AddComponent<engine::Canvas>();
    Ui("GoldImage", Ui("UserPanel", canvas, {-250, 560}), {0, 0});
    Ui("Image", Ui("SkinButton", Ui("BtnNode", canvas, {280, 100}), {0, 160}), {0, 20});
    game::PopManager::Instance(world.world()).Init();
  }
};

}  // namespace signtest
