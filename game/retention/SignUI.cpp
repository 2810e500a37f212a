/*
 * Builds the sign-in calendar from the saved day count and the reward table, and runs the claim.
 * The day count doubles as the zero-based index of the next day's record and cell, so both lists
 * must reach that far before a claim is possible. A claim marks the cell, stores the record and
 * then starts the payment, whose callback closes the panel. Those callbacks can run after the
 * panel is gone, so they hold a weak reference and the world instead of relying on the panel.
 */
#include "game/retention/SignUI.h"

#include "engine/core/TypeOf.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/boot/tables/PackagedTables.h"
#include "game/common/WorldState.h"
#include "game/level/GameController.h"
#include "game/profile/UserModel.h"
#include "game/retention/PopManager.h"
#include "game/retention/SignRecord.h"

namespace game {
namespace {

constexpr int kSignOrdinaryCells = SignRecord::kDays - 1;

struct SignAction {
  Multicast<> signal;
};

}  // namespace

ENGINE_DEFINE_COMPONENT(SignUI)

Multicast<>& SignUI::action() { return CurrentWorldState<SignAction>().signal; }

std::string SignUI::GetTimeStamp() { return std::to_string(SignRecord::Now()); }

// The order matters: the cells need the day count and the table, the big cell needs the six
// ordinary ones before it, and the buttons check how many cells were made.
void SignUI::Start() {
  signCount = SignRecord::Read().day;
  transform().SetAsLastSibling();
  LoadTable();
  BuildCells();
  BuildBigCell();
  WireButtons();
}

void SignUI::LoadTable() {
  auto rows = Table::SignCfg::LoadBytes(Table::PackagedTables());
  signCfg = rows ? rows.value() : std::vector<Table::SignCfg>{};
  if (!rows) {
    engine::Log::Error("sign-in panel: " + rows.error() + "; no day can be claimed");
  } else if (static_cast<int>(signCfg.size()) < SignRecord::kDays) {
    engine::Log::Error("sign-in panel: the sign-in table holds " + std::to_string(signCfg.size()) +
                       " rows, " + std::to_string(SignRecord::kDays) +
                       " are needed; days past its end cannot be claimed");
  }
}

// The grid is centred on the node. With 3 columns there are (6 + 2) / 3 = 2 rows; for a 100 by 120
// cell with spacing 16, cell 0 has column -1 and row -0.5, which gives (-116, 68). The row is
// negated so that later rows stand lower.
engine::Vec2 SignUI::CellPosition(int k) const {
  const int columns = std::max(1, columnCount);
  const int rows = (kSignOrdinaryCells + columns - 1) / columns;
  const engine::Rect box = rewardCell ? rewardCell->rect() : engine::Rect{};
  const engine::Vec2 size(box.width, box.height);
  const float col = static_cast<float>(k % columns) - static_cast<float>(columns - 1) / 2;
  const float row = static_cast<float>(k / columns) - static_cast<float>(rows - 1) / 2;
  return {col * (size.x + cellSpacing.x), -row * (size.y + cellSpacing.y)};
}

void SignUI::ShowReward(SignCell& cell, int k) const {
  if (k >= static_cast<int>(signCfg.size())) return;
  cell.SetRewardType(signCfg[k].thing, signCfg[k].icon);
  cell.SetRewardCount(signCfg[k].amount);
}

void SignUI::BuildCells() {
  cellList.clear();
  if (!rewardCell || !rewardNode) {
    engine::Log::Error("sign-in panel '" + engine::ObjectPath(gameObject()) +
                       "': no day cell template or no node for the cells; the calendar is empty");
    return;
  }
  for (int k = 0; k < kSignOrdinaryCells; ++k) {
    engine::GameObject* made =
        gameObject().world().Instantiate(rewardCell->gameObject(), &rewardNode->transform());
    made->transform().SetLocalScale({1, 1, 1});
    engine::RectTransform& rect = engine::RectTransform::Of(*made);
    rect.SetAnchoredPosition(CellPosition(k));
    SignCell& cell = cellList.emplace_back(rect, false);
    cell.SetIsSign(k < signCount);
    cell.SetDay(k + 1);
    // Claimed days skip this, since showing a reward would bring back the picture or coin just
    // hidden.
    if (k >= signCount) ShowReward(cell, k);
  }
  rewardCell->gameObject().SetActive(false);
}

void SignUI::BuildBigCell() {
  // Day 7 must land at index 6, so it is added only when all six ordinary cells exist.
  if (!rewardCellBig || cellList.size() != static_cast<std::size_t>(kSignOrdinaryCells)) return;
  SignCell& cell = cellList.emplace_back(*rewardCellBig, true);
  // With 0 to 5 days claimed the big cell is left as the panel has it. At 6 the cover goes and the
  // reward shows; at 7 the cell is marked as claimed.
  if (signCount <= kSignOrdinaryCells - 1) return;  // the cover stays on
  cell.SetSpecialShow();
  cell.SetIsSign(signCount > kSignOrdinaryCells);
  if (signCount == kSignOrdinaryCells) ShowReward(cell, kSignOrdinaryCells);
}

void SignUI::WireButtons() {
  engine::Ref<SignUI> self(this);
  if (btnClose) {
    btnClose->onClick.Connect(this, [self] {
      if (self) self->gameObject().world().Destroy(&self->gameObject());
    });
  }
  if (!btnGet) return;
  PopManager& pop = PopManager::Instance(gameObject().world());
  // A short table or a calendar that could not be built hides the claim button instead of letting
  // a claim index past the end.
  const bool claimable =
      signCount < static_cast<int>(signCfg.size()) && signCount < static_cast<int>(cellList.size());
  if (pop.isSign || signCount > kSignOrdinaryCells || !pop.CheckSign() || !claimable) {
    btnGet->gameObject().SetActive(false);
    return;
  }
  btnGet->onClick.Connect(this, [self] {
    if (!self) return;
    // Closing is blocked from here on; the payment's callback removes the panel.
    if (self->btnClose) self->btnClose->SetInteractable(false);
    self->OnSign();
    action().Emit();
    // The reference is tested again because the claim or a connected handler may have destroyed
    // the panel.
    if (self && self->btnGet) self->btnGet->gameObject().SetActive(false);
  });
}

void SignUI::OnSign() {
  if (signCount >= static_cast<int>(signCfg.size()) || signCount >= static_cast<int>(cellList.size())) return;
  // A copy, so the payment does not depend on the panel's own table.
  const Table::SignCfg cfg = signCfg[static_cast<std::size_t>(signCount)];
  SignCell& cell = cellList[static_cast<std::size_t>(signCount)];
  const engine::Vec3 start = transform().InverseTransformPoint(cell.position());
  engine::World& world = gameObject().world();
  PopManager& pop = PopManager::Instance(world);
  // The claim is stored before anything is paid, in one transaction with the gold, so neither a stop
  // in between nor a payment that completes at once can give the same day twice.
  engine::Prefs::Transaction([&] {
    cell.SetIsSign(true);
    // Record and cell were picked with the old count; the new one is stored. The first claim uses
    // index 0 and saves day 1.
    ++signCount;
    pop.isSign = true;
    SignRecord::Store(signCount, GetTimeStamp());
    engine::Ref<SignUI> self(this);
    if (cfg.thing == 1) {
      pop.GetGoldReward(cfg.amount, start, [self, w = &world] {
        if (!self) return;
        PopManager::Instance(*w).ClosePopView();
        w->Destroy(&self->gameObject());
      });
      return;
    }
    // The skin shows as unlocked only once its flight lands, but is owed from the claim on.
    if (cfg.id >= 1) engine::Prefs::SetInt(SignRecord::kPendingSkinKey, cfg.id - 1);
    pop.GetGoodsReward(cfg.id, start, cfg.icon, cfg.thing, cfg.amount, [self, w = &world, id = cfg.id] {
      // Unlike the gold callback, this one goes on when the panel is gone, because the skin is
      // still owed.
      PopManager::Instance(*w).ClosePopView();
      if (self) w->Destroy(&self->gameObject());
      GiveSkin(*w, id);
    });
  });
}

// Static, since it may run without a panel. The unlock and the removal of the pending key form one
// transaction, so the next start finds no skin left to grant.
void SignUI::GiveSkin(engine::World& world, int id) {
  const int index = id - 1;
  if (index < 0) {
    engine::Log::Error("sign-in: the reward names skin " + std::to_string(id) +
                       "; skins are numbered from 1");
    return;
  }
  engine::Prefs::Transaction([&] {
    UserModel::Instance(world).UnlockSkin(index);
    engine::Prefs::DeleteKey(SignRecord::kPendingSkinKey);
  });
  if (GameController* gc = GameController::ins(world)) gc->ShowSkinUI(index);
}

}  // namespace game
