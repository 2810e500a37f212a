// What a level does to the scene when it comes in: fog, camera clearing, sky and material swaps,
// and the refresh messages it relays to the track's objects.
#include <cmath>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Scheduler.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "game/common/Common.h"
#include "game/common/Split.h"
#include "game/level/GameController.h"
#include "game/level/Level.h"
#include "game/level/LevelBar.h"
#include "game/profile/UserModel.h"

namespace game {

// Applies the fog settings stored on the level itself. NaN distances and an all-zero colour mean
// "not set" and keep the current scene value. Start comes later, so an environment row can
// override these.
void Level::Awake() {
  engine::RenderSettings::SetFog(isEnableFog);
  if (!std::isnan(fogStartDistance)) engine::RenderSettings::SetFogStartDistance(fogStartDistance);
  if (!std::isnan(fogEndDistance)) engine::RenderSettings::SetFogEndDistance(fogEndDistance);
  if (!(fogColor == engine::Color{0, 0, 0, 0})) engine::RenderSettings::SetFogColor(fogColor);
}

void Level::Start() {
  engine::Camera* camera = engine::Camera::main();
  // Nothing serves as "not set" here and leaves the camera as it is.
  if (camera && cameraClearFlags != engine::CameraClearFlags::Nothing) {
    camera->clearFlags = cameraClearFlags;
    camera->backgroundColor = cameraBackground;
  }
  // Only levels assembled from groups take their look from the environment row; a template level
  // keeps what its own fields set.
  if (!levelCfg || levelCfg->isauto != 1) return;
  if (std::optional<Table::EnvironmentCfg> env = GetEnvironmentCfg(levelCfg->environment))
    ApplyEnvironment(*env);
}

void Level::ApplyEnvironment(const Table::EnvironmentCfg& env) {
  engine::Camera* camera = engine::Camera::main();
  // The fog distances count only when the row also names a fog colour; a distance of 0 or less
  // keeps the current one.
  if (!env.fogcolor.empty()) {
    engine::RenderSettings::SetFogColor(HexToColor(env.fogcolor));
    if (env.fogdistancemin > 0) engine::RenderSettings::SetFogStartDistance(env.fogdistancemin);
    if (env.fogdistancemax > 0) engine::RenderSettings::SetFogEndDistance(env.fogdistancemax);
  }
  if (!env.skycolor.empty() && camera) {
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = HexToColor(env.skycolor);
  }
  // Handled after the sky colour, so a row with both ends up clearing to the skybox.
  if (!env.skybox.empty()) {
    if (camera) camera->clearFlags = engine::CameraClearFlags::Skybox;
    const auto& current = engine::RenderSettings::skybox();
    // The copy is named after its address, so another level with the same skybox skips the load.
    // With no skybox set at all, none is installed.
    if (current && current->name() != env.skybox) {
      if (auto sky = Common::LoadFromCatalogue<engine::Material>(env.skybox, false)) {
        auto copy = sky->Clone();
        copy->SetName(env.skybox);
        engine::RenderSettings::SetSkybox(copy);
      }
    }
  }
  if (!env.replacesrcmats.empty() || !env.replacedestmats.empty()) ReplaceMaterials(env);
}

// Pairs the two '|' lists by position: "a|b" with "x|y" turns materials whose name contains "a"
// into x and "b" into y.
void Level::ReplaceMaterials(const Table::EnvironmentCfg& env) {
  std::vector<std::string> src = Split(env.replacesrcmats, '|');
  std::vector<std::string> dest = Split(env.replacedestmats, '|');
  if (src.size() != dest.size()) {
    engine::Log::Error("environment " + std::to_string(env.id) + " ('" + env.name +
                       "'): " + std::to_string(src.size()) + " materials to replace (replacesrcmats) but " +
                       std::to_string(dest.size()) + " replacements (replacedestmats); none is replaced");
    return;
  }
  // One clone per destination, shared by every slot that receives it; a failed load keeps a null
  // so the indices still match src.
  std::vector<std::shared_ptr<engine::Material>> copies;
  for (const auto& address : dest) {
    auto m = Common::LoadFromCatalogue<engine::Material>(address);
    copies.push_back(m ? m->Clone() : nullptr);
  }
  for (engine::Renderer* r : gameObject().GetComponentsInChildren<engine::Renderer>(false)) {
    std::vector<std::shared_ptr<engine::Material>> slots;
    bool changed = false;
    for (const auto& slot : r->sharedMaterials()) {
      std::shared_ptr<engine::Material> m = slot.shared();
      // The first source name found inside the material's name decides, even if its replacement
      // failed to load. With "road|roadside", a material called "roadside" takes the first
      // replacement, so longer names belong earlier in the list.
      for (std::size_t k = 0; m && k < src.size(); ++k) {
        if (m->name().find(src[k]) == std::string::npos) continue;
        // A destination that failed to load leaves the slot as it was.
        if (copies[k]) {
          m = copies[k];
          changed = true;
        }
        break;
      }
      slots.push_back(m);
    }
    // Renderers without a match keep their material list untouched.
    if (changed) r->SetSharedMaterials(slots);
  }
}

void Level::OnEnable() {
  auto relay = [this] {
    UpdateProps();
    UpdateFurPropsSkin();
    UpdateEndingModelPoseAndNpc();
  };
  // The engine wakes a subtree parent first: while it is still coming alive the track's objects
  // would miss the messages, so they go out once the activation is over.
  bool waking = false;
  for (engine::Transform* child : transform().children()) {
    engine::GameObject& g = child->gameObject();
    // Active itself but not yet in the hierarchy means the activation has not reached this child.
    // A child switched off on its own does not delay the relay.
    waking = waking || (g.activeSelf() && !g.activeInHierarchy());
  }
  if (waking)
    Invoke(relay, 0);
  else
    relay();
}

void Level::UpdateProps() {
  // Objects without a handler are normal here, so a missing receiver is not an error.
  gameObject().BroadcastMessage("UpdateSelect", nullptr, engine::SendMessageOptions::DontRequireReceiver);
}

void Level::UpdateFurPropsSkin() {
  gameObject().BroadcastMessage("UpdateFurHeap", nullptr, engine::SendMessageOptions::DontRequireReceiver);
}

// The pose message goes out in any case; setting the NPCs' sex also needs a controller and a
// selected skin inside its table.
void Level::UpdateEndingModelPoseAndNpc() {
  gameObject().BroadcastMessage("UpdatePose", nullptr, engine::SendMessageOptions::DontRequireReceiver);
  GameController* controller = GameController::ins(gameObject().world());
  if (!controller) return;
  int skinId = UserModel::Instance(gameObject().world()).SelectSkinId();
  if (skinId < 0 || skinId >= static_cast<int>(controller->skinInfoCfgs.size())) return;
  bool isMan = controller->skinInfoCfgs[static_cast<std::size_t>(skinId)].isMan;
  for (const auto& npc : controller->npcs) {
    // Finale NPCs get the opposite sex of the selected skin; entries of other types are passed
    // over.
    if (auto* finale = dynamic_cast<FinaleNpc*>(npc.get())) finale->SetSex(!isMan, false);
  }
}

}  // namespace game
