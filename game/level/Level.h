#pragma once
// A main level: the table lookups that turn a level number into a row, the assembly of a track from
// its groups, and the component on a finished level's root that applies its environment.
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "game/boot/tables/EnvironmentCfg.h"
#include "game/boot/tables/LevelCfg.h"

namespace engine {
class GameObject;
class Material;
class Transform;
}  // namespace engine

namespace game {

class Level : public engine::Component {
  ENGINE_COMPONENT(Level, engine::Component)

 public:
  bool isPause = false;
  bool isEnableFog = true;
  float fogEndDistance = std::numeric_limits<float>::quiet_NaN();
  float fogStartDistance = std::numeric_limits<float>::quiet_NaN();
  engine::Color fogColor{0, 0, 0, 0};
  engine::CameraClearFlags cameraClearFlags = engine::CameraClearFlags::Nothing;
  engine::Color cameraBackground{1, 1, 1, 1};
  std::optional<Table::LevelCfg> levelCfg;
  /// This level's floor material (a copy of its row's), or null: what its floor tiling shows. It
  /// travels with the level, so a prebuild started meanwhile cannot change it.
  std::shared_ptr<engine::Material> floorMat;
  engine::Vec3 endPointPosition{0};
  engine::Vec3 endPointDirection{0};

  /// Row `id` (1-based) of the level table. An id outside the table logs an error naming it and
  /// gives row 1, so the game goes on.
  static Table::LevelCfg GetLevelCfg(int id);
  static int GetLevelCfgCount();
  /// The 1-based level row for a profile level id: rows 1..n in order, then rows 11..n in a cycle.
  static int GetLevelId(int loadingLevelId);
  /// The same rule over a table of `rowCount` rows (a table of ten rows or fewer cycles through all).
  static int LevelIdFor(int loadingLevelId, int rowCount);
  /// Row `id` (1-based) of the environment table, or none (with an error line) outside it.
  static std::optional<Table::EnvironmentCfg> GetEnvironmentCfg(int id);
  /// Starts building level row `id` under a new inactive root at the top of the scene and returns
  /// the root; the groups arrive one per load completion and `action` runs once the root carries
  /// its Level. `parent` only names the world to build in: the caller moves the root.
  static engine::GameObject* GenLevel(int id, engine::Transform* parent, std::function<void()> action);
  /// Colour from "RRGGBB" or "RRGGBBAA"; unreadable pairs read as 0.
  static engine::Color HexToColor(const std::string& hex);

  /// Drops the current world's level and environment tables, so the next lookup reads them again.
  static void ResetTables();
  /// Replaces the current world's tables (tests and tools that build rows in memory).
  static void SetTables(std::vector<Table::LevelCfg> levels, std::vector<Table::EnvironmentCfg> environments);

  /// Sends "UpdateSelect" to every component below the level.
  void UpdateProps();
  /// Sends "UpdateFurHeap" to every component below the level.
  void UpdateFurPropsSkin();
  /// Sends "UpdatePose" below the level, then gives the finale NPCs the sex opposite the skin's.
  void UpdateEndingModelPoseAndNpc();

  void Awake() override;
  void Start() override;
  void OnEnable() override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("isPause", &Level::isPause);
    f.Add("isEnableFog", &Level::isEnableFog);
    f.Add("fogEndDistance", &Level::fogEndDistance);
    f.Add("fogStartDistance", &Level::fogStartDistance);
    f.Add("fogColor", &Level::fogColor);
    f.Add("cameraClearFlags", &Level::cameraClearFlags);
    f.Add("cameraBackground", &Level::cameraBackground);
  }

 private:
  void ApplyEnvironment(const Table::EnvironmentCfg& env);
  void ReplaceMaterials(const Table::EnvironmentCfg& env);
};

}  // namespace game
