/*
 * Sets up a test world in two stages: the constructor layers the content folders, chooses the room
 * and installs the loaders, then SetUp fills the world and leaves the player in Running. Tests
 * pass colliders made by the trigger and door helpers straight to the player's contact callbacks
 * and read back score, state, tips and gold. The player sees the level through callbacks onto the
 * fixture's own fields, so assigning one of those changes the level in mid-test. Settings, screen
 * size and gold multiplier are reached through static calls and not through the world, so setup
 * has to put them back itself.
 */
#pragma once
// The shipped runner in a played level with a HUD (tips, coin pay-out), a main camera and a fur bar
// over its head: the stage for the contact rules and the fur score.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Layers.h"
#include "engine/core/Screen.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/runtime/DefaultLoaders.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/boot/GMSettings.h"
#include "game/boot/LoadManager.h"
#include "game/level/GameUI.h"
#include "game/profile/DataManager.h"
#include "game/runner/Door.h"
#include "game/runner/Player.h"
#include "tests/support/BuiltContent.h"
#include "tests/support/TestWorld.h"

namespace runnertest {

using game::Actor;
using game::Player;

class ContactFixture : public ::testing::Test {
 protected:
  // A scratch folder in front of the shipped content, so a test can change the A/B settings.
  ContactFixture()
      : content(std::string(std::getenv("FURRUN_SOURCE_DIR")) + "/content"), catalogue(scratch.path()) {
    catalogue.AddContentRoot(content.string());
    catalogue.AddContentRoot(FURRUN_GENERATED_CONTENT_DIR);
    SetRoom("Default");
    game::RegisterGameTypes(engine::TypeRegistry::Global());
    engine::InstallDefaultLoaders(w.world(), catalogue);
    engine::Screen::SetSize(540, 960);
  }

  void SetUp() override {
    FURRUN_NEED_BUILT_CONTENT("tables/man_01.bytes");
    engine::GameObject* cam = w.Make("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 3, -6});
    cam->AddComponent<engine::Camera>();
    MakeHud();
    floor = w.Make("floor");
    floor->SetLayer(engine::Layers::NameToLayer("Ground"));
    floor->SetTag("Ground");
    // The box is 1 high and centred at y -0.5, so its top lies at y 0, where the player is placed.
    // Along z it reaches from -20 to 60, which covers the reward doors that tests put at z 43 to
    // 52.
    floor->transform().SetPosition({0, -0.5f, 20});
    floor->AddComponent<engine::BoxCollider>()->size = {6, 1, 80};
    auto prefab = catalogue.LoadAs<engine::PrefabAsset>("Player.prefab");
    // A fatal failure in SetUp keeps gtest from running the test body, so tests can use p without
    // a null check.
    ASSERT_TRUE(prefab) << prefab.error();
    engine::GameObject* go = w->Instantiate(*prefab.value()->root());
    go->transform().SetPosition({0, 0, 0});
    p = go->GetComponent<Player>();
    ASSERT_TRUE(p);
    // Starts from an empty set of level callbacks and fills in two. They read the fields at each
    // call, so a later change to gameState counts at once.
    p->level = {};
    p->level.gameState = [this] { return gameState; };
    p->level.gameUI = [this] { return hud; };
    p->bar = barImage;
    // The new objects get their first steps before the state is forced, so start-up work cannot
    // undo Running.
    w.Step(2);
    p->SetState(Actor::State::Running);
    game::DataManager::SetGoldMult(1);
  }

  /// The A/B value "Room" (read by character position).
  void SetRoom(const std::string& room) {
    // What was loaded before must be dropped, or the next read could still give the old room.
    // Nothing may read the settings between here and the write below.
    game::GMSettings::Reset();
    game::LoadManager::ResetABTestDirt();
    catalogue.UnloadUnused();
    // Room is the one value that varies; the other five keys are rewritten with fixed values. The
    // name goes into the JSON unescaped, so it must not contain quotes or backslashes.
    scratch.Write("resources/GMSettings.asset.json",
                  R"({"type": "GMSettings", "fields": {"ABTestInfos": [{"key": "Room", "def": ")" + room +
                      R"("}, {"key": "Sign", "def": "Default"}, {"key": "LevelCfg", "def": "LevelCfg"},
                      {"key": "SkinCfg", "def": "SkinInfoCfg"}, {"key": "FurScale", "def": "1.0"},
                      {"key": "SpeedScale", "def": "1.0"}]}})");
  }

  void MakeHud() {
    engine::GameObject* canvas = w.Make("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* hudObject = w.Make("GameUI", canvas);
    engine::RectTransform& rt = engine::RectTransform::Of(*hudObject);
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetSizeDelta({0, 0});
    engine::GameObject* tip = w.Make("TipText", hudObject);
    engine::RectTransform::Of(*tip).SetSizeDelta({200, 80});
    tip->AddComponent<engine::Text>([](engine::Text& t) { t.fontSize = 50; });
    tip->AddComponent<engine::Outline>();
    tip->SetActive(false);
    // Parent of both bar and label, so tests check this one object's active flag to learn whether
    // the whole bar is hidden.
    barHolder = w.Make("FurBar", hudObject);
    engine::GameObject* barObject = w.Make("Bar", barHolder);
    barImage = barObject->AddComponent<engine::Image>(
        [](engine::Image& i) { i.type = engine::Image::Type::Filled; });
    engine::GameObject* label = w.Make("Label", barHolder);
    barLabel = label->AddComponent<engine::Text>();
    engine::GameObject* panel = w.Make("UserPanel", canvas);
    engine::GameObject* icon = w.Make("GoldImage", panel);
    icon->AddComponent<engine::Image>();
    // Added after the tip exists, because the initializer hands that inactive object over as the
    // template.
    hud = hudObject->AddComponent<game::GameUI>([tip](game::GameUI& ui) { ui.tipsTextTemplate = tip; });
  }

  /// A trigger tagged `tag` at `pos`, 1 unit wide.
  engine::BoxCollider* Trigger(const std::string& tag, engine::Vec3 pos = {0, 0.5f, 3},
                               engine::GameObject* parent = nullptr, const std::string& name = "") {
    // The name matters for reward doors, whose number is read from it; other triggers can go by
    // their tag.
    engine::GameObject* go = w.Make(name.empty() ? tag : name, parent);
    go->SetTag(tag);
    go->transform().SetPosition(pos);
    return go->AddComponent<engine::BoxCollider>([](engine::BoxCollider& b) { b.isTrigger = true; });
  }

  /// A two-way door with halves "doorwayLeft" at x -1 and "doorwayRight" at x +1.
  game::Door* TwoWayDoor(bool isLeftGreen, engine::BoxCollider** left, engine::BoxCollider** right) {
    engine::GameObject* root = w.Make("door");
    *left = Trigger("Doorway", {-1, 1, 3}, root, "doorwayLeft");
    *right = Trigger("Doorway", {1, 1, 3}, root, "doorwayRight");
    return root->AddComponent<game::Door>([&](game::Door& d) {
      d.isLeftGreen = isLeftGreen;
      // Index 0 is the left half and index 1 the right. Both colliders must exist before the Door
      // is added, since their transforms are taken here.
      d.doorwayInfos.resize(2);
      d.doorwayInfos[0].transform = &(*left)->transform();
      d.doorwayInfos[1].transform = &(*right)->transform();
    });
  }

  /// The keyed tip's label (key 1: fur grown, 2: fur removed), or null.
  engine::Text* Tip(int key) {
    auto it = hud->displayTipsTextDict.find(key);
    return it == hud->displayTipsTextDict.end() ? nullptr : it->second.get();
  }

  float AnimatorFloat(const std::string& name) {
    // The -1 for a missing animator lies outside the winType values 0 to 4 that tests expect, so a
    // missing one fails the check.
    engine::Animator* a = p->m_animation ? p->m_animation->animator.get() : nullptr;
    return a ? a->GetFloat(name) : -1;
  }

  // Must stay declared before catalogue, whose constructor takes this folder's path.
  testing_support::TempDir scratch;
  std::filesystem::path content;
  testing_support::TestWorld w;
  engine::AssetCatalogue catalogue;
  int gameState = Player::kGameGaming;
  Player* p = nullptr;
  engine::GameObject* floor = nullptr;
  game::GameUI* hud = nullptr;
  engine::GameObject* barHolder = nullptr;
  engine::Image* barImage = nullptr;
  engine::Text* barLabel = nullptr;
};

}  // namespace runnertest
