#pragma once
// The ranking board of the settlement screens: the player's place follows the gold won over all
// levels; a settlement that improves it scrolls the player's row up past named rivals, counting the
// place down, and ends in a sorted list with consecutive places around the player.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRef.h"
#include "game/boot/tables/Name.h"
#include "game/results/ResultsSeams.h"
#include "game/retention/Cell.h"

namespace game {

class RankUI : public engine::Component, public RankBoard {
  ENGINE_COMPONENT(RankUI, engine::Component)
 public:
  /// Settings-store keys: the player's place and the cumulative ranking gold.
  static constexpr const char* kRankLevelKey = "RANKLEVEL";
  static constexpr const char* kTotalRewardKey = "RANKTOTALREWARD";
  /// The best place a player can reach: the three rows above always show rivals.
  static constexpr int kBestPlace = 4;
  /// Rows on the board, the player's included.
  static constexpr int kRowCount = 8;
  /// Recent picks kept before the oldest are forgotten.
  static constexpr std::size_t kRecentNames = 50;

  /// Scroll speed in canvas units per frame (not scaled by the frame time).
  float speed = 300;
  /// Gold of this settlement.
  float total = 0;
  /// Gold needed before the place starts to improve.
  float baseNum = 0;
  /// Divisor and root of the place formula.
  float multiple = 1;
  float index = 1;
  /// The worst place, where a new player starts.
  int max = 0;
  /// Parent of the rows, and the row template (its height is the row height).
  engine::Ref<engine::RectTransform> content;
  engine::Ref<engine::RectTransform> cellItem;
  /// 0: rival row background; 1: player row background; 2: player place badge.
  std::vector<engine::SpriteRef> bgList;

  /// The player's row (0 = top).
  int idx = 3;
  /// Places gained in this settlement.
  int upLevel = 0;
  /// The place shown by the topmost rival row.
  int topLevel = 0;
  /// Place and cumulative gold before this settlement.
  int rankLevel = 0;
  int totalReward = 0;
  /// The rows are scrolling; the fast phase is running, for `deltaTime` seconds.
  bool isMove = false;
  bool isRoll = false;
  float deltaTime = 0;
  /// Distance scrolled so far.
  float totalMove = 0;
  engine::Rect cellSize{};
  std::shared_ptr<Cell> ownerCell;
  std::shared_ptr<Cell> topCell;
  /// The rival rows (the player's joins them at the end).
  std::vector<std::shared_ptr<Cell>> cellList;
  std::vector<Table::Name> nameList;
  /// Recently drawn names, oldest first.
  std::vector<std::string> randomNameList;
  float MaxSpeed = 16.5f;
  float MinSpeed = 5;

  /// Adds `reward` to the ranking gold and stores the new place and total at once; when the place
  /// improves the board rolls to it. The work runs on a later frame. A board rolls once.
  void StartRoll(int reward) override;

  /// The place for cumulative gold `gold` by the formula, never better than the best place; the worst
  /// place while `gold` is below `baseNum`.
  int PlaceFor(double gold) const;
  /// A name of the table that is not among the recent picks (empty when the table has none).
  std::string RandomName();

  /// Reads the stored place and total and the name table.
  void Init();
  /// Builds the eight rows around the player's place.
  void InitCells();

  void Start() override;
  void Update() override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("speed", &RankUI::speed);
    f.Add("baseNum", &RankUI::baseNum);
    f.Add("multiple", &RankUI::multiple);
    f.Add("index", &RankUI::index);
    f.Add("max", &RankUI::max);
    f.Add("content", &RankUI::content);
    f.Add("cellItem", &RankUI::cellItem);
    f.Add("bgList", &RankUI::bgList);
    f.Add("idx", &RankUI::idx);
    f.Add("MaxSpeed", &RankUI::MaxSpeed);
    f.Add("MinSpeed", &RankUI::MinSpeed);
  }

 private:
  void Roll(int reward);
  void OnRollStart();
  void OnRollFinished();
  void SortFinalRows();
  /// Fills the player's row (`cell` is ownerCell) or a rival row.
  void UpdateCell(Cell& cell, int lvl, bool updateName);
  void RecycleRows(float h);
  void SkipAhead(float h);
  /// The place the player's row shows while the board rolls (rows of height `h`).
  int CountingPlace(float h) const;
  /// The player's row, or null when it is gone.
  engine::Transform* OwnerRow() const;
  std::shared_ptr<engine::Sprite> Background(std::size_t i) const;

  bool rollRequested_ = false;
};

}  // namespace game
