/*
 * Shows how far one area is built and carries out an upgrade. Awake copies the area's records, and
 * UpdateArea derives what is visible from the saved level. UpgradeArea saves the new level before
 * it starts the animations, then refreshes the area a moment later. For the tip, CheckShowTips
 * finds the next level's pad, ShowTips fills a cloned panel, and Update keeps it over the pad.
 */
#include "game/skins/SkinRoomArea.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeOf.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/runner/Player.h"
#include "game/skins/Landmask.h"
#include "game/skins/SkinRoom.h"
#include "game/skins/UnlockDecoration.h"

namespace game {

ENGINE_DEFINE_COMPONENT(SkinRoomArea)
namespace {

constexpr float kTipScale = 0.58f;

}  // namespace

void SkinRoomArea::Awake() {
  if (areaId == 0) return;
  const auto& cfgs = SkinRoom::GetSkinRoomCfgs();
  if (auto it = cfgs.find(areaId); it != cfgs.end()) areaCfg = it->second;
  // The sign's name ends in one blank.
  if (!comingsoonTf) comingsoonTf = transform().Find("请等待 ");
  UpdateArea();
}

engine::Transform* SkinRoomArea::LevelNode(int lv) const {
  auto it = areaCfg.find(lv);
  // Nodes are found by the record's propName, so it must match a child's name in the scene.
  return it == areaCfg.end() ? nullptr : transform().Find(it->second.propName);
}

Landmask* SkinRoomArea::PadOf(int lv) const {
  engine::Transform* node = LevelNode(lv);
  return node ? node->gameObject().GetComponentInChildren<Landmask>(true) : nullptr;
}

UnlockDecoration* SkinRoomArea::DecorationOf(int lv) const {
  engine::Transform* node = LevelNode(lv);
  return node ? node->gameObject().GetComponentInChildren<UnlockDecoration>(true) : nullptr;
}

void SkinRoomArea::UpdateArea() {
  if (areaId == 0) return;
  const int built = SkinRoom::GetUnlockAreaLevel(areaId);
  if (comingsoonTf) comingsoonTf->gameObject().SetActive(built == static_cast<int>(areaCfg.size()));
  for (const auto& [lv, cfg] : areaCfg) {
    if (UnlockDecoration* d = DecorationOf(lv)) {
      // With 2 levels built, decorations 1 and 2 show and the parents of decorations 1 to 3 are
      // active.
      if (engine::Transform* parent = d->transform().parent())
        parent->gameObject().SetActive(built + 1 >= lv);
      d->gameObject().SetActive(built >= lv);
      d->lv = lv;
    }
    // Switches on the pads of all unbuilt levels, not just the next; a later pad stays out of
    // sight only when it sits under an inactive parent.
    if (Landmask* pad = PadOf(lv)) pad->gameObject().SetActive(built < lv);
  }
}

void SkinRoomArea::UpgradeArea() {
  const int n = SkinRoom::GetUnlockAreaLevel(areaId) + 1;
  SkinRoom::SetUnlockAreaLevel(areaId, n, true);
  // With level 1 built, n is 2: level 2 appears and the price of level 3 becomes the gold owed.
  // After the last level there is no next record and the owed amount is left alone.
  if (const Table::skinroom* next = SkinRoom::GetSkinRoomCfg(areaId, n + 1))
    SkinRoom::SetUnlockAreaNeedDiamond(areaId, next->price, true);
  // The progress is saved by now, so a missing node skips only the animation and the refresh.
  if (!LevelNode(n)) return;
  if (UnlockDecoration* d = DecorationOf(n)) {
    d->Appear();
    d->isUpdateSkinRoomAlphaState = true;
  }
  if (Landmask* pad = PadOf(n)) pad->DisAppear();
  HideTips();
  // The area may be gone when the delayed call runs, so it holds a reference and tests it.
  engine::Ref<SkinRoomArea> self(this);
  Invoke(
      [self, n] {
        if (!self) return;
        if (self->areaCfg.count(n + 1)) {
          if (Landmask* next = self->PadOf(n + 1)) next->Appear();
        }
        // Must come before CheckShowTips, which shows a tip only for a pad that is active in the
        // hierarchy.
        self->UpdateArea();
        self->CheckShowTips();
      },
      0.25f);
}

// The pointer leads into areaCfg and holds only as long as that map is not replaced.
const Table::skinroom* SkinRoomArea::GetCurLevelCfg() const {
  auto it = areaCfg.find(SkinRoom::GetUnlockAreaLevel(areaId) + 1);
  return it == areaCfg.end() ? nullptr : &it->second;
}

void SkinRoomArea::CheckShowTips() {
  if (areaId == 0) return;
  Player* p = Player::ins(gameObject().world());
  const Table::skinroom* cfg = GetCurLevelCfg();
  Landmask* pad = cfg ? PadOf(cfg->lv) : nullptr;
  // A null cfg gives a null pad, so testing pad also covers the dereference of cfg below.
  if (p && p->moveOperateType == 1 && pad && pad->gameObject().activeInHierarchy()) {
    ShowTips(*cfg, &pad->transform());
  } else {
    HideTips();
  }
}

void SkinRoomArea::ShowTips(const Table::skinroom& cfg, engine::Transform* tf) {
  SkinRoom* room = SkinRoom::ins();
  // Each area clones the panel once, on its first tip, and reuses it afterwards.
  if (!tipsTf) {
    if (!room || !room->tipsTf) return;
    engine::GameObject* made =
        gameObject().world().Instantiate(room->tipsTf->gameObject(), room->tipsTf->parent());
    tipsTf = &made->transform();
    tipsTf->SetLocalScale(engine::Vec3(kTipScale));
  }
  tipsTf->gameObject().SetActive(true);
  if (engine::Transform* icon = tipsTf->Find("Image")) {
    auto* image = icon->gameObject().GetComponent<engine::Image>();
    if (image && room && room->iconAtlas) image->SetSprite(room->iconAtlas->GetSprite(cfg.tipsIcon));
  }
  if (engine::Transform* label = tipsTf->Find("Text (TMP)")) {
    if (auto* text = label->gameObject().GetComponent<engine::Text>()) text->text = cfg.tipsText;
  }
  tipsFollowTf = tf;
  // Places the tip at once, so it does not wait at its old spot for the next frame.
  Update();
}

void SkinRoomArea::HideTips() {
  // Clearing the target also stops Update from moving the hidden panel.
  tipsFollowTf = nullptr;
  if (tipsTf) tipsTf->gameObject().SetActive(false);
}

void SkinRoomArea::Update() {
  if (!tipsTf || !tipsFollowTf) return;
  SkinRoom::PlaceTip(*tipsTf, tipsFollowTf->position());
}

}  // namespace game
