#pragma once
// A fresh profile over a real settings store in a scratch folder; the profile belongs to the world.
#include <gtest/gtest.h>

#include "engine/prefs/Prefs.h"
#include "engine/prefs/SettingsStore.h"
#include "game/profile/UserModel.h"
#include "tests/support/TestWorld.h"

namespace boottest {

class ProfileFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(store.Open(dir.File("settings.db")));
    engine::Prefs::SetStore(&store);
    game::UserModel::SetSettingsSource([this] { return settings; });
  }
  /// Forgets the profile so the next access reads the store again, as a new run would.
  game::UserModel& Reopen() {
    game::UserModel::Dispose();
    return game::UserModel::Instance();
  }

  testing_support::TempDir dir;
  engine::SettingsStore store;
  testing_support::TestWorld world;
  game::ProfileSettings settings;
};

}  // namespace boottest
