// Building a level root from its row: backdrop, floor material, then the track groups one per load
// completion, chained end "EP" to start "SP".
#include <algorithm>
#include <memory>
#include <sstream>

#include "engine/assets/Prefab.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "game/boot/Common.h"
#include "game/common/Split.h"
#include "game/level/Level.h"
#include "game/level/RoomVariant.h"

namespace game {
namespace {

// Numbers the roots, per world: a new run starts again at 1.
struct RootCounter {
  // GenLevel uses the value and then raises it, so the first root in a world is "LoadingLevel1".
  int t = 1;
};

// Each assembly carries its own state, so a second one started early cannot corrupt the first.
struct Assembly {
  // The row in effect: GenLevel may swap in row 1, and Finish hands whichever row is here to
  // Level.
  Table::LevelCfg row;
  engine::Ref<engine::GameObject> root;
  // Group ids from the comma-separated level column; id "12" loads "groups/g_12.prefab".
  std::vector<std::string> grounps;
  // Ids taken so far, counting groups that were skipped, so it is also the index of the next id.
  int genCount = 0;
  // World point where the next group's SP lands; the first group starts at the origin.
  engine::Vec3 placePos{0};
  // Horizontal unit heading that the next group enters along; only a corner group changes it.
  engine::Vec3 placeDir{0, 0, 1};
  bool fences = false;
  bool adGates = false;
  bool skinRoom = false;
  std::function<void()> action;

  std::string Where() const { return "level " + std::to_string(row.id); }
};

// A named address missing from the catalogue gets one line naming the row, what it was and where.
bool Present(const Assembly& a, const std::string& what, const std::string& address) {
  engine::AssetCatalogue* catalogue = engine::AssetCatalogue::Current();
  if (catalogue && catalogue->Exists(address)) return true;
  engine::Log::Error(a.Where() + ": " + what + " '" + address + "' not found; skipped");
  return false;
}

engine::Vec3 Flat(engine::Vec3 v) { return {v.x, 0, v.z}; }

// The turn about world up that takes one horizontal direction onto another; unlike a free
// from-to rotation it never tips a piece over when the two point opposite ways.
engine::Quat Yaw(engine::Vec3 from, engine::Vec3 to) {
  return engine::math::AngleAxis(engine::math::SignedAngle(Flat(from), Flat(to), engine::math::kUp),
                                 engine::math::kUp);
}

void Next(const std::shared_ptr<Assembly>& a);

void AddAdGate(const std::shared_ptr<Assembly>& a, engine::Transform* sp) {
  engine::AssetCatalogue* catalogue = engine::AssetCatalogue::Current();
  std::string address = catalogue && catalogue->Exists("flag") ? "flag" : "flag.prefab";
  if (!Present(*a, "ad gate", address)) return;
  // The load may complete after the group is gone, so the callback holds a checked reference
  // instead of the raw pointer.
  engine::Ref<engine::Transform> at(sp);
  Common::LoadAsyncFromCatalogue<engine::PrefabAsset>(
      address,
      [at](std::shared_ptr<engine::PrefabAsset> flag) {
        if (!flag || !flag->root() || !at.alive()) return;
        engine::GameObject* gate = at->gameObject().world().Instantiate(*flag->root(), at.get());
        gate->transform().SetLocalPosition({0, 1.02f, 0});
      },
      false);
}

// Joins one loaded group to the end of the track: turns it to the current heading, moves its SP
// onto placePos, then leaves its EP as the next joining point.
void Place(const std::shared_ptr<Assembly>& a, const engine::PrefabAsset& group, const std::string& address,
           bool adGate) {
  engine::World& world = a->root->world();
  engine::GameObject* g = world.Instantiate(*group.root(), &a->root->transform());
  engine::Transform& gt = g->transform();
  engine::Transform* sp = Common::seekChildByName(&gt, "SP");
  engine::Transform* ep = Common::seekChildByName(&gt, "EP");
  if (!sp || !ep) {
    engine::Log::Error(a->Where() + ": group '" + address + "' has no " + (sp ? "\"EP\"" : "\"SP\"") +
                       "; skipped");
    // placePos and placeDir are still untouched here, so the next group joins the previous one and
    // the track keeps no gap.
    world.Destroy(g);
    return;
  }
  engine::Vec3 d = engine::math::Normalize(ep->position() - sp->position());
  // Height is dropped before comparing, so a ramp that already runs along the heading is not
  // turned.
  if (engine::math::Angle(a->placeDir, Flat(d)) > 1) {
    // An SP-to-EP line that runs diagonally marks a corner. With heading +z, the group's forward
    // +z, SP at (0,0,0) and EP at (10,0,10), the group needs no turn, the signed angle is +45, and
    // the heading becomes +x for the next group. The group is aligned by its forward, because the
    // diagonal itself is not the direction of entry.
    if (std::abs(d.x) > 0.1f && std::abs(d.z) > 0.1f) {
      gt.SetRotation(gt.rotation() * Yaw(gt.forward(), a->placeDir));
      float turn = engine::math::SignedAngle(gt.forward(), ep->position() - sp->position(), gt.up());
      a->placeDir = engine::math::AngleAxis(turn < 0 ? -90.0f : 90.0f, engine::math::kUp) * a->placeDir;
      a->placeDir = engine::math::Normalize(Flat(a->placeDir));
    } else {
      // A straight group is aligned by its SP-to-EP line, and the heading stays as it was.
      gt.SetRotation(gt.rotation() * Yaw(d, a->placeDir));
    }
  }
  // Must follow the rotation, which swings SP around the group's origin; an offset taken earlier
  // would miss placePos.
  gt.SetPosition(gt.position() + (a->placePos - sp->position()));
  if (a->fences) {
    if (engine::Transform* fences = gt.Find("fences")) fences->gameObject().SetActive(true);
  }
  if (adGate) AddAdGate(a, sp);
  a->placePos = ep->position();
}

void Finish(const std::shared_ptr<Assembly>& a) {
  a->root->AddComponent<Level>([&a](Level& level) {
    level.levelCfg = a->row;
    if (a->skinRoom) {
      level.endPointPosition = a->placePos;
      level.endPointDirection = a->placeDir;
    }
  });
  if (a->action) a->action();
}

// adPoints counts groups from 1. Next asks before it raises genCount, so a point of 3 matches when
// genCount is 2, just before the third group loads.
bool HasAdGate(const Assembly& a) {
  const std::vector<int>* points = a.row.adPoints();
  return a.adGates && points && std::find(points->begin(), points->end(), a.genCount + 1) != points->end();
}

// Takes one id per call and is called again from the load callback, so groups are placed in list
// order and each finds the placePos left by the one before. The callback's copy of the pointer
// keeps the assembly alive between loads.
void Next(const std::shared_ptr<Assembly>& a) {
  // A root destroyed while it was still assembling (a stale prebuild) stops its assembly.
  if (!a->root.alive()) return;
  int count = static_cast<int>(a->grounps.size());
  // In the skin-room variant the last group is left out: with five ids, four are handled, and
  // Finish passes on where the fifth would have joined.
  if (a->genCount >= count || (a->skinRoom && a->genCount == count - 1)) {
    Finish(a);
    return;
  }
  bool adGate = HasAdGate(*a);
  std::string address = "groups/g_" + a->grounps[static_cast<std::size_t>(a->genCount)] + ".prefab";
  ++a->genCount;
  if (!Present(*a, "group", address)) {
    Next(a);
    return;
  }
  Common::LoadAsyncFromCatalogue<engine::PrefabAsset>(
      address, [a, address, adGate](std::shared_ptr<engine::PrefabAsset> g) {
        if (!a->root.alive()) return;
        if (g && g->root()) Place(a, *g, address, adGate);
        Next(a);
      });
}

void AddBackdrop(const Assembly& a, const Table::EnvironmentCfg& env) {
  if (!Present(a, "backdrop", env.scene)) return;
  auto backdrop = Common::LoadFromCatalogue<engine::PrefabAsset>(env.scene, false);
  if (!backdrop || !backdrop->root()) return;
  engine::GameObject* b = a.root->world().Instantiate(*backdrop->root(), &a.root->transform());
  // Fewer than three numbers leave the backdrop where it was instantiated.
  if (const std::vector<float>* p = a.row.scenepos(); p && p->size() >= 3) {
    b->transform().SetPosition({(*p)[0], (*p)[1], (*p)[2]});
  }
}

void StartAssembly(const std::shared_ptr<Assembly>& a) {
  a->grounps = Split(a->row.level, ',');
  if (!a->row.floor.empty()) {
    std::string address = Common::CatalogueAddress<engine::Material>("Materials/" + a->row.floor, true);
    if (Present(*a, "floor material", address)) {
      // The level gets a clone, so changes to its floor do not reach the loaded material.
      if (auto m = Common::LoadFromCatalogue<engine::Material>(address, false))
        Level::SetFloorMat(m->Clone());
    }
  }
  std::optional<Table::EnvironmentCfg> env = Level::GetEnvironmentCfg(a->row.environment);
  if (env && !env->scene.empty()) AddBackdrop(*a, *env);
  a->fences = env && env->fence == 1;
  // Both variants are read once, before the first group, so a change during loading cannot split
  // one level between two modes.
  a->adGates = RoomVariant::AdGates();
  a->skinRoom = RoomVariant::SkinRoom();
  Next(a);
}

}  // namespace

// Returns the inactive root straight away while groups or the template may still be loading. If no
// group needs loading, action runs before this returns; without a current world it returns null
// and action does not run.
engine::GameObject* Level::GenLevel(int id, engine::Transform* /*parent*/, std::function<void()> action) {
  engine::World* world = engine::World::Current();
  if (!world) return nullptr;
  Table::LevelCfg row = GetLevelCfg(id);
  // Clears the floor material of the previous level, since StartAssembly sets one only when the
  // row names one that loads.
  SetFloorMat(nullptr);
  int& t = world->services().Get<RootCounter>().t;
  engine::GameObject* root = world->CreateGameObject("LoadingLevel" + std::to_string(t++));
  root->SetActive(false);
  auto a = std::make_shared<Assembly>();
  a->row = row;
  a->root = root;
  a->action = std::move(action);
  if (row.isauto == 1) {
    StartAssembly(a);
    return root;
  }
  // A whole-level template carries its own Level.
  std::string address = Common::CatalogueAddress<engine::PrefabAsset>(row.level, true);
  if (!Present(*a, "level template", address)) {
    // Without its template the level would never finish; row 1 is played instead.
    Table::LevelCfg first = GetLevelCfg(1);
    if (first.isauto == 1 && row.id != 1) {
      a->row = first;
      StartAssembly(a);
    }
    return root;
  }
  // Here the prefab is the whole level, so Finish is bypassed and no second Level is added; action
  // runs directly after instantiation.
  Common::LoadAsyncFromCatalogue<engine::PrefabAsset>(address, [a](std::shared_ptr<engine::PrefabAsset> p) {
    if (!p || !p->root() || !a->root.alive()) return;
    a->root->world().Instantiate(*p->root(), &a->root->transform());
    if (a->action) a->action();
  });
  return root;
}

}  // namespace game
