/*
 * Applies a decoration to the skin room when it starts: materials are swapped by name across the
 * room's mesh renderers, then listed objects are hidden and shown. Without a room or either
 * material list the swap is skipped, but the objects are still switched. Appear is separate and
 * only plays the pop.
 */
#include "game/skins/UnlockDecoration.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeOf.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/skins/SkinRoom.h"

namespace game {

ENGINE_DEFINE_COMPONENT(UnlockDecoration)

void UnlockDecoration::Start() {
  SkinRoom* room = SkinRoom::ins();
  if (!srcMats.empty() && !desMats.empty() && room) {
    for (engine::MeshRenderer* r : room->gameObject().GetComponentsInChildren<engine::MeshRenderer>(true)) {
      std::vector<std::shared_ptr<engine::Material>> mats;
      bool changed = false;
      for (const auto& m : r->sharedMaterials()) {
        std::shared_ptr<engine::Material> use = m.shared();
        for (std::size_t k = 0; k < srcMats.size() && k < desMats.size() && m; ++k) {
          // A partial match is enough, so source "wall" also takes "wall_2". The first matching
          // pair wins.
          if (srcMats[k] && m->name().find(srcMats[k]->name()) != std::string::npos) {
            use = desMats[k].shared();
            changed = true;
            break;
          }
        }
        // Unmatched and null materials are kept too, so every slot stays in place.
        mats.push_back(use);
      }
      if (changed) r->SetSharedMaterials(std::move(mats));
    }
    if (isUpdateSkinRoomAlphaState) {
      room->SetAlphaState(true);
      isUpdateSkinRoomAlphaState = false;
    }
  }
  if (!srcObjs.empty() || !desObjs.empty()) {
    // Hiding comes first, so an object in both lists ends up shown.
    for (const auto& o : srcObjs) {
      if (o) o->SetActive(false);
    }
    for (const auto& o : desObjs) {
      if (o) o->SetActive(true);
    }
  }
}

void UnlockDecoration::Appear() {
  gameObject().SetActive(true);
  // Read before the scale is zeroed, as it is the size the pop ends on.
  const engine::Vec3 scale = transform().localScale();
  transform().SetLocalScale(engine::Vec3(0));
  engine::tween::NewSequence(this)
      .Append(engine::tween::Scale(transform(), scale * 1.2f, 0.15f))
      .Append(engine::tween::Scale(transform(), scale, 0.3f));
}

}  // namespace game
