/*
 * Takes a fixed number of fur units off the runner while razors slide over its model. A runner's
 * first contact stores it, makes the razors and starts two separate clocks: a tween sequence that
 * shows one razor after another, and Update, which counts units by elapsed time. They share
 * isUpdate: once the count ends, the sequence stops after the razor in hand, and half a second
 * later the razors and the barber itself are destroyed.
 */
#include "game/runner/tools/Barber.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/TypeOf.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/common/Common.h"
#include "game/runner/tools/ToolRunner.h"

namespace game {

ENGINE_DEFINE_COMPONENT(Barber)

namespace {

// The razor number indexes barberList and the anchor lists alike; slide is a distance along local
// x.
struct RazorStep {
  int razor;
  float slide;
  float seconds;
};
// Right forearm, left forearm, back, right thigh, left calf.
constexpr std::array<RazorStep, Barber::kRazors> kSteps{
    {{2, 0.32f, 0.27f}, {1, 0.32f, 0.27f}, {0, 0.23f, 0.27f}, {4, 0.66f, 0.32f}, {3, 0.66f, 0.32f}}};

}  // namespace

// The lists are parallel: entry i of each describes the same anchor. They are defaults that
// reflected data can replace, which is why Start checks their lengths.
Barber::Barber()
    : posManList{{0.049f, -0.179f, 0.021f},
                 {0.17f, -0.015f, 0.069f},
                 {-0.2556f, 0.009f, -0.0616f},
                 {-0.35f, -0.106f, -0.003f},
                 {-0.221f, -0.12f, 0.021f}},
      angleManList{{-90, -45, 225},
                   {0, 180, 0},
                   {-180, 180, -180},
                   {-85.39f, 80.345f, -79.692f},
                   {-90.133f, 89.994f, 90.005f}},
      posWomanList{{0.049f, -0.116f, 0.021f},
                   {0.17f, 0.0117f, 0.041f},
                   {-0.147f, 0.009f, -0.035f},
                   {-0.358f, -0.0623f, -0.003f},
                   {-0.11f, -0.108f, 0.021f}},
      angleWomanList{
          {-90, -45, 225}, {0, 180, 0}, {-180, 180, -180}, {-90, 0, 0}, {-90.133f, 89.994f, 90.005f}},
      parentList{"Bip001 Spine1", "Bip001 L Forearm", "Bip001 R Forearm", "Bip001 L Calf", "Bip001 R Thigh"} {
}

void Barber::Start() {
  std::string missing;
  // Later checks overwrite earlier messages, so only the last problem found is reported; any one
  // of them leaves the barber inert.
  if (!barber) missing = "no razor template (barber)";
  const auto five = [](const auto& list) { return list.size() == static_cast<std::size_t>(kRazors); };
  if (!five(posManList) || !five(angleManList)) missing = "not five razor anchors for a man";
  if (!five(posWomanList) || !five(angleWomanList)) missing = "not five razor anchors for a woman";
  if (!five(parentList)) missing = "not five anchor bones (parentList)";
  if (missing.empty()) return;
  inert_ = true;
  tools::ReportInert(*this, missing);
}

void Barber::OnTriggerEnter(engine::Collider* other) {
  Player* player = tools::RunnerOf(other);
  // A set runner_ makes the contact one-shot. The model is required because the anchors are looked
  // up in it.
  if (inert_ || runner_ || !player || !player->fbxTf) return;
  runner_ = player;
  if (changeFurCount == 0) changeFurCount = player->foamDoorFurPer;
  barberList.clear();
  particleList.clear();
  if (auto* capsule = GetComponent<engine::CapsuleCollider>()) capsule->SetEnabled(false);
  for (engine::Transform* child : transform().children()) child->gameObject().SetActive(false);
  isUpdate = true;
  MakeRazors(*player);
  // A bare runner sees no razors, but isUpdate is already on, so the next Update credits all the
  // units at once.
  if (!tools::HasFur(*player)) return;
  PlayRazors();
  tools::PlaySexSound(*player, RunnerSound::FurPulled);
}

engine::Transform* Barber::Anchor(Player& player, int i) {
  engine::Transform* model = player.fbxTf.get();
  const std::string name = "barber" + std::to_string(i + 1);
  // DestroyRazors leaves the anchors in place, so a later barber finds and reuses them by name;
  // index 0 is "barber1".
  if (engine::Transform* found = Common::seekChildByName(model, name)) return found;
  engine::Transform* bone = Common::seekChildByName(model, parentList[i]);
  // Without its bone the anchor sits at the model's root; the razor still plays there.
  engine::GameObject* anchor = gameObject().world().CreateGameObject(name, bone ? bone : model);
  const auto idx = static_cast<std::size_t>(i);
  anchor->transform().SetLocalPosition(player.isMan ? posManList[idx] : posWomanList[idx]);
  anchor->transform().SetLocalRotation(
      engine::math::Euler(player.isMan ? angleManList[idx] : angleWomanList[idx]));
  return &anchor->transform();
}

void Barber::MakeRazors(Player& player) {
  for (int i = 0; i < kRazors; ++i) {
    engine::Transform* anchor = Anchor(player, i);
    engine::GameObject* razor = gameObject().world().Instantiate(*barber, anchor, [](engine::GameObject& r) {
      r.transform().SetLocalScale(engine::Vec3(2));
      r.transform().SetLocalPositionAndRotation({-0.237f, 0.025f, -0.155f}, engine::math::Identity());
      r.SetActive(false);
    });
    // Adding in anchor order keeps barberList[i] at anchor i, which kSteps relies on.
    barberList.emplace_back(&razor->transform());
  }
}

void Barber::PlayRazors() {
  // The five slides last 1.45 seconds in all (3 x 0.27 + 2 x 0.32). With time at 1 the count ends
  // during the fourth slide at the latest, and its callback then kills the sequence.
  seq = engine::tween::NewSequence(this);
  barberList[kSteps[0].razor]->gameObject().SetActive(true);
  for (std::size_t k = 0; k < kSteps.size(); ++k) {
    engine::Transform& razor = *barberList[kSteps[k].razor];
    seq.Append(engine::tween::LocalMoveX(razor, razor.localPosition().x + kSteps[k].slide, kSteps[k].seconds)
                   .SetEase(engine::Ease::InQuad));
    seq.AppendCallback([this, k] {
      engine::Transform* done = barberList[kSteps[k].razor].get();
      if (done) {
        if (auto* fx = done->gameObject().GetComponentInChildren<engine::ParticleSystem>(true)) {
          // Moved to the anchor so that its particles are not hidden along with the razor;
          // particleList keeps it for DestroyRazors.
          fx->transform().SetParent(done->parent());
          fx->Stop();
          particleList.emplace_back(&fx->transform());
        }
        done->gameObject().SetActive(false);
      }
      if (k + 1 == kSteps.size()) return;
      if (!isUpdate) {
        seq.Kill();
        return;
      }
      if (engine::Transform* next = barberList[kSteps[k + 1].razor].get()) next->gameObject().SetActive(true);
    });
  }
}

void Barber::Update() {
  if (!isUpdate || !runner_) return;
  detla += engine::Time::deltaTime();
  if (tools::HasFur(*runner_) && detla < time) {
    // Whole units due so far: with time 1 and 10 units, 0.35 seconds gives 3, so if total is 2,
    // one more is taken.
    const int a = static_cast<int>(std::floor(detla / time * static_cast<float>(changeFurCount)));
    if (a > total) {
      TakeUnits(a - total);
      total = a;
    }
    return;
  }
  // The clock has run out, or the body is bare: whatever is left is credited in one go.
  if (total < changeFurCount) TakeUnits(changeFurCount - total);
  total = changeFurCount;
  isUpdate = false;
  Finish();
}

void Barber::TakeUnits(int units) {
  if (tools::HasFur(*runner_))
    tools::RemoveUnits(*runner_, units);
  else
    tools::CreditUnits(*runner_, units);
}

void Barber::Finish() {
  Invoke(
      [this] {
        // Killed first so that no tween or callback touches a destroyed razor.
        seq.Kill();
        DestroyRazors();
        gameObject().world().Destroy(&gameObject());
      },
      0.5f);
}

// Clearing the lists lets this run twice: Finish destroys the barber, whose OnDestroy comes here
// again and finds nothing left.
void Barber::DestroyRazors() {
  for (auto* list : {&barberList, &particleList}) {
    for (auto& t : *list)
      if (t) gameObject().world().Destroy(&t->gameObject());
    list->clear();
  }
}

void Barber::OnDestroy() {
  // Razors and their sparks hang on the runner's bones: they must not outlive a barber torn down mid-shave.
  seq.Kill();
  if (!gameObject().world().isTearingDown()) DestroyRazors();
}

}  // namespace game
