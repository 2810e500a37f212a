#pragma once
// The menu's pop-ups: the reward-effect layer, the daily sign-in panel when a claim is due, and the
// rewards they pay with their fly effects. One per world; it outlives scene loads, the panels it
// opens do not.
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/common/Singleton.h"
#include "game/results/RewardUI.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

class PopManager : public Singleton<PopManager> {
  friend class Singleton<PopManager>;

 public:
  /// Settings-store key: UTC seconds of the latest main-scene load.
  static constexpr const char* kLastOnlineTimeKey = "LASTONLINETIME";
  /// Catalogue addresses of the reward-effect layer and the sign-in panel.
  static constexpr const char* kRewardPanel = "UI/RewardPanel";
  static constexpr const char* kSignPanel = "UI/SignPanel";

  /// Today's claim is known to be taken; never cleared while the world runs.
  bool isSign = false;
  /// The reward-effect layer of the current main scene (empty once the scene has gone).
  engine::Ref<RewardUI> rewardUI;

  /// A main-scene load: a new reward layer, and "LASTONLINETIME" stamped.
  void Init();
  /// Opens the reward layer under the canvas and keeps its RewardUI.
  void InitRewardPanel();
  /// Opens the sign-in panel, whether or not a claim is due.
  void ShowSignPanel();
  /// Opens the sign-in panel when today's claim has not been taken and one is available.
  void CheckPopView();
  /// Whether a claim is available now; sets `isSign` when today's has been taken.
  bool CheckSign();
  /// The sign-in panel has finished: checks again (and finds nothing more to open).
  void ClosePopView();
  /// Adds `count` gold to the profile at once, then flies coins from `startPos` (reward layer space)
  /// to the gold counter; `action` runs when they have arrived.
  void GetGoldReward(int count, engine::Vec3 startPos, std::function<void()> action);
  /// Flies a goods picture ("Textures/" + `icon` when `type` is 2, none otherwise) from `startPos` to
  /// the skin button; `action` runs when it has arrived. The caller unlocks the goods.
  void GetGoodsReward(int id, engine::Vec3 startPos, const std::string& icon, int type, int count,
                      std::function<void()> action);

 private:
  PopManager() = default;
  void OnSingletonInit() override;
  /// Instantiates a template under the scene's "Canvas", filling it; null (with an error) when either
  /// is missing.
  engine::GameObject* OpenPanel(const char* address);
  /// The reward layer, or null with an error line naming what could not fly.
  RewardUI* Layer(const char* what);

  engine::World* world_ = nullptr;
};

}  // namespace game
