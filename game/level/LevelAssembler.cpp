#include "game/level/LevelAssembler.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <sstream>

#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/Prefab.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "game/common/Common.h"
#include "game/common/Split.h"
#include "game/level/Level.h"
#include "game/level/RoomVariant.h"
#include "game/level/TrackGroupEnds.h"

namespace game {
namespace {

// Numbers the roots, per world: a new run starts again at 1.
struct RootCounter {
  int t = 1;
};

// Each assembly carries its own state, so a second one started early cannot corrupt the first.
struct Assembly {
  Table::LevelCfg row;
  engine::Ref<engine::GameObject> root;
  std::vector<std::string> grounps;
  int genCount = 0;
  engine::Vec3 placePos{0};
  engine::Vec3 placeDir{0, 0, 1};
  bool fences = false;
  bool adGates = false;
  bool skinRoom = false;
  std::function<void()> action;
  engine::Ref<engine::GameObject> backdrop;
  std::vector<engine::Vec3> trackLine;         // where the road runs, corner elbows included
  bool standingIn = false;                     // row 1 is played in place of the row asked for
  std::shared_ptr<engine::Material> floorMat;  // handed to the finished level

  std::string Where() const { return "level " + std::to_string(row.id); }
  /// The catalogue of the world the level is built in.
  engine::AssetCatalogue* Catalogue() const {
    return root ? engine::AssetCatalogue::Of(root->world()) : nullptr;
  }
};

void StartAssembly(const std::shared_ptr<Assembly>& a);
void LoadTemplate(const std::shared_ptr<Assembly>& a);

// A row that cannot be played is replaced by row 1, with one line saying why. When row 1 is the row
// that failed, nothing is left to play: the run stops with that reason.
void StandIn(const std::shared_ptr<Assembly>& a, const std::string& why) {
  engine::World& world = a->root->world();
  if (a->row.id == 1 || a->standingIn) {
    engine::Log::Error(a->Where() + ": " + why);
    world.StopWithError(a->Where() + " cannot be played: " + why);
    return;
  }
  engine::Log::Error(a->Where() + ": " + why + "; playing row 1 instead");
  for (engine::Transform* child : a->root->transform().children()) world.Destroy(&child->gameObject());
  a->row = Level::GetLevelCfg(1);
  a->standingIn = true;
  a->genCount = 0;
  a->placePos = engine::Vec3(0);
  a->placeDir = {0, 0, 1};
  a->backdrop.reset();
  a->trackLine.clear();
  a->floorMat.reset();
  if (a->row.isauto == 1) {
    StartAssembly(a);
  } else {
    LoadTemplate(a);
  }
}

// What ends a run: reward doors or a bed, and in the skin-room variant (which leaves the last group
// out) the finish line too.
bool HasFinish(const engine::Transform& t, bool skinRoom) {
  const engine::GameObject& go = t.gameObject();
  if (go.isDestroying()) return false;
  if (go.CompareTag("RewardDoor") || go.CompareTag("Bed") || (skinRoom && go.CompareTag("Finish")))
    return true;
  for (const engine::Transform* child : t.children()) {
    if (HasFinish(*child, skinRoom)) return true;
  }
  return false;
}

// Whether the group's end lies on its own road (within a unit of one of its ground colliders), when
// it has any: an end moved away from the road it was authored with leaves the runner stepping off.
bool EndOnRoad(engine::GameObject& group, engine::Vec3 ep) {
  const int ground = engine::Layers::NameToLayer("Ground");
  bool any = false;
  for (engine::Collider* c : group.GetComponentsInChildren<engine::Collider>(true)) {
    if (c->isTrigger || c->gameObject().layer() != ground) continue;
    any = true;
    const engine::Bounds b = c->bounds();
    if (ep.x >= b.min().x - 1 && ep.x <= b.max().x + 1 && ep.z >= b.min().z - 1 && ep.z <= b.max().z + 1)
      return true;
  }
  return !any;
}

// Whether everything in a group lies finite and near its start.
bool WithinReach(const engine::Transform& t, const engine::Transform& group, engine::Vec3 start) {
  const engine::Vec3 p = group.InverseTransformPoint(t.position()) - start;
  if (!(std::fabs(p.x) <= kGroupReach && std::fabs(p.y) <= kGroupReach && std::fabs(p.z) <= kGroupReach))
    return false;
  for (const engine::Transform* child : t.children()) {
    if (!WithinReach(*child, group, start)) return false;
  }
  return true;
}

// A named address missing from the catalogue gets one line naming the row, what it was and where.
bool Present(const Assembly& a, const std::string& what, const std::string& address) {
  engine::AssetCatalogue* catalogue = a.Catalogue();
  if (catalogue && catalogue->Exists(address)) return true;
  engine::Log::Error(a.Where() + ": " + what + " '" + address + "' not found; skipped");
  return false;
}

engine::Vec3 Flat(engine::Vec3 v) { return {v.x, 0, v.z}; }

// How far behind the runner the camera trails, how much room the road, its verges and the trailing
// camera need on each side of the track's line, and the widest thing that still counts as a prop.
constexpr float kCameraTrail = 10;
constexpr float kTrackClearance = 5.5f;
constexpr float kLargestProp = 8;
// The skin room past a level's end: how deep it is and how far its two rooms reach to either side.
constexpr float kSkinRoomDepth = 12;
constexpr float kSkinRoomReach = 18;

// The turn about world up that takes one horizontal direction onto another; unlike a free
// from-to rotation it never tips a piece over when the two point opposite ways.
engine::Quat Yaw(engine::Vec3 from, engine::Vec3 to) {
  return engine::math::AngleAxis(engine::math::SignedAngle(Flat(from), Flat(to), engine::math::kUp),
                                 engine::math::kUp);
}

void Next(const std::shared_ptr<Assembly>& a);

void AddAdGate(const std::shared_ptr<Assembly>& a, engine::Transform* sp) {
  engine::AssetCatalogue* catalogue = a->Catalogue();
  std::string address = catalogue && catalogue->Exists("flag") ? "flag" : "flag.prefab";
  if (!Present(*a, "ad gate", address)) return;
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

// The road of a group as a line from its start to its end, through the elbow when it turns.
void TraceTrack(Assembly& a, engine::Vec3 sp, engine::Vec3 ep, engine::Vec3 dirIn) {
  if (a.trackLine.empty())
    a.trackLine.push_back(Flat(sp) - dirIn * kCameraTrail);  // the camera starts behind
  const engine::Vec3 elbow = Flat(sp) + dirIn * glm::dot(Flat(ep - sp), dirIn);
  if (glm::distance(elbow, Flat(ep)) > 0.5f) a.trackLine.push_back(elbow);
  a.trackLine.push_back(Flat(ep));
}

float DistanceToLine(const std::vector<engine::Vec3>& line, engine::Vec3 p) {
  float best = std::numeric_limits<float>::max();
  for (std::size_t i = 1; i < line.size(); ++i) {
    const engine::Vec3 ab = line[i] - line[i - 1];
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0 ? std::clamp(glm::dot(p - line[i - 1], ab) / len2, 0.0f, 1.0f) : 0.0f;
    best = std::min(best, glm::distance(p, line[i - 1] + ab * t));
  }
  return best;
}

// A world-space circle on the ground around every mesh under `t`.
bool Footprint(engine::Transform& t, engine::Vec3& centre, float& radius) {
  engine::Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  bool any = false;
  for (engine::MeshFilter* f : t.gameObject().GetComponentsInChildren<engine::MeshFilter>(true)) {
    const std::shared_ptr<engine::Mesh> mesh = f->sharedMesh();
    if (!mesh) continue;
    const engine::Mat4 m = f->transform().localToWorldMatrix();
    for (int corner = 0; corner < 8; ++corner) {
      engine::Vec3 local((corner & 1) ? mesh->boundsMax().x : mesh->boundsMin().x,
                         (corner & 2) ? mesh->boundsMax().y : mesh->boundsMin().y,
                         (corner & 4) ? mesh->boundsMax().z : mesh->boundsMin().z);
      engine::Vec3 w(m * engine::Vec4(local, 1.0f));
      lo = glm::min(lo, w);
      hi = glm::max(hi, w);
      any = true;
    }
  }
  centre = Flat((lo + hi) * 0.5f);
  radius = glm::length(Flat(hi - lo)) * 0.5f;
  return any;
}

// Backdrop props (trees, palms) laid out for no particular track: the ones the road or the camera
// behind the runner would pass through or brush are taken away. The ground and the sea are far
// larger than any prop and stay.
void ClearTrack(const Assembly& a) {
  if (!a.backdrop.alive() || a.trackLine.size() < 2) return;
  for (engine::Transform* prop : a.backdrop->transform().children()) {
    engine::Vec3 centre;
    float radius = 0;
    if (!Footprint(*prop, centre, radius) || 2 * radius > kLargestProp) continue;
    if (DistanceToLine(a.trackLine, centre) - radius < kTrackClearance) prop->gameObject().SetActive(false);
  }
}

void Place(const std::shared_ptr<Assembly>& a, const engine::PrefabAsset& group, const std::string& address,
           bool adGate) {
  engine::World& world = a->root->world();
  engine::GameObject* g = world.Instantiate(*group.root(), &a->root->transform());
  engine::Transform& gt = g->transform();
  engine::Transform* sp = Common::seekChildByName(&gt, "SP");
  engine::Transform* ep = Common::seekChildByName(&gt, "EP");
  std::string problem;
  if (!sp || !ep) {
    problem = std::string("has no ") + (sp ? "\"EP\"" : "\"SP\"");
  } else {
    const engine::Vec3 start = gt.InverseTransformPoint(sp->position());
    problem = TrackGroupEndsProblem(start, gt.InverseTransformPoint(ep->position()));
    if (problem.empty() && !WithinReach(gt, gt, start))
      problem = "has objects more than " + std::to_string(static_cast<int>(kGroupReach)) +
                " units from its start \"SP\"";
    if (problem.empty() && !EndOnRoad(*g, ep->position())) problem = "has its end \"EP\" off its own road";
  }
  if (!problem.empty()) {
    engine::Log::Error(a->Where() + ": group '" + address + "' " + problem + "; skipped");
    world.Destroy(g);
    return;
  }
  engine::Vec3 d = engine::math::Normalize(ep->position() - sp->position());
  const engine::Vec3 dirIn = a->placeDir;  // before a corner turns it
  if (engine::math::Angle(a->placeDir, Flat(d)) > 1) {
    if (std::abs(d.x) > 0.1f && std::abs(d.z) > 0.1f) {
      gt.SetRotation(gt.rotation() * Yaw(gt.forward(), a->placeDir));
      float turn = engine::math::SignedAngle(gt.forward(), ep->position() - sp->position(), gt.up());
      a->placeDir = engine::math::AngleAxis(turn < 0 ? -90.0f : 90.0f, engine::math::kUp) * a->placeDir;
      a->placeDir = engine::math::Normalize(Flat(a->placeDir));
    } else {
      gt.SetRotation(gt.rotation() * Yaw(d, a->placeDir));
    }
  }
  gt.SetPosition(gt.position() + (a->placePos - sp->position()));
  if (a->fences) {
    if (engine::Transform* fences = gt.Find("fences")) fences->gameObject().SetActive(true);
  }
  if (adGate) AddAdGate(a, sp);
  TraceTrack(*a, sp->position(), ep->position(), dirIn);
  a->placePos = ep->position();
}

void Finish(const std::shared_ptr<Assembly>& a) {
  if (!HasFinish(a->root->transform(), a->skinRoom)) {
    StandIn(a, a->genCount == 0 ? "the row names no track groups"
                                : "no group of the row that was placed ends the run (reward doors or a bed)");
    return;
  }
  if (a->skinRoom) {
    // The skin room stands past the end, a room's width to either side of it: the backdrop keeps off.
    const engine::Vec3 dir = Flat(a->placeDir);
    const engine::Vec3 right = glm::cross(engine::math::kUp, dir);
    const engine::Vec3 middle = Flat(a->placePos) + dir * kSkinRoomDepth / 2.0f;
    a->trackLine.insert(a->trackLine.end(),
                        {middle, middle + right * kSkinRoomReach, middle - right * kSkinRoomReach});
  }
  ClearTrack(*a);
  a->root->AddComponent<Level>([&a](Level& level) {
    level.levelCfg = a->row;
    level.floorMat = a->floorMat;
    if (a->skinRoom) {
      level.endPointPosition = a->placePos;
      level.endPointDirection = a->placeDir;
    }
  });
  if (a->action) a->action();
}

bool HasAdGate(const Assembly& a) {
  const std::vector<int>* points = a.row.adPoints();
  return a.adGates && points && std::find(points->begin(), points->end(), a.genCount + 1) != points->end();
}

void Next(const std::shared_ptr<Assembly>& a) {
  // A root destroyed while it was still assembling (a stale prebuild) stops its assembly.
  if (!a->root.alive()) return;
  int count = static_cast<int>(a->grounps.size());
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
        if (!a->root.alive() || !a->root->world().stopError().empty()) return;
        if (g && g->root()) Place(a, *g, address, adGate);
        Next(a);
      });
}

void AddBackdrop(Assembly& a, const Table::EnvironmentCfg& env) {
  if (!Present(a, "backdrop", env.scene)) return;
  auto backdrop = Common::LoadFromCatalogue<engine::PrefabAsset>(env.scene, false);
  if (!backdrop || !backdrop->root()) return;
  engine::GameObject* b = a.root->world().Instantiate(*backdrop->root(), &a.root->transform());
  if (const std::vector<float>* p = a.row.scenepos(); p && p->size() >= 3) {
    b->transform().SetPosition({(*p)[0], (*p)[1], (*p)[2]});
  }
  a.backdrop = b;
}

void StartAssembly(const std::shared_ptr<Assembly>& a) {
  a->grounps.clear();
  for (std::string& name : Split(a->row.level, ',')) {
    if (!name.empty()) a->grounps.push_back(std::move(name));
  }
  if (!a->row.floor.empty()) {
    std::string address = Common::CatalogueAddress<engine::Material>("Materials/" + a->row.floor, true);
    if (Present(*a, "floor material", address)) {
      if (auto m = Common::LoadFromCatalogue<engine::Material>(address, false)) a->floorMat = m->Clone();
    }
  }
  std::optional<Table::EnvironmentCfg> env = Level::GetEnvironmentCfg(a->row.environment);
  if (env && !env->scene.empty()) AddBackdrop(*a, *env);
  a->fences = env && env->fence == 1;
  a->adGates = RoomVariant::AdGates();
  a->skinRoom = RoomVariant::SkinRoom();
  Next(a);
}

// A whole-level template carries its own Level.
void LoadTemplate(const std::shared_ptr<Assembly>& a) {
  std::string address = Common::CatalogueAddress<engine::PrefabAsset>(a->row.level, true);
  engine::AssetCatalogue* catalogue = a->Catalogue();
  if (!catalogue || !catalogue->Exists(address)) {
    StandIn(a, "level template '" + address + "' not found");
    return;
  }
  Common::LoadAsyncFromCatalogue<engine::PrefabAsset>(address, [a, address](
                                                                   std::shared_ptr<engine::PrefabAsset> p) {
    if (!a->root.alive()) return;
    if (!p || !p->root()) {
      StandIn(a, "level template '" + address + "' did not load");
      return;
    }
    engine::GameObject* made = a->root->world().Instantiate(*p->root(), &a->root->transform());
    // The controller waits for a Level: a template without one would hold it in loading for good.
    if (!made->GetComponentInChildren<Level>(true)) {
      engine::Log::Error(a->Where() + ": level template '" + address + "' carries no Level; one is added");
      made->AddComponent<Level>([&a](Level& level) { level.levelCfg = a->row; });
    }
    if (a->action) a->action();
  });
}

}  // namespace

engine::GameObject* LevelAssembler::Start(engine::World& world, const Table::LevelCfg& row,
                                          std::function<void()> action) {
  int& t = world.services().Get<RootCounter>().t;
  engine::GameObject* root = world.CreateGameObject("LoadingLevel" + std::to_string(t++));
  root->SetActive(false);
  auto a = std::make_shared<Assembly>();
  a->row = row;
  a->root = root;
  a->action = std::move(action);
  if (row.isauto == 1) {
    StartAssembly(a);
  } else {
    LoadTemplate(a);
  }
  return root;
}

}  // namespace game
