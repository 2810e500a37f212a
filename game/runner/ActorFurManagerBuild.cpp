// Creation of the fur: pieces and foam from a runner model's layout file, or authored pieces of an NPC.
#include <algorithm>
#include <charconv>
#include <map>
#include <numeric>

#include "engine/assets/AssetCatalogue.h"
#include "engine/core/Random.h"
#include "engine/core/TypeOf.h"
#include "engine/log/Log.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "game/boot/AbNumber.h"
#include "game/boot/LoadManager.h"
#include "game/boot/tables/FurLayoutCheck.h"
#include "game/boot/tables/PackagedTables.h"
#include "game/boot/tables/TableCodec.h"
#include "game/common/Common.h"
#include "game/runner/ActorFurManager.h"
#include "game/runner/Player.h"

namespace game {

ENGINE_DEFINE_COMPONENT(ActorFurManager)

const std::array<const char*, 5> ActorFurManager::kEffectBones = {
    "Bip001 L Thigh", "Bip001 R Thigh", "Bip001 L UpperArm", "Bip001 R UpperArm", "Bip001 Spine"};

namespace {

using engine::GameObject;
using engine::Transform;

// The last part runs to the end of the string, as the oversized count is clipped there. The result
// has at least one entry, even for an empty string, so callers may use front() unchecked.
std::vector<std::string> SplitSlash(const std::string& s) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    auto cut = s.find('/', start);
    parts.push_back(s.substr(start, cut - start));
    if (cut == std::string::npos) return parts;
    start = cut + 1;
  }
}

}  // namespace

// "_100" may stand anywhere in the level table's name: model "m" gives "new_m" with "x_100" but
// stays "m" with "Default".
std::string ActorFurManager::LayoutFileName(const std::string& modelName, const std::string& levelCfgAb) {
  return levelCfgAb.find("_100") != std::string::npos ? "new_" + modelName : modelName;
}

bool ActorFurManager::IsRunnerModel() const { return gameObject().GetComponentInParent<Player>() != nullptr; }

// The order matters: SetUpShares divides by the piece counts, so both branches set them first, and
// skinTfs copies the five lists, so CollectSkinGroups must have filled them. An authored model
// only counts its containers' children here; Start collects the pieces themselves.
void ActorFurManager::Awake() {
  if (IsRunnerModel() || !layoutModel.empty()) {
    CollectSkinGroups();
    BuildFromLayout();
  } else {
    othersFurCount = 0;
    backsFurCount = 0;
    for (const auto& c : armLegFur) othersFurCount += c ? c->childCount() : 0;
    for (const auto& c : backFur) backsFurCount += c ? c->childCount() : 0;
  }
  SetUpShares();
  skinTfs = {skinTf1, skinTf2, skinTf3, skinTf4, skinTf5};
  if (furEffectTfs.empty()) CreateEffectAnchors();
}

void ActorFurManager::Start() {
  // Layout models arrive with the flag set, so only authored containers are collected here. The
  // lists must exist before InitRandomFurCount, whose negative argument asks for a random
  // fraction.
  if (!listsBuilt_) {
    othersFur.clear();
    backsFur.clear();
    othersFur.reserve(othersFurCount);
    backsFur.reserve(backsFurCount);
    RotateFur();
    listsBuilt_ = true;
  }
  InitRandomFurCount(-1);
}

// Authored groups win: a filled skinTf1 skips the search. Otherwise the fifth character of a
// node's name picks the list, so "skin3_a" goes to skinTf3, while a bare "skin3" is too short and
// is passed over.
void ActorFurManager::CollectSkinGroups() {
  if (!skinTf1.empty()) return;
  std::array<TransformList*, 5> groups = {&skinTf1, &skinTf2, &skinTf3, &skinTf4, &skinTf5};
  auto all = Common::GetAllChilds(&transform());
  if (!all) return;
  for (Transform* t : *all) {
    const std::string& n = t->gameObject().name();
    if (n.size() > 5 && n.rfind("skin", 0) == 0 && n[4] >= '1' && n[4] <= '5')
      groups[n[4] - '1']->push_back(t);
  }
}

void ActorFurManager::BuildFromLayout() {
  std::string file = LayoutFileName(layoutModel.empty() ? gameObject().name() : layoutModel,
                                    LoadManager::GetABTestValueByKey("LevelCfg", "Default"));
  std::string address = "tables/" + file + ".bytes";
  // A damaged or unusable copy in front of an intact one is passed over; with none usable the model
  // stays bare (never full), so the level can still be played.
  auto records = Table::LoadUsableFurLayout(Table::PackagedTables(), file);
  othersFur.clear();
  backsFur.clear();
  foamObjs.clear();
  for (auto& l : clothFoamObjs) l.clear();
  // Set before the result is checked, so after a failed load Start keeps the empty lists instead
  // of collecting authored containers.
  listsBuilt_ = true;
  if (!records) {
    engine::Log::Error("fur of model '" + gameObject().name() + "': " + records.error());
  } else {
    BuildFromLayoutRecords(records.value(), address);
  }
  othersFurCount = static_cast<int>(othersFur.size());
  backsFurCount = static_cast<int>(backsFur.size());
  ShuffleFoam();
}

// The first record fixes the mode for the whole file. If its flag is p, othersFur lists the groups
// and strands are only their content; otherwise each strand is a piece of its own, q for the limbs
// and b for the back. A bad record is counted and skipped, so the rest still builds.
void ActorFurManager::BuildFromLayoutRecords(const std::vector<FurInfo>& records, const std::string& file) {
  engine::World& world = gameObject().world();
  float furScale = AbNumber("FurScale", kFurScaleRange);
  isRemoveByGroup = !records.empty() && records.front().flag == u'p';
  std::map<std::string, Transform*> nodes;
  // Only the first bad record is named; the rest are counted, so a broken file gives one line.
  std::string firstProblem;
  int problems = 0;
  auto problem = [&](std::size_t i, const std::string& what) {
    if (problems++ == 0) firstProblem = "record " + std::to_string(i) + ": " + what;
  };
  // Misses are cached as null too. A group record must therefore come before the strands that name
  // it: a null stored earlier would block the emplace below and keep the group out of the sorted
  // list.
  auto lookup = [&](const std::string& name) -> Transform* {
    auto it = nodes.find(name);
    if (it == nodes.end()) it = nodes.emplace(name, Common::seekChildByName(&transform(), name)).first;
    return it->second;
  };
  std::vector<std::pair<int, Transform*>> groups;  // (number in name, group) for the sort
  for (std::size_t i = 0; i < records.size(); ++i) {
    const FurInfo& r = records[i];
    const bool strand = r.flag == u'q' || r.flag == u'b';
    const bool cloth = r.flag >= u'1' && r.flag <= u'4';
    if (!strand && !cloth && r.flag != u'p') {
      problem(i, "unknown flag " + std::to_string(static_cast<int>(r.flag)));
      continue;
    }
    if (r.flag == u'p' && !isRemoveByGroup) {
      problem(i, "a group record, but the first record is not a group");
      continue;
    }
    // In group mode a group record's parent reads bone/group and hangs on the bone, while a
    // strand's first part can name a group made by an earlier record.
    std::vector<std::string> parts =
        isRemoveByGroup ? SplitSlash(r.parent) : std::vector<std::string>{r.parent};
    Transform* holder = lookup(parts.front());
    if (!holder) {
      problem(i, "no node '" + parts.front() + "' in the model");
      continue;
    }
    engine::Vec3 pos{r.posX, r.posY, r.posZ};
    engine::Quat rot(r.rotateW, r.rotateX, r.rotateY, r.rotateZ);
    if (strand && furPrefab) {
      GameObject* piece = world.Instantiate(*furPrefab, holder);
      Transform& t = piece->transform();
      t.SetLocalScale({r.scaleX, r.scaleY * furScale, r.scaleZ});
      t.SetLocalPosition(pos);
      t.SetLocalRotation(rot);
      // This has to follow SetLocalRotation, which would overwrite it. The twist is about the
      // piece's own up axis, on top of the pose from the layout.
      t.Rotate(engine::math::kUp, static_cast<float>(Common::GetRandomNumEx(-75, 75)), engine::Space::Self);
      if (!isRemoveByGroup) (r.flag == u'q' ? othersFur : backsFur).push_back(&t);
    } else if (r.flag == u'p') {
      if (parts.size() != 2) {
        problem(i, "group parent '" + r.parent + "' is not bone/group");
        continue;
      }
      GameObject* g = world.CreateGameObject(parts[1], holder);
      g->transform().SetLocalScale({r.scaleX, r.scaleY, r.scaleZ});
      g->transform().SetLocalPosition(pos);
      g->transform().SetLocalRotation(rot);
      if (nodes.emplace(parts[1], &g->transform()).second) {
        groups.emplace_back(Table::FurGroupNumber(parts[1]), &g->transform());
      }
    }
    if (!foamPrefab) continue;
    GameObject* blob = world.Instantiate(*foamPrefab, engine::Vec3(0), transform().rotation(), holder);
    blob->transform().SetLocalScale({engine::Random::Range(0.8f, 1.2f), engine::Random::Range(0.6f, 0.8f),
                                     engine::Random::Range(0.8f, 1.0f)});
    blob->SetActive(false);
    blob->transform().SetLocalPosition(pos);
    if (cloth) {
      // Flags 1 to 4 become indices 0 to 3, so flag 3 fills clothFoamObjs[2] and a layout leaves
      // the fifth list empty.
      clothFoamObjs[r.flag - u'1'].push_back(blob);
    } else if (strand) {
      // Group-mode strands are posed in their group: the blob keeps its place but hangs on the bone.
      if (isRemoveByGroup) blob->transform().SetParent(holder->parent(), true);
      foamObjs.push_back(blob);
    }
  }
  // Largest number first; equal numbers keep their file order.
  std::stable_sort(groups.begin(), groups.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  // A prefix of the list is shown, so groups 1, 3 and 2, stored as 3, 2, 1, lose number 1 first as
  // the fur shrinks.
  for (auto& g : groups) othersFur.push_back(g.second);
  if (problems > 0) {
    engine::Log::Error(
        "fur of model '" + gameObject().name() + "', layout '" + file + "': " + firstProblem +
        (problems > 1 ? " (" + std::to_string(problems) + " bad records skipped)" : " (skipped)"));
  }
}

void ActorFurManager::ShuffleFoam() {
  const int n = static_cast<int>(foamObjs.size());
  for (int i = 0; i + 1 < n; ++i) {
    // Each entry trades places with a later one, never with itself. At i = n - 2 just the last
    // entry is left, so it is taken without a draw; two blobs always swap.
    int j = i == n - 2 ? n - 1 : engine::Random::Range(i + 1, n - 1);
    std::swap(foamObjs[i], foamObjs[j]);
  }
}

// Turns the authored shares into shares per piece: 0.42 over 21 back pieces becomes 0.02 each. It
// overwrites its own input, so a second call would divide again. Both indices start at the full
// count.
void ActorFurManager::SetUpShares() {
  // A list without pieces has no share (the per-piece share would divide by zero).
  backPer = isRemoveByGroup || backsFurCount == 0 ? 0 : backPer / static_cast<float>(backsFurCount);
  otherPer = othersFurCount == 0 ? 0 : otherPer / static_cast<float>(othersFurCount);
  armLegFurIndex = othersFurCount;
  backFurIndex = backsFurCount;
}

// Finds all the bones before making the first anchor, so furEffectTfs gains five entries or none,
// limbs first and spine last as in kEffectBones.
void ActorFurManager::CreateEffectAnchors() {
  std::vector<Transform*> bones;
  for (const char* name : kEffectBones) {
    Transform* bone = Common::seekChildByName(&transform(), name);
    if (!bone) {
      // One missing bone disables every anchor: the fur effects then play nowhere.
      engine::Log::Error("ActorFurManager '" + engine::ObjectPath(gameObject()) + "': no bone '" + name +
                         "' for the fur effects; they are not shown");
      return;
    }
    bones.push_back(bone);
  }
  for (std::size_t k = 0; k < bones.size(); ++k) {
    GameObject* anchor = gameObject().world().CreateGameObject("furEffectTf" + std::to_string(k), bones[k]);
    anchor->transform().SetLocalPosition(engine::Vec3(0));
    furEffectTfs.push_back(&anchor->transform());
  }
}

// Appends without clearing and twists the pieces again on each call, so Start empties both lists
// beforehand.
void ActorFurManager::RotateFur() {
  std::shared_ptr<engine::Material> mat = FurLook::Of(gameObject().world()).GetFurMaterial();
  auto collect = [&](const TransformList& containers, TransformList& out) {
    for (const auto& container : containers) {
      if (!container) continue;
      for (Transform* piece : container->children()) {
        if (auto* filter = piece->gameObject().GetComponent<engine::MeshFilter>()) {
          // The first mesh found, with back containers searched before limbs, becomes the one that
          // later pieces share.
          if (!furMesh) {
            furMesh = filter->sharedMesh();
          } else {
            filter->SetSharedMesh(furMesh);
          }
        }
        if (auto* r = piece->gameObject().GetComponent<engine::Renderer>(); r && mat)
          r->SetSharedMaterial(mat);
        piece->Rotate(engine::math::kUp, static_cast<float>(Common::GetRandomNumEx(-75, 75)),
                      engine::Space::Self);
        out.push_back(piece);
      }
    }
  };
  collect(backFur, backsFur);
  collect(armLegFur, othersFur);
}

}  // namespace game
