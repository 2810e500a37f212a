// The foam of the foam door: blobs shown over the body and the clothes, then washed off, some of them
// floating away as loose copies.
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "game/runner/ActorFurManager.h"
#include "game/runner/Foam.h"
#include "game/services/GameHaptics.h"

namespace game {
namespace {

// Blobs per 0.1 s step so that the list is done in `time`; a time shorter than one step does it at once.
int BlobsPerStep(std::size_t blobs, float time, float step) {
  // Example with a 0.1 s step: 40 blobs in 0.5 s make 5 steps of 8.
  float steps = std::max(1.0f, time / step);
  return static_cast<int>(std::nearbyint(static_cast<float>(blobs) / steps));
}

}  // namespace

void ActorFurManager::HideAllFoam() {
  for (auto& b : foamObjs) {
    if (b) b->SetActive(false);
  }
  for (auto& list : clothFoamObjs) {
    for (auto& b : list) {
      if (b) b->SetActive(false);
    }
  }
}

void ActorFurManager::PlayAddFoamEffect(float time) {
  // Without body foam nothing plays, not even the foam on the clothes or the haptics.
  if (foamObjs.empty()) return;
  StartRoutine(ShowFoam(&foamObjs, time));
  // Remembered because curSkinId may change before the wash, and PlayRemoveFoamEffect must clear
  // the clothes that were covered.
  genFoamsSkinId = curSkinId;
  if (curSkinId >= 0 && curSkinId < static_cast<int>(clothFoamObjs.size())) {
    StartRoutine(ShowFoam(&clothFoamObjs[curSkinId], time));
  }
  for (float at : {0.0f, 0.2f, 0.4f}) Invoke([] { GameHaptics::LightImpact(); }, at);
}

void ActorFurManager::PlayRemoveFoamEffect(float time) {
  if (foamObjs.empty()) return;
  StartRoutine(WashFoam(&foamObjs, time));
  if (genFoamsSkinId >= 0 && genFoamsSkinId < static_cast<int>(clothFoamObjs.size())) {
    StartRoutine(WashFoam(&clothFoamObjs[genFoamsSkinId], time));
  }
}

// Null entries still use up their turn. The size is read again on each pass, so a list cleared
// while the routine waits ends it.
engine::Routine ActorFurManager::ShowFoam(std::vector<engine::Ref<engine::GameObject>>* list, float time) {
  const int n = BlobsPerStep(list->size(), time, waitForSeconds);
  std::size_t next = 0;
  while (next < list->size()) {
    for (int k = 0; k < n && next < list->size(); ++k, ++next) {
      if ((*list)[next]) (*list)[next]->SetActive(true);
    }
    co_await engine::WaitForSeconds(waitForSeconds);
  }
}

engine::Routine ActorFurManager::WashFoam(std::vector<engine::Ref<engine::GameObject>>* list, float time) {
  const int n = BlobsPerStep(list->size(), time, waitForSeconds);
  std::size_t next = 0;
  while (next < list->size()) {
    for (int k = 0; k < n && next < list->size(); ++k, ++next) {
      engine::GameObject* blob = (*list)[next].get();
      if (!blob) continue;
      // Entries 0, 5, 10 and so on send off a copy before the blob is hidden; the blob itself
      // stays in the list and can be shown again.
      if (next % 5 == 0) LaunchFlyingFoam(*blob);
      blob->SetActive(false);
    }
    co_await engine::WaitForSeconds(waitForSeconds);
  }
}

void ActorFurManager::LaunchFlyingFoam(engine::GameObject& blob) {
  engine::Transform& t = blob.transform();
  engine::GameObject* copy = gameObject().world().Instantiate(blob, t.position(), t.rotation());
  // The copy is made without a parent, so it takes the blob's world scale as its own to keep the
  // same size.
  copy->transform().SetLocalScale(t.lossyScale());
  copy->SetActive(true);
  if (auto mat = FurLook::Of(gameObject().world()).foamInSkyMat) {
    for (auto* r : copy->GetComponentsInChildren<engine::Renderer>(true)) r->SetSharedMaterial(mat);
  }
  auto* body = copy->AddComponent<engine::Rigidbody>();
  body->mass = 0.01f;
  // An impulse changes speed by impulse over mass, so with both scaled by 0.01 the copy gains 1 to
  // 4 units per second along the model's right.
  body->AddForce(transform().right() * engine::Random::Range(1.0f, 4.0f) * 0.01f, engine::ForceMode::Impulse);
  // Foam lifts the copy and schedules its destruction in Start, so nothing here has to keep track
  // of it.
  copy->AddComponent<Foam>()->forceScale = 1.5f;
}

}  // namespace game
