/*
 * Describes the current run as one line of text, so that two states can be compared as strings.
 * The runner's text is extended with the game state, then with the profile, and finally with the
 * level records reduced to a short digest. Field order, separators and rounding are all part of
 * the result, so changing any of them changes the text for the same state.
 */
#include "game/autoplay/RunnerStateHash.h"

#include <cmath>
#include <cstdio>

#include "game/level/GameController.h"
#include "game/profile/IdListText.h"
#include "game/profile/UserModel.h"
#include "game/runner/Player.h"

namespace game::autoplay {
namespace {

// Rounded so that the text does not depend on the last bits of a float sum.
std::string Num(float v) {
  char buf[32];
  // Rounds to thousandths: 1.23456 becomes 1.235, and -0.0004 rounds to negative zero, which the
  // next line turns positive.
  float r = std::round(v * 1000.0f) / 1000.0f;
  if (r == 0) r = 0;  // no "-0.000"
  std::snprintf(buf, sizeof buf, "%.3f", static_cast<double>(r));
  return buf;
}

std::string Vec(const engine::Vec3& v) { return Num(v.x) + "," + Num(v.y) + "," + Num(v.z); }

}  // namespace

std::string RunnerStateText(const Player& runner) {
  const engine::Transform& tf = runner.transform();
  const engine::Quat q = tf.rotation();
  std::string text = "pos " + Vec(tf.position()) + " rot " + Num(q.x) + "," + Num(q.y) + "," + Num(q.z) +
                     "," + Num(q.w) + " state " + std::to_string(static_cast<int>(runner.m_state)) +
                     " score " + std::to_string(runner.score);
  // Without a fur manager the whole fur part is left out rather than printed as zeros.
  if (const ActorFurManager* fur = runner.furManager.get()) {
    text += " fur " + Num(fur->GetFurPer()) + " back " + std::to_string(fur->backFurIndex) + "/" +
            std::to_string(fur->backsFurCount) + " limbs " + std::to_string(fur->armLegFurIndex) + "/" +
            std::to_string(fur->othersFurCount);
  }
  return text;
}

std::string CurrentRunnerStateText() {
  GameController* gc = GameController::ins();
  // A missing controller, a missing runner and a runner of another type all end up as null here,
  // so gc is valid past the check below.
  const auto* runner = gc ? dynamic_cast<const Player*>(gc->runner()) : nullptr;
  if (!runner) return "no runner";
  return RunnerStateText(*runner) + " game " + std::to_string(static_cast<int>(gc->GetState()));
}

std::string CurrentRunStateText(const std::vector<LevelRecord>& levels) {
  const UserModel& user = UserModel::Instance();
  std::string text = CurrentRunnerStateText() + " | profile level " + std::to_string(user.LevelId()) +
                     " gold " + std::to_string(user.Gold()) + " skin " + std::to_string(user.SelectSkinId()) +
                     " prop " + std::to_string(user.SelectPropId()) + " skins " +
                     FormatIdList(user.GetUnlockSkins()) + " props " + FormatIdList(user.GetUnlockProps());
  if (levels.empty()) return text;
  std::string records;
  for (const LevelRecord& r : levels) {
    // The five flags are joined without separators, so a level 3 that was won with no other flag
    // set starts with 3:10000. The side mode is added only when it has a name.
    records += std::to_string(r.levelId) + ":" + std::to_string(r.won) + std::to_string(r.died) +
               std::to_string(r.revived) + std::to_string(r.gaveUp) + std::to_string(r.watchedAd) + ":" +
               std::to_string(r.settleTotal) + ":" + std::to_string(r.goldBefore) + ":" +
               std::to_string(r.goldAtPanel) + ":" + std::to_string(r.goldAfter) +
               (r.sideMode.empty() ? "" : ":" + r.sideMode + "+" + std::to_string(r.sideModeGold)) + ";";
  }
  char digest[24];
  // Zero padding keeps the digest at 16 hex digits, which fit the buffer with the terminator.
  std::snprintf(digest, sizeof digest, "%016llx", static_cast<unsigned long long>(Fnv1a(records)));
  return text + " | levels " + std::to_string(levels.size()) + " records " + digest;
}

std::uint64_t Fnv1a(const std::string& text) {
  std::uint64_t h = 1469598103934665603ull;
  // Unsigned bytes keep values of 128 and above from being sign-extended into the upper bits of
  // the hash where char is signed.
  for (unsigned char c : text) {
    h ^= c;
    // The unsigned product wraps modulo 2 to the 64th, which is well defined, and each step
    // depends on the last, so the order of records matters.
    h *= 1099511628211ull;
  }
  return h;
}

}  // namespace game::autoplay
