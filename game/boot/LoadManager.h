#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"

namespace game {

/// The loading scene: loads the main scene in the background, fills the A/B settings from the remote
/// values (polled every 0.1 s) and switches to the main scene at the first remote-ready poll or 2 s
/// after the publisher's ready notification, whichever is first. Also owns the game-wide A/B lookup.
class LoadManager : public engine::Component {
  ENGINE_COMPONENT(LoadManager, engine::Component)

 public:
  /// The A/B value of `key`. "Sign" reads "Close" whenever "Room" has 'O' at index 2. A key missing
  /// from the settings logs an error and gives `def`.
  static std::string GetABTestValueByKey(const std::string& key, const std::string& def);
  /// Fills the A/B dictionary with the settings asset's defaults, once per run (world).
  static void InitABTestDirt();
  /// The A/B dictionary, or null before it is built.
  static const std::map<std::string, std::string>* ABTestDirt();
  /// Forgets the A/B dictionary, so the next lookup builds it again.
  static void ResetABTestDirt();
  /// Removes every "\n", " ", "\t" and "\r".
  static std::string StripWhitespace(std::string value);

  /// The label that shows the loading caption; may be absent.
  engine::Ref<engine::Text> loadText;
  std::string loadScene = "GameScene";
  std::shared_ptr<engine::AsyncOperation> toSceneOperation;
  std::vector<std::string> tips = {"加载.", "加载..", "加载...", "加载...."};
  int displayIndex = 1;
  bool isRemoteConfigsReady = false;
  bool isLoadGame = false;
  bool isAddCustomDimension = false;
  /// The caption last shown (also kept when no label is attached).
  std::string caption;

  void Awake() override;
  void Start() override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("loadText", &LoadManager::loadText);
    f.Add("loadScene", &LoadManager::loadScene);
    f.Add("tips", &LoadManager::tips);
  }

 private:
  void StartLoadGame();
  void UpdateRemoteConfigs();
  void LoadGame();
  void AddCustomDimension(const std::string& value);
  void UpdateText();
};

}  // namespace game
