#include "game/modes/handrun/HandHair.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/TypeOf.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/physics/Rigidbody.h"
#include "game/modes/handrun/HandRunGame.h"

namespace game {

ENGINE_DEFINE_COMPONENT(HandHair)

float HandHair::CutPushX(float shaverX, float strandX, float middle) {
  if (shaverX + 0.2f <= strandX) return 4;
  if (shaverX - 0.2f >= strandX) return -4;
  return middle;
}

void HandHair::Start() {
  const engine::Vec3 back = -transform().forward();
  const engine::Vec3 left = -transform().right();
  for (engine::Transform* strand : transform().children()) {
    if (strand->childCount() == 0) {
      engine::Log::Error("HandHair on '" + gameObject().name() + "': strand '" + strand->gameObject().name() +
                         "' has no hair piece; it is left out");
      continue;
    }
    // Every strand a little different in size and lean.
    const float r = engine::Random::Range(-0.1f, 0.1f);
    strand->SetLocalScale(strand->localScale() + engine::Vec3(r));
    strand->Rotate(back, static_cast<float>(engine::Random::Range(-30, 30)));
    strand->Rotate(left, static_cast<float>(engine::Random::Range(-15, 15)));
    hairList.emplace_back(strand);
  }
  // Ties keep their hierarchy order, so the same band always sorts the same.
  std::stable_sort(hairList.begin(), hairList.end(),
                   [](const auto& a, const auto& b) { return a->position().y < b->position().y; });
}

void HandHair::CheckFall(engine::Vec3 pos) {
  for (std::size_t i = hairList.size(); i-- > 0;) {
    if (hairList[i]->position().y <= pos.y) Cut(i, pos);
  }
}

void HandHair::CheckPass(engine::Vec3 pos) {
  for (std::size_t i = hairList.size(); i-- > 0;) {
    if (hairList[i]->position().y <= pos.y) Pass(i);
  }
}

void HandHair::RemoveAll(engine::Vec3 pos, bool isPress) {
  for (std::size_t i = hairList.size(); i-- > 0;) {
    if (isPress && hairList[i]->position().y >= pos.y) {
      Cut(i, pos);
    } else {
      Pass(i);
    }
  }
}

engine::Transform* HandHair::TakeStrand(std::size_t index) {
  engine::Transform* strand = hairList[index].get();
  hairList.erase(hairList.begin() + static_cast<std::ptrdiff_t>(index));
  engine::Transform* piece = strand && strand->childCount() > 0 ? strand->GetChild(0) : nullptr;
  if (piece) hairFallList.emplace_back(piece);
  return piece;
}

void HandHair::Pass(std::size_t index) { TakeStrand(index); }

void HandHair::Cut(std::size_t index, engine::Vec3 pos) {
  const float strandX = hairList[index]->position().x;
  engine::Transform* piece = TakeStrand(index);
  if (piece) {
    piece->gameObject().SetLayer(engine::Layers::NameToLayer("NoCollison"));
    auto* body = piece->gameObject().AddComponent<engine::Rigidbody>();
    const float push = CutPushX(pos.x, strandX, engine::Random::Range(-3.0f, 3.0f));
    body->AddForce({push, 0, 0}, engine::ForceMode::Impulse);
    body->AddTorque({engine::Random::Range(-11.0f, -8.0f), 0, engine::Random::Range(-3.0f, 5.5f)},
                    engine::ForceMode::Impulse);
  }
  if (HandRunGame* game = HandRunGame::ins(gameObject().world())) game->ShowTips(1);
}

void HandHair::Update() {
  HandRunGame* game = HandRunGame::ins(gameObject().world());
  const float shaverY = game ? game->playerPos().y : 0;
  engine::World& world = gameObject().world();
  for (std::size_t i = hairFallList.size(); i-- > 0;) {
    engine::Transform* piece = hairFallList[i].get();
    if (piece && shaverY - piece->position().y < kFallenDepth) continue;
    if (piece) world.Destroy(&piece->gameObject());
    hairFallList.erase(hairFallList.begin() + static_cast<std::ptrdiff_t>(i));
  }
  if (hairList.empty() && hairFallList.empty()) world.Destroy(&gameObject());
}

}  // namespace game
