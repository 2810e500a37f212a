#include "game/boot/LoadManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/TypeOf.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "game/boot/GMSettings.h"
#include "game/common/WorldState.h"
#include "game/services/GameAd.h"
#include "game/services/StartupServices.h"

namespace game {

ENGINE_DEFINE_COMPONENT(LoadManager)

namespace {

// The A/B dictionary of the run: one per world.
struct ABTestDirtStore {
  std::unique_ptr<std::map<std::string, std::string>> dirt;
};
std::unique_ptr<std::map<std::string, std::string>>& Dirt() {
  return CurrentWorldState<ABTestDirtStore>().dirt;
}

// Characters, not bytes: the captions and remote values may hold CJK text.
std::size_t CountCharacters(const std::string& s) {
  return static_cast<std::size_t>(std::count_if(
      s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

const std::map<std::string, std::string>* LoadManager::ABTestDirt() {
  auto* store = FindWorldState<ABTestDirtStore>();
  return store ? store->dirt.get() : nullptr;
}

void LoadManager::ResetABTestDirt() {
  if (auto* store = FindWorldState<ABTestDirtStore>()) store->dirt.reset();
}

void LoadManager::InitABTestDirt() {
  auto& abTestDirt_ = Dirt();
  if (abTestDirt_) return;
  GMSettings* settings = GMSettings::Instance();
  // Without the asset there is nothing to build from; leaving the dictionary unbuilt lets a later
  // lookup try again instead of keeping an empty one for the rest of the run.
  if (!settings) return;
  auto dirt = std::make_unique<std::map<std::string, std::string>>();
  for (const auto& info : settings->ABTestInfos) dirt->emplace(info.key, info.def);  // first entry wins
  abTestDirt_ = std::move(dirt);
}

std::string LoadManager::GetABTestValueByKey(const std::string& key, const std::string& def) {
  auto& abTestDirt_ = Dirt();
  if (!abTestDirt_) InitABTestDirt();
  if (key == "Sign") {
    std::string room = GetABTestValueByKey("Room", "Default");
    if (room.size() > 2 && room[2] == 'O') return "Close";
  }
  if (abTestDirt_) {
    if (auto it = abTestDirt_->find(key); it != abTestDirt_->end()) return it->second;
  }
  engine::Log::Error("GetABTestValueByKey没找到参数Key,请在GMSettings中ABTestInfos中设置对应Key和默认值");
  return def;
}

std::string LoadManager::StripWhitespace(std::string value) {
  for (char c : {'\n', ' ', '\t', '\r'}) std::erase(value, c);
  return value;
}

void LoadManager::Awake() {
  StartupServices::OnPublisherReady(this, [this] {
    if (!StartupServices::Available()) return;
    int test = StartupServices::RemoteInt("LevelCfgTest", -1);
    StartupServices::Log(" OnMarlinReadyEvent : " + std::to_string(test));
    StartLoadGame();
  });
}

void LoadManager::Start() {
  StartupServices::InitializePublisher();
  InitABTestDirt();
  if (loadText) InvokeRepeating([this] { UpdateText(); }, 1, 1);
  // Loaded in the background and held back until LoadGame lets it replace this scene.
  toSceneOperation = gameObject().world().LoadSceneAsync(loadScene, engine::LoadSceneMode::Single);
  toSceneOperation->allowSceneActivation = false;
}

void LoadManager::StartLoadGame() {
  Invoke([this] { LoadGame(); }, 2);
  InvokeRepeating([this] { UpdateRemoteConfigs(); }, 0, 0.1f);
}

void LoadManager::UpdateRemoteConfigs() {
  if (isRemoteConfigsReady) return;
  isRemoteConfigsReady = StartupServices::IsRemoteConfigsReady();
  if (!isRemoteConfigsReady) return;
  InitABTestDirt();  // the asset may have appeared since Start
  GMSettings* settings = GMSettings::Instance();
  auto& abTestDirt_ = Dirt();
  if (settings && abTestDirt_) {
    for (const auto& info : settings->ABTestInfos) {
      if (!info.enabled) continue;
      std::string value = StripWhitespace(StartupServices::RemoteString(info.key, info.def));
      (*abTestDirt_)[info.key] = value;
      engine::Log::Info("-------------------ABTEST:" + value + "," + info.def + "," +
                        std::to_string(CountCharacters(value)));
      if (value != info.def) AddCustomDimension(value);
    }
  }
  LoadGame();
}

void LoadManager::LoadGame() {
  if (isLoadGame) return;
  isLoadGame = true;
  // The engine completes a held-back load on the frame after activation is allowed, so there is no
  // need to block the main thread waiting for it.
  if (toSceneOperation && toSceneOperation->error().empty()) toSceneOperation->allowSceneActivation = true;
  GMSettings* settings = GMSettings::Instance();
  if (!isAddCustomDimension && settings && !settings->ABTestInfos.empty()) AddCustomDimension("Default");
  if (GameAd* ad = GameAd::Instance(gameObject().world())) ad->OnShowBannerAd();
}

void LoadManager::AddCustomDimension(const std::string& value) {
  if (StartupServices::SetCustomDimension(value)) isAddCustomDimension = true;
}

void LoadManager::UpdateText() {
  if (tips.empty()) return;
  if (displayIndex < 0 || displayIndex >= static_cast<int>(tips.size())) displayIndex = 0;
  caption = tips[static_cast<std::size_t>(displayIndex)];
  if (loadText) loadText->text = caption;
  displayIndex = (displayIndex + 1) % static_cast<int>(tips.size());
}

}  // namespace game
