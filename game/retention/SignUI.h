#pragma once
// The daily sign-in panel ("UI/SignPanel"): a seven-day calendar, one claim per calendar day, gold or a
// skin per day from the sign-in table. Days 1 to 6 are cells made from a template; day 7 is a larger
// cell under a cover that comes off once day 6 has been claimed.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/boot/tables/SignCfg.h"
#include "game/common/Multicast.h"
#include "game/retention/SignCell.h"

namespace game {

class SignUI : public engine::Component {
  ENGINE_COMPONENT(SignUI, engine::Component)
 public:
  /// Days claimed, read when the panel is built.
  int signCount = 0;
  engine::Ref<engine::Button> btnClose;
  engine::Ref<engine::Button> btnGet;
  /// Parent of the six ordinary day cells, and their template (hidden once used).
  engine::Ref<engine::RectTransform> rewardNode;
  engine::Ref<engine::RectTransform> rewardCell;
  /// The large cell of the last day, already in the panel.
  engine::Ref<engine::RectTransform> rewardCellBig;
  /// The ordinary cells are laid out in rows of this many, this far apart (canvas units).
  int columnCount = 3;
  engine::Vec2 cellSpacing{16, 16};
  std::vector<Table::SignCfg> signCfg;
  /// Cells of days 1 to 7 (index = day - 1).
  std::vector<SignCell> cellList;

  /// Raised after every claim (for hooks; the game itself connects nothing). One per world.
  static Multicast<>& action();

  /// Builds the calendar and wires the buttons.
  void Start() override;
  /// Claims the next day: pays it with its fly effect and stores the claim at once.
  void OnSign();
  /// The current local wall-clock time as decimal seconds since 1970-01-01 00:00 (no conversion to UTC).
  static std::string GetTimeStamp();

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("btnClose", &SignUI::btnClose);
    f.Add("btnGet", &SignUI::btnGet);
    f.Add("rewardNode", &SignUI::rewardNode);
    f.Add("rewardCell", &SignUI::rewardCell);
    f.Add("rewardCellBig", &SignUI::rewardCellBig);
    f.Add("columnCount", &SignUI::columnCount);
    f.Add("cellSpacing", &SignUI::cellSpacing);
  }

 private:
  void LoadTable();
  void BuildCells();
  void BuildBigCell();
  void WireButtons();
  /// Where ordinary cell `k` stands in `rewardNode`.
  engine::Vec2 CellPosition(int k) const;
  /// Shows record `k`'s reward on `cell`, when the table has that record.
  void ShowReward(SignCell& cell, int k) const;
  /// The skin reward has arrived: unlock it and show it on the skin screen.
  static void GiveSkin(engine::World& world, int id);
};

}  // namespace game
