/*
 * Dresses a skin room NPC with its table model and a thinned coat of fur, then moves it between an
 * idle station and a special station. Awake checks the skin id and copies the table row; Start
 * depends on that copy and on the model already being in place, because strands hang on nodes
 * found by name. From then on Update derives the wanted state from the area's level and the skin's
 * unlock, and a change of state starts the animation and moves the NPC.
 */
#include "game/skins/UnlockSkinNpc.h"

#include <cmath>
#include <map>

#include "engine/assets/Prefab.h"
#include "engine/core/TypeOf.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/Renderer.h"
#include "game/boot/AbNumber.h"
#include "game/boot/tables/FurLayoutCheck.h"
#include "game/boot/tables/PackagedTables.h"
#include "game/common/Common.h"
#include "game/common/Split.h"
#include "game/level/GameController.h"
#include "game/profile/UserModel.h"
#include "game/skins/SkinRoom.h"
#include "game/skins/SkinRoomArea.h"

namespace game {

ENGINE_DEFINE_COMPONENT(UnlockSkinNpc)

void UnlockSkinNpc::Awake() {
  const auto& skins = SkinRoom::GetSkinInfoCfgs();
  // Ids are 1-based: with 8 rows, id 8 reads row 7, and the default 0 is rejected. After a
  // rejection skinInfoCfg stays empty, which Start checks.
  if (skinId < 1 || skinId > static_cast<int>(skins.size())) {
    engine::Log::Error("skin room NPC '" + gameObject().name() + "': skin " + std::to_string(skinId) +
                       " is not in the skin table (1.." + std::to_string(skins.size()) +
                       "); it stays hidden");
    gameObject().SetActive(false);
    return;
  }
  skinInfoCfg = skins[static_cast<std::size_t>(skinId - 1)];
  DressModel();
  // Searched only after DressModel, so an animator inside the model just made can be found.
  if (!animator) animator = gameObject().GetComponentInChildren<engine::Animator>(true);
  if (animator && animatorController) animator->SetController(animatorController.shared());
}

void UnlockSkinNpc::DressModel() {
  // The skin's model comes from the table, so a skin's new model shows without touching the room.
  const std::string& model = skinInfoCfg->model;
  // A child already named after the model is kept. The new instance gets the same name below, so
  // it passes this test too.
  if (transform().Find(model)) return;
  auto prefab = Common::LoadFromCatalogue<engine::PrefabAsset>("models/" + model);
  if (!prefab || !prefab->root()) {
    engine::Log::Error("skin room NPC '" + gameObject().name() + "': no model 'models/" + model + ".prefab'");
    return;
  }
  engine::GameObject* made = gameObject().world().Instantiate(*prefab->root(), &transform());
  made->SetName(model);
}

// None differs from both states that UpdateState asks for, so the first update after enabling
// plays the animation and takes the station again.
void UnlockSkinNpc::OnEnable() { state = Actor::State::None; }

void UnlockSkinNpc::Start() {
  if (!skinInfoCfg) return;
  const std::string file = "new_" + skinInfoCfg->model;
  auto records = Table::LoadUsableFurLayout(Table::PackagedTables(), file);
  if (!records) {
    engine::Log::Error("skin room NPC '" + gameObject().name() + "': " + records.error());
    return;
  }
  BuildFur(records.value(), AbNumber("FurScale", kFurScaleRange));
}

void UnlockSkinNpc::BuildFur(const std::vector<FurInfo>& records, float furScale) {
  const bool groupMode = !records.empty() && records.front().flag == u'p';
  // A share of 0.1 builds every 10th strand. Rounding up can thin the coat further: 0.3 gives
  // ceil(3.33) = 4, a quarter of the strands. Zero or less builds none.
  const int every = initFurPer > 0 ? std::max(1, static_cast<int>(std::ceil(1.0f / initFurPer))) : 0;
  std::shared_ptr<engine::Material> material = GetFurMaterial();
  std::map<std::string, engine::Transform*> nodes;
  // Misses are cached as null as well, so an absent name is searched for only once.
  auto lookup = [&](const std::string& name) {
    auto it = nodes.find(name);
    if (it == nodes.end()) it = nodes.emplace(name, Common::seekChildByName(&transform(), name)).first;
    return it->second;
  };
  int strand = 0;
  for (const FurInfo& r : records) {
    const bool isStrand = r.flag == u'q' || r.flag == u'b';
    std::vector<std::string> parts = groupMode ? Split(r.parent, '/') : std::vector<std::string>{r.parent};
    if (isStrand) {
      // Counted before any skip, so the choice depends on strand order alone: with every = 10,
      // strands 10, 20 and 30 are built, and a layout of 9 strands gets none.
      ++strand;
      if (every == 0 || strand % every != 0 || !furPrefab) continue;
      engine::Transform* holder = lookup(parts.front());
      if (!holder) continue;
      engine::GameObject* piece = gameObject().world().Instantiate(*furPrefab, holder);
      engine::Transform& t = piece->transform();
      t.SetLocalScale({r.scaleX, r.scaleY * furScale, r.scaleZ});
      t.SetLocalPosition({r.posX, r.posY, r.posZ});
      t.SetLocalRotation(engine::Quat(r.rotateW, r.rotateX, r.rotateY, r.rotateZ));
      // The random turn goes on top of the layout's rotation, so it has to come after
      // SetLocalRotation, which would overwrite it.
      t.Rotate(engine::math::kUp, static_cast<float>(Common::GetRandomNumEx(-75, 75)), engine::Space::Self);
      if (material) {
        for (auto* mr : piece->GetComponentsInChildren<engine::MeshRenderer>(true))
          mr->SetSharedMaterial(material);
      }
      (r.flag == u'q' ? othersFur : backsFur).push_back(&t);
    } else if (groupMode && r.flag == u'p' && parts.size() == 2) {
      // A group row with parent "a/b" makes node b below a. Paths of any other depth are ignored.
      engine::Transform* holder = lookup(parts[0]);
      if (!holder) continue;
      engine::GameObject* g = gameObject().world().CreateGameObject(parts[1], holder);
      g->transform().SetLocalScale({r.scaleX, r.scaleY, r.scaleZ});
      g->transform().SetLocalPosition({r.posX, r.posY, r.posZ});
      g->transform().SetLocalRotation(engine::Quat(r.rotateW, r.rotateX, r.rotateY, r.rotateZ));
      // Registers the node for later strands. emplace keeps an existing entry, so a group row has
      // to precede the strands that name its node.
      nodes.emplace(parts[1], &g->transform());
    }
  }
  othersFurCount = static_cast<int>(othersFur.size());
  backsFurCount = static_cast<int>(backsFur.size());
}

std::shared_ptr<engine::Material> UnlockSkinNpc::GetFurMaterial() const {
  GameController* c = GameController::ins();
  // With null, BuildFur leaves the prefab's own materials on the strands.
  if (!c) return nullptr;
  int index = skinInfoCfg ? skinInfoCfg->furMaterialIndex : -1;
  if (index < 0 || index >= static_cast<int>(c->furMat.size())) index = Common::GetRandomNumEx(0, 7);
  return c->furMat[static_cast<std::size_t>(index)];
}

void UnlockSkinNpc::SetState(Actor::State toState, bool isForce) {
  // Without an animator the state is not recorded either, so later updates keep trying until one
  // is set.
  if ((!isForce && toState == state) || !animator) return;
  state = toState;
  const bool special = toState == Actor::State::Running;
  animator->Play(special ? "special" : "idle");
  engine::Transform* parent = transform().parent();
  // Stations are looked up under the parent, as siblings of the NPC. If one is missing, the
  // animation still plays and the NPC stays where it is.
  engine::Transform* station = parent ? parent->Find(special ? "specialpoint" : "idlepoint") : nullptr;
  if (station) {
    transform().SetPosition(station->position());
    transform().SetRotation(station->rotation());
  }
}

void UnlockSkinNpc::UpdateState() {
  Actor::State target = Actor::State::Idle;
  // The profile counts skins from 0, so skinId 3 asks about index 2.
  const bool unlocked = UserModel::Instance(gameObject().world()).IsUnlockSkin(skinId - 1);
  if (area && unlocked && SkinRoom::GetUnlockAreaLevel(area->areaId) >= specialAnimNeedAreaLevel)
    target = Actor::State::Running;
  SetState(target, false);
}

void UnlockSkinNpc::Update() {
  if (area) UpdateState();
}

}  // namespace game
