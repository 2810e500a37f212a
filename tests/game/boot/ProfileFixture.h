#pragma once
// A fresh profile over a real settings store in a scratch folder.
#include <gtest/gtest.h>

#include "engine/prefs/Prefs.h"
#include "engine/prefs/SettingsStore.h"
#include "game/boot/UserModel.h"
#include "tests/support/TestWorld.h"

namespace boottest {

class ProfileFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(store.Open(dir.File("settings.db")));
    engine::Prefs::SetStore(&store);
    game::UserModel::Dispose();
    game::UserModel::SetSettingsSource([this] { return settings; });
  }
  void TearDown() override {
    game::UserModel::Dispose();
    game::UserModel::SetSettingsSource({});
    engine::Prefs::SetStore(nullptr);
  }
  /// Forgets the profile so the next access reads the store again, as a new run would.
  game::UserModel& Reopen() {
    game::UserModel::Dispose();
    return game::UserModel::Instance();
  }

  testing_support::TempDir dir;
  engine::SettingsStore store;
  game::ProfileSettings settings;
};

}  // namespace boottest
