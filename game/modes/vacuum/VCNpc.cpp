/*
 * Gives a character its fur, walks it forward and lets the cleaner strip it. Awake plants the
 * pieces and works out the share each one stands for, and Start shows a part of them according to
 * the level. During Gaming, Update shows the model once the runner is near and moves it along.
 * Touching the "Razor" stops both, hands the pieces to the runner, and a second later sends the
 * character away. In each list the shown pieces are those before `backFurIndex` or
 * `armLegFurIndex`, so a piece and its border must change together.
 */
#include "game/modes/vacuum/VCNpc.h"

#include <map>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/TypeOf.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/boot/AbNumber.h"
#include "game/boot/tables/FurLayoutCheck.h"
#include "game/boot/tables/PackagedTables.h"
#include "game/common/Common.h"
#include "game/level/RoomVariant.h"
#include "game/modes/vacuum/VCGameController.h"
#include "game/modes/vacuum/VCPlayer.h"
#include "game/profile/DataManager.h"
#include "game/services/GameHaptics.h"

namespace game {

ENGINE_DEFINE_COMPONENT(VCNpc)

namespace {

void ShowStrand(const engine::Ref<engine::Transform>& t, bool shown) {
  if (t) t->gameObject().SetActive(shown);
}

// Pieces above the last eleven are taken at random, the last eleven in list order.
void SwapStrandForRemoval(VCNpc::TransformList& list, int i) {
  if (i > 10) std::swap(list[i], list[engine::Random::Range(0, i)]);
}

}  // namespace

// One count runs over both flags, and other records do not touch it: flags b, b, q, q keep the
// first b and the first q. The result points into `records`, which must outlive it.
std::vector<const FurInfo*> VCNpc::HalfTheStrands(const std::vector<FurInfo>& records) {
  std::vector<const FurInfo*> kept;
  int strands = 0;
  for (const FurInfo& r : records) {
    if (r.flag != u'q' && r.flag != u'b') continue;
    if (strands++ % 2 == 0) kept.push_back(&r);
  }
  return kept;
}

void VCNpc::Awake() {
  BuildFur();
  othersFurCount = static_cast<int>(othersFur.size());
  backsFurCount = static_cast<int>(backsFur.size());
  // A list without pieces has no share (the per-piece share would divide by zero).
  backPer = backsFurCount > 0 ? backPer / static_cast<float>(backsFurCount) : 0;
  otherPer = othersFurCount > 0 ? otherPer / static_cast<float>(othersFurCount) : 0;
  armLegFurIndex = othersFurCount;
  backFurIndex = backsFurCount;
  // The fur shrinks as the level rises: level 2 of 10 gives 0.8. Equal bounds leave the random
  // pick in InitRandomFurCount no spread.
  const float share = levelMax > 0 ? static_cast<float>(levelMax - level) / static_cast<float>(levelMax) : 0;
  initFurCountRandomMin = initFurCountRandomMax = share;
  animator = gameObject().GetComponentInChildren<engine::Animator>(true);
  if (RoomVariant::SkinRoom()) levelToDiamondParams = 2;
}

void VCNpc::BuildFur() {
  auto records = Table::LoadUsableFurLayout(Table::PackagedTables(), furDataFile);
  if (!records) {
    engine::Log::Error("VCNpc '" + engine::ObjectPath(gameObject()) + "': " + records.error() +
                       "; it stands bald");
    return;
  }
  if (!furPrefab) {
    engine::Log::Error("VCNpc '" + engine::ObjectPath(gameObject()) + "': no fur template; it stands bald");
    return;
  }
  const float furScale = AbNumber("FurScale", kFurScaleRange);
  std::map<std::string, engine::Transform*> bones;
  for (const FurInfo* r : HalfTheStrands(records.value())) {
    // Each bone name is searched for once; a name not found stays null in the map and its pieces
    // are skipped.
    auto [it, isNew] = bones.emplace(r->parent, nullptr);
    if (isNew) it->second = Common::seekChildByName(&transform(), r->parent);
    if (!it->second) continue;
    engine::GameObject* piece = gameObject().world().Instantiate(*furPrefab, it->second);
    engine::Transform& t = piece->transform();
    t.SetLocalScale({r->scaleX, r->scaleY * furScale, r->scaleZ});
    t.SetLocalPosition({r->posX, r->posY, r->posZ});
    t.SetLocalRotation(engine::Quat(r->rotateW, r->rotateX, r->rotateY, r->rotateZ));
    t.Rotate(engine::math::kUp, static_cast<float>(Common::GetRandomNumEx(-75, 75)), engine::Space::Self);
    (r->flag == u'q' ? othersFur : backsFur).push_back(&t);
  }
}

void VCNpc::Start() {
  InitRandomFurCount(-1);
  SetState(Actor::State::Idle, false);
  if (animator) animator->gameObject().SetActive(false);
  CheckToVisible();
}

// A negative `furCount` asks for the level's share. Fur is taken off first, so that AddFur counts
// from the stripped state.
void VCNpc::InitRandomFurCount(float furCount) {
  StopAllRoutines();
  RemoveFur(1, false, false);
  if (furCount < 0) furCount = engine::Random::Range(initFurCountRandomMin, initFurCountRandomMax);
  AddFur(furCount, false);
}

// Takes back pieces first, then the others. The amount is checked after a piece is hidden, so it
// rounds up, and even 0 takes one if any is shown: 0.005 at 0.002 each hides three.
void VCNpc::RemoveFur(float per, bool /*isRandom*/, bool /*isPlayEffect*/) {
  for (int i = backFurIndex - 1; i >= 0; --i) {
    SwapStrandForRemoval(backsFur, i);
    ShowStrand(backsFur[i], false);
    --backFurIndex;
    per -= backPer;
    if (per <= 0) return;
  }
  for (int j = armLegFurIndex - 1; j >= 0; --j) {
    SwapStrandForRemoval(othersFur, j);
    ShowStrand(othersFur[j], false);
    --armLegFurIndex;
    per -= otherPer;
    if (per <= 0) return;
  }
}

// Fills in the reverse order, arms and legs before the back, and shows nothing for an amount of 0
// or less.
void VCNpc::AddFur(float per, bool /*isPlayEffect*/) {
  while (per > 0 && armLegFurIndex < othersFurCount) {
    ShowStrand(othersFur[armLegFurIndex++], true);
    per -= otherPer;
  }
  while (per > 0 && backFurIndex < backsFurCount) {
    ShowStrand(backsFur[backFurIndex++], true);
    per -= backPer;
  }
}

// Gives each shown piece to `furAction` at a random moment within half a second and returns the
// share they made up. What becomes of a piece is up to the callback.
float VCNpc::RemoveFur(const std::function<void(engine::Transform*)>& furAction) {
  const int backs = backFurIndex, others = armLegFurIndex;
  auto handOver = [this, &furAction](TransformList& list, int shown) {
    for (int i = shown - 1; i >= 0; --i) {
      engine::Ref<engine::Transform> piece = list[static_cast<std::size_t>(i)];
      Invoke(
          [piece, furAction] {
            if (piece && furAction) furAction(piece.get());
          },
          engine::Random::Range(0.0f, 0.5f));
    }
  };
  handOver(backsFur, backs);
  handOver(othersFur, others);
  // Reset at once, although the pieces leave later, so that none is counted as shown again.
  backFurIndex = armLegFurIndex = 0;
  return static_cast<float>(backs) * backPer + static_cast<float>(others) * otherPer;
}

void VCNpc::SetState(Actor::State toState, bool isForce) {
  if ((toState == state && !isForce) || !animator) return;
  if (toState == Actor::State::Running) animator->SetTrigger("run");
  if (toState == Actor::State::Idle) animator->SetTrigger("idle");
  state = toState;
}

bool VCNpc::ModelShown() const { return animator && animator->gameObject().activeSelf(); }

void VCNpc::CheckToVisible() {
  VCPlayer* runner = VCPlayer::ins(gameObject().world());
  if (!runner || !animator) return;
  // Measured along z alone: with a `lookRange` of 30 and the character at 50, the model appears
  // once the runner reaches 20. A character already passed gives a negative distance and stays
  // shown.
  const float d = transform().position().z - runner->transform().position().z;
  if (d > runner->lookRange) {
    if (ModelShown()) animator->gameObject().SetActive(false);
  } else if (!ModelShown()) {
    animator->gameObject().SetActive(true);
    // Forced, since the state itself has not changed and its trigger would otherwise not be sent
    // to the model just shown.
    SetState(state, true);
  }
}

void VCNpc::Update() {
  VCGameController* c = VCGameController::ins(gameObject().world());
  if (!c || c->GetState() != VCGameController::GameState::Gaming) return;
  CheckToVisible();
  if (speed <= 0) return;
  if (state == Actor::State::Idle) SetState(Actor::State::Running, false);
  transform().SetPosition(transform().position() + transform().forward() * speed * engine::Time::deltaTime());
}

void VCNpc::OnTriggerEnter(engine::Collider* other) {
  if (isRemovedFur || !other || !other->gameObject().CompareTag("Razor")) return;
  VCPlayer* runner = VCPlayer::ins(gameObject().world());
  if (!runner) return;
  isRemovedFur = true;
  SetEnabled(false);
  // Pays by level, not by strands: level 2 of 10 with a factor of 2 gives 16.
  DataManager::SetLevelWaitToGainGold(DataManager::LevelWaitToGainGold() +
                                      levelToDiamondParams * (levelMax - level));
  engine::Ref<VCPlayer> cleaner(runner);
  RemoveFur([cleaner](engine::Transform* piece) {
    if (cleaner) cleaner->FurAction(piece);
  });
  runner->PlaySound(0);
  GameHaptics::MediumImpact();
  speed = 0;
  SetState(Actor::State::Idle, false);
  const float runnerSpeed = runner->speed;
  runner->speed = 0;
  runner->SetSheildTouch(true);
  // The pieces are due within 0.5 s, so they come before the character runs off at 1 s.
  Invoke(
      [this, cleaner, runnerSpeed] {
        if (cleaner) {
          cleaner->speed = runnerSpeed;
          cleaner->SetSheildTouch(false);
        }
        RunOff();
      },
      1);
}

void VCNpc::RunOff() {
  engine::Transform& t = transform();
  t.SetForward(-t.forward());
  // Read after the turn, so right belongs to the new heading; the sign depends on which side of x
  // = 0 the character stands.
  const engine::Vec3 side = t.right() * (t.position().x < 0 ? -1.0f : 1.0f);
  const engine::Vec3 p = t.position();
  if (animator) animator->SetFloat("Blend", 1);
  SetState(Actor::State::Running, false);
  auto previous = std::make_shared<engine::Vec3>(p);
  engine::Ref<engine::Transform> self(&t);
  // Runs 9 units almost straight, then veers 3.5 units sideways over the last 3.
  engine::tween::Path(t, {p, p + 9.0f * t.forward() + 0.5f * side, p + 12.0f * t.forward() + 4.0f * side},
                      1.5f, {.resolution = 10})
      .SetEase(engine::Ease::Linear)
      .OnUpdate([self, previous] {
        if (!self) return;
        const engine::Vec3 moved = self->position() - *previous;
        // Steps shorter than 0.00001 give no usable direction, so the facing is kept.
        if (glm::dot(moved, moved) > 1e-10f) self->SetForward(moved);
        *previous = self->position();
      })
      .OnComplete([self] {
        if (self) self->gameObject().SetActive(false);
      });
}

}  // namespace game
