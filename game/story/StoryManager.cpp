/*
 * Runs a story episode as a chain of callbacks. The opening check stages the scene, the runner and
 * the NPC and starts a walk; the end of the walk starts the chat, and the end of the chat leads to
 * the special scene or to the path screen. The steps share curSceneTf, npcTf and cfg_, and markers
 * are looked up by name below curSceneTf, so it must be set before any Find. isShowAction decides
 * which way the end of a chat goes.
 */
#include "game/story/StoryManager.h"

#include "engine/assets/AssetCatalogue.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeOf.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/common/Common.h"
#include "game/common/WorldInstance.h"
#include "game/effects/UISceneTransition.h"
#include "game/level/GameController.h"
#include "game/profile/UserModel.h"
#include "game/runner/Player.h"
#include "game/story/StoryTables.h"

namespace game {

ENGINE_DEFINE_COMPONENT(StoryManager)

namespace {

engine::Animator* RunnerAnimator(Player& runner) {
  return runner.m_animation ? runner.m_animation->animator.get() : nullptr;
}

// The curtain when there is one; without it both steps run at once. The curtain outlives the scene,
// so its steps reach the manager only while it is alive.
void Transition(StoryManager& owner, std::function<void()> covered, std::function<void()> done) {
  engine::Ref<StoryManager> self(&owner);
  auto guard = [self](std::function<void()> fn) -> std::function<void()> {
    // An empty step stays empty. Wrapped, it would look callable and throw when run.
    if (!fn) return {};
    return [self, fn = std::move(fn)] {
      if (self) fn();
    };
  };
  if (UISceneTransition* curtain = UISceneTransition::ins(owner.gameObject().world())) {
    curtain->ShowTransitionEffect(guard(std::move(covered)), guard(std::move(done)));
    return;
  }
  if (covered) covered();
  if (done) done();
}

void SetActive(engine::Transform* t, bool on) {
  if (t) t->gameObject().SetActive(on);
}

void TakePose(engine::VirtualCamera* rig, const engine::Transform* pose) {
  if (!rig || !pose) return;
  // The targets are released first, so the rig stops tracking them and the pose copied below can
  // hold.
  rig->follow.reset();
  rig->lookAt.reset();
  rig->transform().SetPositionAndRotation(pose->position(), engine::math::LookRotation(pose->forward()));
}

}  // namespace

StoryManager* StoryManager::ins() { return WorldInstance<StoryManager>::Current(); }
StoryManager* StoryManager::ins(engine::World& world) { return WorldInstance<StoryManager>::Of(world); }

const std::vector<Table::StoryCfg>& StoryManager::GetStoryCfgs() { return StoryTables::Stories(); }
const Table::StoryCfg* StoryManager::GetStoryCfgById(int id) { return StoryTables::StoryById(id); }
const Table::StoryChatCfg* StoryManager::GetStoryChatCfgById(int id) { return StoryTables::ChatById(id); }

const Table::StoryCfg* StoryManager::GetTriggerStory() {
  engine::World* world = engine::World::Current();
  return world ? StoryTables::StoryAt(UserModel::Instance(*world).LevelId()) : nullptr;
}

void StoryManager::Awake() {
  WorldInstance<StoryManager>::Set(*this);
  if (actionButton) actionButton->onClick.Connect(this, [this] { ActionButtonListener(); });
}

void StoryManager::OnDestroy() { WorldInstance<StoryManager>::Forget(*this); }

// Searching only the current scene lets several staged scenes use the same marker names.
engine::Transform* StoryManager::Find(const char* name) const {
  return curSceneTf ? Common::seekChildByName(curSceneTf.get(), name) : nullptr;
}

engine::Transform* StoryManager::ChildOrInstance(const std::string& address) {
  // A child already being destroyed is passed over, so callers never get an object about to
  // vanish.
  for (engine::Transform* child : transform().children()) {
    if (child->gameObject().name() == address && !child->gameObject().isDestroying()) return child;
  }
  engine::AssetCatalogue* catalogue = engine::AssetCatalogue::Of(gameObject().world());
  const std::string file = Common::CatalogueAddress<engine::PrefabAsset>(address, true);
  if (address.empty() || !catalogue || !catalogue->Exists(file)) return nullptr;
  auto prefab = Common::LoadFromCatalogue<engine::PrefabAsset>(address, true);
  if (!prefab || !prefab->root()) return nullptr;
  engine::GameObject* made = gameObject().world().Instantiate(*prefab->root(), &transform());
  made->SetName(address);
  // Hidden until the caller has posed it and switches it on.
  made->SetActive(false);
  return &made->transform();
}

engine::Transform* StoryManager::SwapNpc(const std::string& address) {
  if (npcTf && npcTf->gameObject().name() == address) return npcTf.get();
  // The old NPC is hidden before the lookup. If the new one is missing, npcTf and npcAnimator both
  // end up null.
  SetActive(npcTf.get(), false);
  engine::Transform* npc = ChildOrInstance(address);
  npcTf = npc;
  npcAnimator = npc ? npc->gameObject().GetComponentInChildren<engine::Animator>(true) : nullptr;
  return npc;
}

void StoryManager::PlaceRunnerAt(Player& runner, const engine::Transform& at) {
  runner.ResetModelTf();
  // Kinematic, so physics does not pull the runner off the pose or off the walk path that follows.
  runner.SetBodyKinematic(true);
  runner.transform().SetPositionAndRotation(at.position(), engine::math::LookRotation(at.forward()));
}

// Every check that can fail comes before the runner is moved and cfg_ is written, so a false
// return leaves the runner where the level flow had it.
bool StoryManager::CheckToExecuteStory() {
  const Table::StoryCfg* story = GetTriggerStory();
  if (!story) return false;
  engine::World& world = gameObject().world();
  Player* runner = Player::ins(world);
  if (!runner) return false;
  // Left true from an earlier episode, it would make OnChatFinished skip this episode's special
  // scene.
  isShowAction = false;
  engine::Transform* scene = ChildOrInstance(story->scene);
  if (!scene) {
    engine::Log::Error("story episode " + std::to_string(story->id) + ": no staged scene '" + story->scene +
                       "'");
    return false;
  }
  SetActive(curSceneTf.get(), false);
  // Set before the markers are looked up, since Find searches below it. The failure exits clear it
  // again.
  curSceneTf = scene;
  engine::Transform* start = Find("mainstart");
  engine::Transform* end = Find("mainend");
  engine::Transform* npcStart = Find("otherstart");
  if (!start || !end || !npcStart) {
    engine::Log::Error("story scene '" + story->scene + "' lacks mainstart, mainend or otherstart");
    curSceneTf.reset();
    return false;
  }
  engine::Transform* npc = SwapNpc(story->model);
  if (!npc) {
    engine::Log::Error("-------------没有对应剧情NPC模型：" + story->model);
    curSceneTf.reset();
    return false;
  }
  cfg_ = *story;
  // Saved before Walk schedules the camera move; OnChatFinished puts the rig back here.
  if (engine::VirtualCamera* rig = Rig())
    rigBefore_ = {rig->transform().position(), rig->transform().rotation()};
  PlaceRunnerAt(*runner, *start);
  // Staged scenes are reused, so this undoes the camera switch that an earlier showing made in
  // OnWalkEnd.
  SetActive(Find("Camera1"), true);
  SetActive(Find("Camera2"), false);
  scene->gameObject().SetActive(true);
  npc->SetPositionAndRotation(npcStart->position(), engine::math::LookRotation(npcStart->forward()));
  npc->gameObject().SetActive(true);
  if (npcAnimator) npcAnimator->Play("npc stand");
  Walk(*runner, *start, *end);
  return true;
}

void StoryManager::Walk(Player& runner, const engine::Transform& start, const engine::Transform& end) {
  const engine::Vec3 from = start.position();
  // From (0, 0, 0) facing +z the path runs through (0, 0, 2.5) and then to "mainend", so the
  // runner sets off straight ahead before turning.
  std::vector<engine::Vec3> path{from, from + kWalkOut * start.forward(), end.position()};
  engine::PathOptions options;
  options.resolution = 10;
  options.orientToPath = true;
  // The manager owns the sequence, so a Kill(this) during the walk would also drop OnWalkEnd and
  // the chat would not start.
  engine::tween::NewSequence(this)
      .Append(engine::tween::Path(runner.transform(), std::move(path), kWalkTime, options)
                  .SetEase(engine::Ease::Linear))
      .AppendCallback([this] { OnWalkEnd(); });
  if (engine::Animator* animator = RunnerAnimator(runner)) animator->Play("storywalk");
  // The follow rig lets go of the runner a frame later, after the level flow's own camera step.
  Invoke([this] { TakePose(Rig(), Find("Camera1")); }, 0);
}

void StoryManager::OnWalkEnd() {
  engine::World& world = gameObject().world();
  if (Player* runner = Player::ins(world)) {
    if (engine::Animator* animator = RunnerAnimator(*runner)) animator->SetTrigger("idleWin");
  }
  Transition(
      *this,
      [this] {
        // The world and the runner are fetched again here because the curtain may run this step
        // after OnWalkEnd has returned.
        engine::World& w = gameObject().world();
        TakePose(Rig(), Find("Camera2"));
        SetActive(Find("Camera1"), false);
        SetActive(Find("Camera2"), true);
        if (Player* runner = Player::ins(w)) runner->gameObject().SetActive(false);
      },
      [this] {
        if (uiStoryChat && cfg_) uiStoryChat->StartStory(*cfg_, [this] { OnChatFinished(); });
      });
}

void StoryManager::OnChatFinished() {
  // The first chat end of an episode with a special scene goes there. Once isShowAction is true,
  // or when the episode has no such scene, the call falls through to the path screen.
  if (!isShowAction && cfg_ && !cfg_->specialScene.empty()) {
    Transition(*this,
               [this] {
                 // The order matters: the old scene is hidden before EnterSpecailScene replaces
                 // curSceneTf, and the button is switched on before that call, which hides it
                 // again if the scene is missing.
                 SetActive(curSceneTf.get(), false);
                 if (uiStoryChat) uiStoryChat->Clear();
                 if (actionButton) actionButton->gameObject().SetActive(true);
                 if (cfg_) EnterSpecailScene(*cfg_);
               },
               {});
    return;
  }
  if (uiStoryChat) uiStoryChat->gameObject().SetActive(false);
  if (uiLoveStory) uiLoveStory->gameObject().SetActive(true);
  SetActive(Find("Camera2"), false);
  SetActive(curSceneTf.get(), false);
  // Undoes the switch-off made by EnterSpecailScene.
  SetDirectionalLight(true);
  // Behind the path screen the rig goes back to the finish, so the next level's camera comes in from
  // there as after any level rather than flying across from the staged scene.
  if (engine::VirtualCamera* rig = Rig(); rig && rigBefore_)
    rig->transform().SetPositionAndRotation(rigBefore_->first, rigBefore_->second);
  // Dropped so that a later episode that starts without a rig cannot restore this old pose.
  rigBefore_.reset();
}

engine::VirtualCamera* StoryManager::Rig() const {
  GameController* gc = GameController::ins(gameObject().world());
  return gc ? gc->virtualCamera.get() : nullptr;
}

// The light is searched for below the main camera; without a controller, camera or light nothing
// happens.
void StoryManager::SetDirectionalLight(bool on) {
  GameController* gc = GameController::ins(gameObject().world());
  engine::Camera* camera = gc ? gc->mainCamera.get() : nullptr;
  if (!camera) return;
  SetActive(Common::seekChildByName(&camera->transform(), "Directional Light"), on);
}

}  // namespace game
