// Growing and removing fur, the queries, the effects, the skin overlays and the fur material.
#include "game/runner/ActorFurManager.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/common/AutoDestroy.h"
#include "game/common/ParticleAutoDestroy.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Transform;

void Show(const engine::Ref<Transform>& t, bool shown) {
  if (t) t->gameObject().SetActive(shown);
}

// Pieces above the last eleven are taken at random, the last eleven in list order.
void SwapForRemoval(ActorFurManager::TransformList& list, int i) {
  // The swap brings the chosen piece to slot i, the last one shown. Shown pieces thus stay at the
  // front of the list and hidden ones behind them, which lets a single index describe both.
  if (i >= 11) std::swap(list[i], list[engine::Random::Range(0, i)]);
}

// Whole groups for a fraction of the group list (round half to even, as the game always did).
int GroupsFor(std::size_t groups, float per) {
  // Halves go to the even number: 5 groups at 0.5 are 2.5 and give 2, while 7 at 0.5 are 3.5 and
  // give 4.
  return static_cast<int>(std::nearbyint(static_cast<float>(groups) * per));
}

// Gives an effect copy the component that removes it when its particles are done (or after a while).
void SelfDestroy(GameObject& effect) {
  if (effect.GetComponentInChildren<engine::ParticleSystem>(true)) {
    if (!effect.GetComponent<ParticleAutoDestroy>()) effect.AddComponent<ParticleAutoDestroy>();
  } else if (!effect.GetComponent<AutoDestroy>()) {
    // Without particles there is no end to wait for, so a fixed delay is used. A component already
    // on the copy keeps its own delay.
    effect.AddComponent<AutoDestroy>()->delay = 2;
  }
}

}  // namespace

// Strips the fur before growing the wanted amount, both without effects. A negative amount asks
// for a random one between the two configured limits.
void ActorFurManager::InitRandomFurCount(float furCount) {
  StopAllRoutines();
  RemoveFur(1.0f, false, false);
  if (furCount < 0) furCount = engine::Random::Range(initFurCountRandomMin, initFurCountRandomMax);
  AddFur(furCount, false);
  HideAllFoam();
}

// Takes fur off the back first and then off the limbs, the reverse of growth. `per` is a budget
// that each piece lowers by its weight, and a piece is hidden before the budget is checked, so the
// amount rounds up: 0.05 with pieces of 0.02 hides three.
void ActorFurManager::RemoveFur(float per, bool /*isRandom*/, bool isPlayEffect) {
  if (isRemoveByGroup) {
    RemoveFur(GroupsFor(othersFur.size(), per), isPlayEffect);
    return;
  }
  bool backRemoved = false;
  for (int i = backFurIndex - 1; i >= 0; --i) {
    SwapForRemoval(backsFur, i);
    Show(backsFur[i], false);
    --backFurIndex;
    backRemoved = true;
    per -= backPer;
    if (per <= 0) {
      if (isPlayEffect) PlayRemoveEffect(1);
      return;
    }
  }
  if (armLegFurIndex <= 0) return;
  for (int j = armLegFurIndex - 1; j >= 0; --j) {
    SwapForRemoval(othersFur, j);
    Show(othersFur[j], false);
    --armLegFurIndex;
    per -= otherPer;
    if (per <= 0) break;
  }
  // Effect types: 0 is the whole body, 1 the back alone, 2 the limbs alone. Here the limbs lost
  // fur, and the back may have done so before them.
  if (isPlayEffect) PlayRemoveEffect(backRemoved ? 0 : 2);
}

// The type of the first argument picks the overload: 1.0f means the whole amount, the integer 1
// means a single group. In group mode the fraction is turned into a group count and passed on.
void ActorFurManager::AddFur(float per, bool isPlayEffect) {
  if (isRemoveByGroup) {
    AddFur(GroupsFor(othersFur.size(), per), isPlayEffect);
    return;
  }
  if (per <= 0) return;
  bool limbAdded = false;
  while (armLegFurIndex < static_cast<int>(othersFur.size())) {
    Show(othersFur[armLegFurIndex++], true);
    limbAdded = true;
    per -= otherPer;
    if (per <= 0) {
      if (isPlayEffect) PlayAddEffect(2);
      return;
    }
  }
  // The limbs are full and budget is left, so growth moves on to the back; type 0 if limb pieces
  // were added in this call, else type 1.
  if (isPlayEffect) PlayAddEffect(limbAdded ? 0 : 1);
  while (backFurIndex < static_cast<int>(backsFur.size())) {
    Show(backsFur[backFurIndex++], true);
    per -= backPer;
    if (per <= 0) return;
  }
}

// Hides groups from the end of the shown part and stops when none is left. Each hidden group gets
// its own effect copy at its position, under the same parent; with no template the groups just
// disappear.
void ActorFurManager::RemoveFur(int count, bool isPlayEffect) {
  if (count <= 0) return;
  GameObject* effect =
      isPlayEffect ? FurLook::Of(gameObject().world()).Effect(FurEffectKind::Back, false) : nullptr;
  for (int removed = 0; removed < count && armLegFurIndex > 0; ++removed) {
    const auto& group = othersFur[armLegFurIndex - 1];
    Show(group, false);
    if (effect && group) {
      GameObject* e = gameObject().world().Instantiate(*effect, group->position(),
                                                       effect->transform().rotation(), group->parent());
      SelfDestroy(*e);
    }
    --armLegFurIndex;
  }
}

void ActorFurManager::AddFur(int count, bool isPlayEffect) {
  if (count <= 0) return;
  // Groups from 40 on are the back's.
  constexpr int kBackFrom = 40;
  if (isPlayEffect) {
    // The effect follows the requested count: from 38 groups, adding 5 reaches 43 and crosses into
    // the back, so the whole body plays; from 40 only the back does, and from 10 only the limbs.
    if (armLegFurIndex < kBackFrom && armLegFurIndex + count >= kBackFrom) {
      PlayAddEffect(0);
    } else if (armLegFurIndex + count >= kBackFrom) {
      PlayAddEffect(1);
    } else {
      PlayAddEffect(2);
    }
  }
  for (int added = 0; added < count && armLegFurIndex < static_cast<int>(othersFur.size()); ++added) {
    Show(othersFur[armLegFurIndex++], true);
  }
}

float ActorFurManager::RemoveFur(const engine::Bounds& bounds,
                                 const std::function<void(engine::Transform*)>& furAction) {
  auto sweep = [&](TransformList& list, int& shown) {
    // Runs downwards because each hit trades places with the last shown piece. With 5 shown and a
    // hit at 2, slot 2 receives the piece from slot 4, which has already been tested, and 4 remain
    // shown. Going upwards would skip that piece.
    int hits = 0;
    for (int i = shown - 1; i >= 0; --i) {
      if (!list[i] || !bounds.Contains(list[i]->position())) continue;
      std::swap(list[i], list[shown - 1]);
      Transform* piece = list[shown - 1].get();
      // Every second hit is copied, beginning with the first, so three hits give two copies. The
      // copy is made before the piece is hidden, and the receiver of the copy has to deal with it
      // from then on.
      if (furAction && hits % 2 == 0) {
        GameObject* copy =
            gameObject().world().Instantiate(piece->gameObject(), piece->position(), piece->rotation());
        furAction(&copy->transform());
      }
      ++hits;
      piece->gameObject().SetActive(false);
      --shown;
    }
    return hits;
  };
  int backHits = sweep(backsFur, backFurIndex);
  int limbHits = sweep(othersFur, armLegFurIndex);
  // The result is the share of fur removed, in the same weights as GetFurPer.
  return backPer * static_cast<float>(backHits) + otherPer * static_cast<float>(limbHits);
}

// Weighs the shown pieces: 3 on the back at 0.02 and 10 on the limbs at 0.01 give 0.16.
float ActorFurManager::GetFurPer() const {
  return static_cast<float>(backFurIndex) * backPer + static_cast<float>(armLegFurIndex) * otherPer;
}

bool ActorFurManager::IsHaveFur() const { return backFurIndex != 0 || armLegFurIndex != 0; }

bool ActorFurManager::IsFurFull() const {
  // A body with no pieces at all is bare, never full (a model whose layout failed must not lose at once).
  if (!listsBuilt_) return false;
  if (isRemoveByGroup) return !othersFur.empty() && armLegFurIndex == static_cast<int>(othersFur.size());
  // Growth fills the limbs before the back, so a full back list is a full body.
  if (!backsFur.empty()) return backFurIndex == static_cast<int>(backsFur.size());
  return !othersFur.empty() && armLegFurIndex == static_cast<int>(othersFur.size());
}

void ActorFurManager::SetSkin(int skinId) {
  if (skinId == curSkinId) return;
  // While no skin has been set (-1), overlay 1 is the one to hide.
  SetSkinVisible(curSkinId == -1 ? 1 : curSkinId, false);
  curSkinId = skinId;
  SetSkinVisible(skinId, true);
}

void ActorFurManager::SetSkinVisible(int skinId, bool isVisible) {
  // An id without overlays is ignored, so switching to one hides the old skin and shows nothing in
  // its place.
  if (skinId < 0 || skinId >= static_cast<int>(skinTfs.size())) return;
  for (const auto& t : skinTfs[skinId]) Show(t, isVisible);
}

void ActorFurManager::PlayAddEffect(int type) { PlayEffect(type, true); }
void ActorFurManager::PlayRemoveEffect(int type) { PlayEffect(type, false); }

void ActorFurManager::PlayEffect(int type, bool add) {
  const FurLook& look = FurLook::Of(gameObject().world());
  for (std::size_t k = 0; k < furEffectTfs.size(); ++k) {
    // Anchor 4 is the back. Type 2 leaves it out, type 1 uses it alone, and type 0 passes both
    // tests and plays at every anchor.
    if (type == 2 && k == 4) continue;
    if (type == 1 && k != 4) continue;
    const auto& anchor = furEffectTfs[k];
    if (!anchor) continue;
    FurEffectKind kind = k < 2 ? FurEffectKind::Foot : k < 4 ? FurEffectKind::Hand : FurEffectKind::Back;
    GameObject* tmpl = look.Effect(kind, add);
    if (!tmpl) continue;
    // The copy becomes a sibling of the anchor and keeps the template's rotation, not the
    // anchor's.
    GameObject* e = gameObject().world().Instantiate(*tmpl, anchor->position(), tmpl->transform().rotation(),
                                                     anchor->parent());
    SelfDestroy(*e);
  }
}

void ActorFurManager::UpdateMat() {
  std::shared_ptr<engine::Material> mat = FurLook::Of(gameObject().world()).GetFurMaterial();
  if (!mat) return;
  // Walks the full lists, so hidden pieces have the right material when they grow back. In group
  // mode a limb entry is a parent, and the renderers are collected from beneath it.
  auto apply = [&](const TransformList& list, bool wholeGroup) {
    for (const auto& t : list) {
      if (!t) continue;
      if (wholeGroup) {
        for (auto* r : t->gameObject().GetComponentsInChildren<engine::Renderer>(true))
          r->SetSharedMaterial(mat);
      } else if (auto* r = t->gameObject().GetComponent<engine::Renderer>()) {
        r->SetSharedMaterial(mat);
      }
    }
  };
  apply(backsFur, false);
  apply(othersFur, isRemoveByGroup);
}

}  // namespace game
