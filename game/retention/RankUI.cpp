/*
 * Shows the player among rival rows and scrolls the rivals down when a reward lifts the player's
 * place. Start reads the stored place and total and builds the rows; StartRoll hands the reward to
 * Roll, which works out the new place, stores it and starts the climb. Update then moves and
 * recycles the rivals each frame while the player's row stays put. OnRollFinished adds the reward
 * to the total, and SortFinalRows numbers and aligns the rows. Until then rankLevel and
 * totalReward keep their values from before the roll, and the counting depends on that.
 */
#include "game/retention/RankUI.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/TypeOf.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "game/boot/tables/PackagedTables.h"
#include "game/common/ComponentExtensions.h"

namespace game {

ENGINE_DEFINE_COMPONENT(RankUI)

namespace {

// Rows scrolled slowly at the start and at the end of a climb.
constexpr int kSlowRows = 6;
constexpr const char* kPlayerName = "你";

// The sum is made in 64 bits and held between 0 and the int maximum: 2147483000 + 1000 gives
// 2147483647 instead of a negative total.
int SaturatedSum(std::int64_t a, std::int64_t b) {
  return static_cast<int>(std::clamp<std::int64_t>(a + b, 0, std::numeric_limits<int>::max()));
}

}  // namespace

void RankUI::Start() {
  Init();
  InitCells();
}

void RankUI::Init() {
  cellSize = cellItem ? cellItem->rect() : engine::Rect{};
  auto names = Table::Name::LoadBytes(Table::PackagedTables());
  nameList = names ? names.value() : std::vector<Table::Name>{};
  if (!names) {
    engine::Log::Error("ranking board: " + names.error() + "; the rivals have no names");
  } else if (nameList.empty()) {
    engine::Log::Error("ranking board: the name table has no rows; the rivals have no names");
  }
  if (bgList.size() < 3) {
    engine::Log::Error("ranking board '" + gameObject().name() + "': bgList holds " +
                       std::to_string(bgList.size()) + " sprites, three are needed");
  }
  cellList.clear();
  randomNameList.clear();
  // A player with no stored place starts at max, the bottom of the ranking.
  rankLevel = engine::Prefs::GetInt(kRankLevelKey, max);
  totalReward = engine::Prefs::GetInt(kTotalRewardKey, 0);
  // A damaged store must not carry a place above the top rows or a negative total into the board.
  if (rankLevel < kBestPlace) {
    engine::Log::Error(std::string(kRankLevelKey) + " holds " + std::to_string(rankLevel) +
                       ", better than the best place " + std::to_string(kBestPlace) + "; read as " +
                       std::to_string(kBestPlace));
    rankLevel = kBestPlace;
  }
  if (totalReward < 0) {
    engine::Log::Error(std::string(kTotalRewardKey) + " holds " + std::to_string(totalReward) +
                       ", a negative total; read as 0");
    totalReward = 0;
  }
}

void RankUI::InitCells() {
  if (!content || !cellItem) {
    engine::Log::Error("ranking board '" + gameObject().name() +
                       "': content or cellItem is not set; no rows");
    return;
  }
  if (idx < 0 || idx >= kRowCount) {
    engine::Log::Error("ranking board '" + gameObject().name() + "': idx " + std::to_string(idx) +
                       " is not a row; the player takes row 3");
    idx = 3;
  }
  const float h = cellSize.height;
  engine::World& world = gameObject().world();
  for (int i = 0; i < kRowCount; ++i) {
    engine::GameObject* row =
        world.Instantiate(cellItem->gameObject(), &content->transform(), [&](engine::GameObject& copy) {
          copy.SetActive(true);
          copy.transform().SetLocalScale({1, 1, 1});
          // Rows are stacked downwards by one cell height: at height 100, row 2 sits at y = -200.
          engine::RectTransform::Of(copy).SetAnchoredPosition({0, -h * static_cast<float>(i)});
        });
    if (!row) continue;
    engine::RectTransform& rt = engine::RectTransform::Of(*row);
    if (i == idx) {
      ownerCell = std::make_shared<Cell>(rt, rankLevel);
      UpdateCell(*ownerCell, rankLevel, true);
    } else {
      // Places count up around the player's row: with idx 3 and place 50, row 0 shows 47 and row 4
      // shows 51. The player's cell stays out of cellList, so scrolling and recycling skip it.
      auto cell = std::make_shared<Cell>(rt, i + rankLevel - idx);
      UpdateCell(*cell, cell->rankLevel, true);
      cellList.push_back(cell);
    }
  }
  if (!ownerCell || cellList.empty()) return;
  topLevel = rankLevel - idx;
  topCell = cellList.front();
  // As the last sibling the player's row is drawn over the rivals that slide past it.
  ownerCell->transform()->transform().SetAsLastSibling();
  // The template is hidden only after the copying; each copy was activated on its own.
  cellItem->gameObject().SetActive(false);
}

void RankUI::StartRoll(int reward) {
  if (rollRequested_) {
    engine::Log::Error("ranking board '" + gameObject().name() + "': rolled already; the second reward of " +
                       std::to_string(reward) + " is not counted");
    return;
  }
  rollRequested_ = true;
  // Roll needs the place, total and rows that Start prepares, so it goes through a delay instead
  // of running inside this call.
  ComponentExtensions::Delay(*this, 0, [this, reward] { Roll(reward); });
}

void RankUI::Roll(int reward) {
  // The stored total only grows, and stays inside what the store can hold.
  const std::int64_t gain = std::max(reward, 0);
  total = static_cast<float>(gain);
  const int gold = SaturatedSum(totalReward, gain);
  // Below baseNum the stored place is kept, since the formula only starts there.
  int place = baseNum > static_cast<float>(gold) ? rankLevel : PlaceFor(gold);
  place = std::max(kBestPlace, place);
  upLevel = std::max(0, rankLevel - place);
  // The animation needs a climb of at least one place and a living player row; CountingPlace also
  // divides by upLevel, so it must not run with 0.
  if (upLevel > 0 && OwnerRow()) OnRollStart();
  // Both values are stored before the animation has played, so a board destroyed midway still
  // leaves the new place and total behind.
  engine::Prefs::SetInt(kRankLevelKey, place);
  engine::Prefs::SetInt(kTotalRewardKey, gold);
}

// The climb from max is the index-th root of the gold above baseNum over multiple, rounded. With
// max 1000, baseNum 100, multiple 2 and index 2, 300 gold gives √(200 / 2) = 10, so place 990.
int RankUI::PlaceFor(double gold) const {
  if (gold < baseNum) return max;
  const double climbed = std::nearbyint(std::pow((gold - baseNum) / multiple, 1.0 / index));
  // NaN passes through min and max comparisons unpredictably and cannot be converted to int, so it
  // is caught before the clamping.
  if (std::isnan(climbed)) return max;
  // Clamped in floating point: a huge total must not overflow the conversion.
  double place = static_cast<double>(max) - climbed;
  place = std::min(place, static_cast<double>(std::max(max, kBestPlace)));
  return static_cast<int>(std::max(place, static_cast<double>(kBestPlace)));
}

std::string RankUI::RandomName() {
  if (nameList.empty()) return {};
  auto recent = [this](const std::string& name) {
    return std::find(randomNameList.begin(), randomNameList.end(), name) != randomNameList.end();
  };
  std::string pick;
  while (true) {
    pick =
        nameList[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(nameList.size())))].name;
    // Once the history exceeds kRecentNames, that many of the oldest entries go, and the newest
    // remain to prevent an immediate repeat.
    if (randomNameList.size() > kRecentNames) {
      randomNameList.erase(randomNameList.begin(), randomNameList.begin() + kRecentNames);
    }
    if (!recent(pick)) break;
    // A small table can have every name among the recent picks: start over rather than wait forever.
    if (std::all_of(nameList.begin(), nameList.end(), [&](const Table::Name& n) { return recent(n.name); })) {
      randomNameList.clear();
      break;
    }
  }
  randomNameList.push_back(pick);
  return pick;
}

void RankUI::UpdateCell(Cell& cell, int lvl, bool updateName) {
  // The player's row is recognised by address, not by place, because a rival can carry the same
  // number during a roll.
  if (&cell == ownerCell.get()) {
    cell.UpdateCell(kPlayerName, lvl, totalReward, Background(1), Background(2));
    cell.SetScoreVisible(true);
  } else {
    // An empty string tells the cell to keep its name, so renumbering does not turn a rival into
    // someone else.
    cell.UpdateCell(updateName ? RandomName() : std::string(), lvl, 0, Background(0));
    cell.SetScoreVisible(false);
  }
}

std::shared_ptr<engine::Sprite> RankUI::Background(std::size_t i) const {
  return i < bgList.size() ? bgList[i].sprite : nullptr;
}

engine::Transform* RankUI::OwnerRow() const {
  engine::RectTransform* rt = ownerCell ? ownerCell->transform() : nullptr;
  return rt ? &rt->transform() : nullptr;
}

// The caller must have checked that OwnerRow is not null. Scrolling waits for the pause and both
// scalings, 0.5 + 0.3 + 0.1 = 0.9 s, and the row stays enlarged at 1.25 until the roll ends.
void RankUI::OnRollStart() {
  isMove = false;
  engine::Transform& row = *OwnerRow();
  engine::tween::NewSequence(this)
      .AppendInterval(0.5f)
      .Append(engine::tween::Scale(row, {1.35f, 1.35f, 1}, 0.3f))
      .Append(engine::tween::Scale(row, {1.25f, 1.25f, 1}, 0.1f))
      .AppendCallback([this] { isMove = true; });
}

void RankUI::Update() {
  if (!isMove) return;
  const float h = cellSize.height;
  // Without a row height or the needed parts the distance could never be reached, so the roll is
  // closed at once.
  if (h <= 0 || !content || !OwnerRow()) {
    OnRollFinished();
    return;
  }
  // Recycling comes before the move, so the rows it lifts to the top take part in this frame's
  // step and keep their spacing.
  RecycleRows(h);
  for (auto& cell : cellList) cell->SetPosition(cell->position() - engine::Vec2{0, speed});
  totalMove += speed;
  deltaTime += engine::Time::deltaTime();

  // The fast stretch lies between the first and last six rows. For 20 places at height 100 it runs
  // from 600 to 1400 and the roll ends at 2000; a climb of fewer than 12 places has no fast
  // stretch.
  const float fastEnd = static_cast<float>(upLevel - kSlowRows) * h;
  if (totalMove >= kSlowRows * h && totalMove <= fastEnd && !isRoll) {
    isRoll = true;
    // From here the timer measures the fast stretch alone, which is what the two-second limit
    // below tests.
    deltaTime = 0;
  } else if (totalMove >= fastEnd && isRoll) {
    isRoll = false;
  }
  if (totalMove >= static_cast<float>(upLevel) * h) {
    OnRollFinished();
    return;
  }
  ownerCell->UpdateScore(CountingPlace(h));

  if (!isRoll) {
    speed = speed > MinSpeed ? speed - 0.5f : MinSpeed;
  } else {
    speed = speed < MaxSpeed ? speed + 0.5f : MaxSpeed;
    // After two seconds of fast scrolling the rest of the stretch is skipped, so a climb of
    // thousands of places does not take proportionally longer.
    if (deltaTime >= 2 && totalMove < fastEnd) SkipAhead(h);
  }
}

void RankUI::RecycleRows(float h) {
  // A row is recycled half a cell below the content's height: with height 700 and cells of 100, at
  // y = -750 or lower.
  const float limit = -0.5f * h - content->rect().height;
  for (auto& cell : cellList) {
    if (cell->position().y > limit) continue;
    // The row goes one cell above the current top row and becomes the top itself, so several rows
    // recycled in one pass stack in order.
    cell->SetPosition({0, topCell->position().y + h});
    --topLevel;
    topCell = cell;
    UpdateCell(*cell, topLevel, true);
  }
}

void RankUI::SkipAhead(float h) {
  isRoll = false;
  // The distance jumps to the start of the last six rows, leaving a slow finish. The next step
  // takes it past fastEnd, so the fast stretch does not start again.
  totalMove = static_cast<float>(upLevel - kSlowRows) * h;
  // Row a now stands where the place a + 6 - idx rows above the end of the climb belongs.
  const int top = rankLevel - upLevel + kSlowRows - idx;
  for (std::size_t a = 0; a < cellList.size(); ++a) {
    cellList[a]->SetPosition({0, -h * static_cast<float>(a)});
    UpdateCell(*cellList[a], static_cast<int>(a) + top, true);
  }
  topCell = cellList.front();
  topLevel = top;
}

int RankUI::CountingPlace(float h) const {
  // Gold is counted in step with the distance: 500 of 2000 travelled is a share of 0.25, so a
  // total of 1000 with a reward of 500 counts as 1125, and the label shows the place for that.
  const double share = static_cast<double>(totalMove) / h / upLevel;
  const double counted = static_cast<double>(totalReward) + std::floor(static_cast<double>(total) * share);
  // Below baseNum the formula has no value; the label also never runs past the place it is heading for.
  const int shown = counted < baseNum ? rankLevel : PlaceFor(counted);
  return std::clamp(shown, rankLevel - upLevel, rankLevel);
}

void RankUI::OnRollFinished() {
  isMove = false;
  // The reward joins the total only now, because CountingPlace adds its share on top of the old
  // total during the roll.
  totalReward = SaturatedSum(totalReward, static_cast<std::int64_t>(total));
  engine::Transform* owner = OwnerRow();
  if (!owner) return;
  engine::Transform& row = *owner;
  engine::tween::NewSequence(this)
      .Append(engine::tween::Scale(row, {1.35f, 1.35f, 1}, 0.1f))
      .Append(engine::tween::Scale(row, {1, 1, 1}, 0.3f))
      .AppendCallback([this] { SortFinalRows(); });
}

void RankUI::SortFinalRows() {
  const int place = rankLevel - upLevel;
  // This writes the final place and the new total to the player's row, replacing the counted
  // value.
  UpdateCell(*ownerCell, place, false);
  // From here cellList includes the player's cell. StartRoll accepts one roll per board, so the
  // cell is not added twice.
  cellList.push_back(ownerCell);
  // The player's row goes first among equal places; rows higher on the board go first among the rest.
  std::sort(cellList.begin(), cellList.end(), [this](const auto& a, const auto& b) {
    if (a->rankLevel != b->rankLevel) return a->rankLevel < b->rankLevel;
    if ((a == ownerCell) != (b == ownerCell)) return a == ownerCell;
    return a->position().y > b->position().y;
  });
  const auto owner = std::find(cellList.begin(), cellList.end(), ownerCell) - cellList.begin();
  for (std::ptrdiff_t i = 0; i < static_cast<std::ptrdiff_t>(cellList.size()); ++i) {
    // Rivals are renumbered by their distance from the player: with the player at index 3 and
    // place 30, index 0 becomes 27 and index 4 becomes 31. Names stay as they are.
    if (i != owner) UpdateCell(*cellList[i], static_cast<int>(i - owner) + place, false);
  }
  // The first row stays where it is and the others glide to even spacing below it, which closes
  // the gaps and overlaps left by the scroll.
  const engine::Vec2 first = cellList.front()->position();
  const float h = cellSize.height;
  for (std::size_t i = 1; i < cellList.size(); ++i) {
    if (engine::RectTransform* rt = cellList[i]->transform()) {
      engine::tween::AnchorPos(*rt, first - engine::Vec2{0, h * static_cast<float>(i)}, 0.4f);
    }
  }
}

}  // namespace game
