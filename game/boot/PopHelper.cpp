/*
 * Looks up two UI positions in the current world, loads sprites by name, adds gold to the user
 * profile and turns times into strings of whole seconds. Both positions go through ChildPosition,
 * which gives nullopt when the world, the root object or the child is missing.
 */
#include "game/boot/PopHelper.h"

#include <cstdint>
#include <string_view>

#include "engine/core/World.h"
#include "game/common/Common.h"
#include "game/profile/UserModel.h"
#include "game/services/UtcClock.h"

namespace game {
namespace {

std::optional<engine::Vec3> ChildPosition(std::string_view path, std::string_view child) {
  engine::World* world = engine::World::Current();
  engine::GameObject* root = world ? world->Find(std::string(path)) : nullptr;
  if (!root) return std::nullopt;
  engine::Transform* found = Common::seekChildByName(&root->transform(), child);
  if (!found) return std::nullopt;
  return found->position();
}

}  // namespace

std::optional<engine::Vec3> PopHelper::goldPos() { return ChildPosition("Canvas/UserPanel", "GoldImage"); }

std::optional<engine::Vec3> PopHelper::weaponPos() {
  return ChildPosition("Canvas/MainPanel/BtnNode/SkinButton", "Image");
}

std::shared_ptr<engine::Sprite> PopHelper::GetWeaponByPath(const std::string& name) {
  return Common::LoadFromCatalogue<engine::Sprite>("Textures/" + name, true);
}

void PopHelper::SaveGold(int count) {
  UserModel& user = UserModel::Instance();
  user.AddGold(count);
}

void PopHelper::SaveWeapon(int /*id*/) {}

// The game's UTC clock, which tests can set.
std::string PopHelper::GetTimeStamp() { return std::to_string(UtcClock::NowSeconds()); }

std::string PopHelper::GetTimeStamp(std::chrono::system_clock::time_point now) {
  using namespace std::chrono;
  // Whole nanoseconds since the epoch, rounded in integers so halves are exact.
  std::int64_t ns = duration_cast<nanoseconds>(now.time_since_epoch()).count();
  constexpr std::int64_t kSecond = 1'000'000'000;
  std::int64_t seconds = ns / kSecond;
  // Division truncates towards zero, so -1.5 s splits into -1 and -0.5 s; the branch below makes
  // that -2 and +0.5 s.
  std::int64_t rest = ns % kSecond;
  if (rest < 0) {  // floor for moments before 1970
    rest += kSecond;
    --seconds;
  }
  // Exact halves go to the even second: 2.5 s gives "2", 3.5 s gives "4" and -1.5 s gives "-2".
  if (rest > kSecond / 2 || (rest == kSecond / 2 && seconds % 2 != 0)) ++seconds;
  return std::to_string(seconds);
}

}  // namespace game
