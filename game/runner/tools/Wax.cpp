/*
 * Drives the wax scene from two trigger events, delayed calls and Update. Entry collects the
 * strips and LayOn starts the roll; 0.8 s later Update begins showing strips in groups. Exit stops
 * the runner, and 1.5 s after that TearOff sends it running while Update drops strips,
 * RemoveOneUnit takes fur and ResetWax finally restores the model. The player's isRoll spans entry
 * to exit, whereas the component's own isRoll covers only the laying; waxList and the saved pose
 * lists share their indices.
 */
#include "game/runner/tools/Wax.h"

#include <algorithm>

#include "engine/assets/Prefab.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/core/TypeOf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/TransformTweens.h"
#include "game/common/Common.h"
#include "game/runner/tools/ToolRunner.h"
#include "game/services/GameHaptics.h"

namespace game {

ENGINE_DEFINE_COMPONENT(Wax)

void Wax::OnTriggerEnter(engine::Collider* other) {
  Player* player = tools::RunnerOf(other);
  // The runner's own flag blocks a second entry while it is still rolling.
  if (!player || player->isRoll) return;
  if (engine::Transform* land = Common::seekChildByName(&transform(), "land"))
    if (auto* box = land->gameObject().GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
  if (!tools::HasFur(*player)) return;
  if (!FindStrips(*player)) return;
  for (float at : {0.0f, 0.2f, 0.4f}) Invoke([] { GameHaptics::LightImpact(); }, at);
  LayOn(*player);
}

bool Wax::FindStrips(Player& player) {
  waxList.clear();
  for (int n = 1; n <= 99; ++n) {
    engine::Transform* strip = Common::seekChildByName(player.fbxTf.get(), "la" + std::to_string(n));
    // Numbering must have no gaps: with la1, la2 and la4 present, the list ends after two strips.
    if (!strip) break;
    waxList.emplace_back(strip);
  }
  if (waxList.empty()) {
    // Said once; the model will not grow strips later.
    if (reported_) return false;
    reported_ = true;
    const std::string model = player.fbxTf ? player.fbxTf->gameObject().name() : std::string("(none)");
    tools::ReportInert(*this, "the runner's model '" + model + "' has no wax strips (\"la1\"...)");
    return false;
  }
  backWax = waxList.back();
  return true;
}

void Wax::LayOn(Player& player) {
  runner_ = &player;
  player.isRoll = true;
  tools::BeginBoarding(player);
  tools::RunnerTrigger(player, "rollStartWax");
  if (startRollPosTf) {
    // Only x and z come from the marker; the runner keeps its height.
    const engine::Vec3 to = startRollPosTf->position();
    engine::tween::Move(player.transform(), {to.x, player.transform().position().y, to.z}, 0.5f);
  }
  if (player.modelTf) engine::tween::LocalMoveX(*player.modelTf, player.isMan ? -0.88f : -0.73f, 0.5f);
  Invoke(
      [this] {
        // The run may end during the 0.8 s wait, and setting Running then would revive the runner.
        if (!runner_ || tools::IsOver(*runner_)) return;
        // Running fires "run" itself; the roll trigger after it is the one the animator keeps.
        runner_->SetState(Actor::State::Running);
        tools::RunnerTrigger(*runner_, "rollWax");
        ShowStrips(0, kStripsPerStep);
        if (tools::HasFur(*runner_)) tools::PlaySexSound(*runner_, RunnerSound::FurPulled);
        // The first group is already showing, so StepLaying carries on from index 6.
        idx = kStripsPerStep;
        detla = 0;
        isRoll = true;
      },
      0.8f);
  isUpdate = true;
}

void Wax::ShowStrips(int from, int count) {
  // The last group may be short: with 20 strips, a start at 18 ends at 20 instead of 24.
  const int end = std::min(from + count, static_cast<int>(waxList.size()));
  for (int i = from; i < end; ++i)
    if (waxList[i]) waxList[i]->gameObject().SetActive(true);
}

void Wax::Update() {
  if (!isUpdate) return;
  if (isRoll)
    StepLaying();
  else if (isFall)
    StepFalling();
}

// Shows one group per 0.17 s. With 20 strips, the first 6 are up already and three more steps show
// 6 to 11, 12 to 17 and 18 to 19; idx is then 24 and laying ends.
void Wax::StepLaying() {
  detla += engine::Time::deltaTime();
  if (detla < kLayStep) return;
  detla = 0;
  ShowStrips(idx, kStripsPerStep);
  idx += kStripsPerStep;
  if (idx < static_cast<int>(waxList.size())) return;
  // The back piece came up with the last group and is hidden again at once.
  if (backWax) backWax->gameObject().SetActive(false);
  isRoll = false;
}

void Wax::StepFalling() {
  detla += engine::Time::deltaTime();
  const int count = static_cast<int>(waxList.size());
  if (detla < kFallStep || fallIdx >= count) return;
  detla = 0;
  int pick = 0;
  // Draws again until the index is new. The list holds fallIdx entries, fewer than count here, so
  // an unused index is still left.
  do {
    pick = Common::GetRandomNum(count);
  } while (std::find(randomList.begin(), randomList.end(), pick) != randomList.end());
  randomList.push_back(pick);
  ++fallIdx;
  if (fallIdx >= count) isFall = false;
  engine::Transform* strip = waxList[pick].get();
  // A strip that no longer exists still counts as dropped, which lets the fall reach its end.
  if (!strip) return;
  strip->SetParent(transform().parent());
  // Light as wax paper: a strip dropping beside the runner must not shove it.
  strip->gameObject().AddComponent<engine::Rigidbody>([](engine::Rigidbody& r) { r.mass = 0.05f; });
  strip->gameObject().AddComponent<engine::BoxCollider>();
  strip->gameObject().SetLayer(engine::Layers::NameToLayer("Obstacle"));
}

void Wax::OnTriggerExit(engine::Collider* other) {
  Player* player = tools::RunnerOf(other);
  // Only the runner this gate laid strips on can end the roll, and only once, because the flag is
  // cleared next.
  if (!player || !player->isRoll || player != runner_.get() || tools::IsOver(*player)) return;
  player->isRoll = false;
  tools::RunnerTrigger(*player, "rollEndWax");
  // The state is set directly because LayOn has already raised the touch shield, which TearOff
  // lowers.
  player->SetState(Actor::State::Boarding);
  if (player->rig) player->rig->SetVelocity(engine::Vec3(0));
  if (player->modelTf) engine::tween::LocalMoveX(*player->modelTf, 0, 0.5f);
  Invoke([this] { TearOff(); }, 1.5f);
}

void Wax::TearOff() {
  if (!runner_) return;
  Player& player = *runner_;
  player.SetSheildTouch(false);
  if (!tools::IsOver(player)) {
    player.SetState(Actor::State::Running);
    tools::RunnerTrigger(player, "run");
  }
  const int count = static_cast<int>(waxList.size());
  // The last two strips are hidden before the fall: with 20 strips, indices 18 and 19.
  if (count >= 2 && waxList[count - 2]) waxList[count - 2]->gameObject().SetActive(false);
  if (backWax) backWax->gameObject().SetActive(false);
  engine::Transform* model = player.fbxTf.get();
  if (model) {
    // The torn sheet hangs on the model at first; if the catalogue has none for this model, wax
    // stays as it was and the scene goes on.
    if (auto sheet = Common::LoadFromCatalogue<engine::PrefabAsset>("Wax/" + model->gameObject().name())) {
      wax = gameObject().world().Instantiate(*sheet->root(), model, [&](engine::GameObject& w) {
        w.transform().SetLocalPosition(player.isMan ? engine::Vec3(0, 0, -0.25f) : engine::Vec3(0));
      });
    }
  }
  isFall = true;
  fallIdx = 0;
  detla = 0;
  randomList.clear();
  parentList.clear(), posList.clear(), angleList.clear(), scaleList.clear();
  // Poses must be saved before the first strip falls, since falling changes the parent. A missing
  // strip gets filler entries to keep the indices aligned.
  for (auto& strip : waxList) {
    parentList.emplace_back(strip ? strip->parent() : nullptr);
    posList.push_back(strip ? strip->localPosition() : engine::Vec3(0));
    angleList.push_back(strip ? strip->localRotation() : engine::math::Identity());
    scaleList.push_back(strip ? strip->localScale() : engine::Vec3(1));
  }
  Invoke([this] { RemoveOneUnit(); }, 0.15f);
  Invoke(
      [this] {
        // Moved to the gate's parent after 1.1 s, the sheet no longer follows the runner.
        if (wax) wax->transform().SetParent(transform().parent());
      },
      0.2f + 0.9f);
  // The reset at 2.2 s also ends the fall: at 0.03 s a strip, at most 73 can drop before it.
  Invoke([this] { ResetWax(); }, 0.2f + 2);
}

void Wax::RemoveOneUnit() {
  if (!runner_) return;
  tools::RemoveUnits(*runner_, 1);
  ++addNum;
  // Each removal schedules the next: with furCount 7 and addNum at 0, they come 0.15 to 1.05 s
  // after the tear.
  if (addNum < furCount) Invoke([this] { RemoveOneUnit(); }, 0.15f);
}

void Wax::ResetWax() {
  if (wax) gameObject().world().Destroy(wax.get());
  wax = nullptr;
  const bool remembered = !posList.empty();
  for (std::size_t i = 0; i < waxList.size(); ++i) {
    engine::Transform* strip = waxList[i].get();
    if (!strip) break;
    strip->gameObject().SetActive(false);
    // With no saved poses the strips never fell, so hiding them is enough.
    if (!remembered || i >= posList.size()) continue;
    engine::GameObject& go = strip->gameObject();
    if (auto* body = go.GetComponent<engine::Rigidbody>()) {
      // Made kinematic first, the body stops driving the strip while it is put back.
      body->SetKinematic(true);
      go.world().Destroy(body);
    }
    if (auto* box = go.GetComponent<engine::BoxCollider>()) go.world().Destroy(box);
    go.SetLayer(engine::Layers::NameToLayer("Default"));
    // The parent comes first because the saved pose is local to it.
    strip->SetParent(parentList[i].get(), false);
    strip->SetLocalPosition(posList[i]);
    strip->SetLocalRotation(angleList[i]);
    strip->SetLocalScale(scaleList[i]);
  }
  parentList.clear(), posList.clear(), angleList.clear(), scaleList.clear();
  isFall = false;
  isUpdate = false;
}

void Wax::OnDestroy() {
  // Strips belong to the runner's model, not to this gate, so they are restored when the gate goes
  // alone; a world being torn down needs no repair.
  if (!gameObject().world().isTearingDown()) ResetWax();
}

}  // namespace game
