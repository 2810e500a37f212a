#include "game/modes/handrun/HandAcne.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeOf.h"
#include "engine/core/World.h"
#include "game/common/Common.h"

namespace game {

ENGINE_DEFINE_COMPONENT(HandAcne)

void HandAcne::Awake() {
  if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
}

void HandAcne::OnHit() {
  burst_ = true;
  if (acne) acne->gameObject().SetActive(false);
  if (audioSource) audioSource->SetEnabled(true);
  auto prefab = Common::LoadFromCatalogue<engine::PrefabAsset>(kBurstEffect);
  if (!prefab || !prefab->root()) return;
  engine::GameObject* splat = gameObject().world().Instantiate(*prefab->root(), &transform());
  splat->transform().SetLocalPositionAndRotation(engine::Vec3(0),
                                                 engine::math::Euler(engine::Vec3(-90, 90, -90)));
}

}  // namespace game
