// A UI screen authored as a prefab: layout fields, atlas sprites and widget references load and
// come out in the right place once instantiated under a canvas.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/ContentLoader.h"
#include "engine/assets/Prefab.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine::ui_test {
namespace {

// Gives each test a content folder of its own with a one-sprite atlas in it, and a catalogue that
// reads from that folder.
class PrefabUiTest : public UiFixture {
 protected:
  // The loaders are registered before a test body runs, so a test only has to write its prefab and
  // load it. The atlas holds just "coin", which is what makes any other sprite name in a prefab an
  // unknown one.
  PrefabUiTest() {
    InstallContentLoaders(world.world(), catalogue);
    InstallSpriteAtlasLoader(catalogue);
    dir.Write("ui/Atlas.spriteatlas",
              R"({"name": "Atlas", "sprites": [{"name": "coin", "shape": "coin", "size": [40, 40]}]})");
  }
  // Must stay above the catalogue: members are initialised in declaration order, and the
  // catalogue's initialiser reads this folder's path.
  testing_support::TempDir dir;
  AssetCatalogue catalogue{dir.path()};
};

TEST_F(PrefabUiTest, ScreenFromAPrefabLaysOutAndClicks) {
  // The root stretches over its parent with a size delta of -40, which leaves 20 free on each
  // side. The children cover three kinds of value: plain layout and text fields, a sprite written
  // as atlas path, '#' and sprite name, and a reference to an object by its name.
  dir.Write("UI/Panel.prefab", R"({"name": "Panel", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-40, -40]}}],
    "children": [
      {"name": "Title", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
                                           "anchoredPosition": [0, -10], "sizeDelta": [400, 80]}},
        {"type": "Text", "fields": {"text": "关卡 3", "fontSize": 48, "alignment": "MiddleCenter", "color": "#FFDD00"}}]},
      {"name": "GoldImage", "components": [
        {"type": "RectTransform", "fields": {"anchoredPosition": [-100, 0], "sizeDelta": [40, 40]}},
        {"type": "Image", "fields": {"sprite": "ui/Atlas.spriteatlas#coin", "type": "Filled",
                                     "fillMethod": "Radial360", "fillAmount": 0.5}}]},
      {"name": "Next", "components": [
        {"type": "RectTransform", "fields": {"anchoredPosition": [100, 0], "sizeDelta": [160, 60]}},
        {"type": "Image", "fields": {}},
        {"type": "Button", "fields": {"interactable": true, "targetGraphic": "Next"}}]}]})");
  auto prefab = catalogue.LoadAs<PrefabAsset>("UI/Panel.prefab");
  ASSERT_TRUE(prefab.ok()) << prefab.error();
  // Placed under the fixture's canvas, so the root's anchors span the 720 x 1280 screen.
  GameObject* panel = world->Instantiate(*prefab.value()->root(), &canvasObject->transform());
  world.Step();
  GameObject* title = &panel->transform().Find("Title")->gameObject();
  engine::Rect t = RectTransform::Of(*title).worldRect();
  // The title is centred on x = 360 and 400 wide, so it starts at 160.
  EXPECT_FLOAT_EQ(t.x, 160);
  EXPECT_FLOAT_EQ(t.y + t.height, 1280 - 20 - 10)
      << "hangs 10 below the panel's top, inset 20 from the screen";
  EXPECT_EQ(title->GetComponent<Text>()->text, "关卡 3");
  auto* gold = panel->transform().Find("GoldImage")->gameObject().GetComponent<Image>();
  // Stops the test before the next line dereferences the sprite.
  ASSERT_NE(gold->sprite(), nullptr);
  EXPECT_EQ(gold->sprite()->name(), "coin");
  EXPECT_FLOAT_EQ(gold->fillAmount(), 0.5f);
  auto* next = panel->transform().Find("Next")->gameObject().GetComponent<Button>();
  int clicks = 0;
  // The lambda captures the counter by reference. The counter is declared first, so it outlives
  // the connection.
  ScopedConnection s = next->onClick.Connect([&] { ++clicks; });
  // The centre of the "Next" button: 100 to the right of the panel's centre at (360, 640).
  Tap({460, 640});
  EXPECT_EQ(clicks, 1);
  // Compares with the Image on the instantiated object, so the name "Next" must have been resolved
  // to the copy's own component.
  EXPECT_EQ(next->targetGraphic.get(), next->gameObject().GetComponent<Image>());
}

// The atlas file exists and only the part after '#' is unknown. The load as a whole must fail, not
// yield an image without a sprite, and the message must give the field, the missing name and the
// prefab so that the author can find the place.
TEST_F(PrefabUiTest, AnUnknownSpriteInAPrefabIsAnErrorNamingIt) {
  dir.Write("UI/Bad.prefab", R"({"name": "Bad", "components": [
      {"type": "RectTransform", "fields": {}},
      {"type": "Image", "fields": {"sprite": "ui/Atlas.spriteatlas#diamond"}}]})");
  auto prefab = catalogue.LoadAs<PrefabAsset>("UI/Bad.prefab");
  ASSERT_FALSE(prefab.ok());
  EXPECT_NE(prefab.error().find("sprite"), std::string::npos) << prefab.error();
  EXPECT_NE(prefab.error().find("'diamond'"), std::string::npos) << prefab.error();
  EXPECT_NE(prefab.error().find("UI/Bad.prefab"), std::string::npos) << prefab.error();
}

TEST(DemoHudTest, TheDemoHudLoadsWithItsCaptionBarAndButton) {
  ScreenSize size(540, 960);
  testing_support::TestWorld world;
  // The source folder comes from the environment. Without the variable the test looks for content
  // under the working directory.
  const char* src = std::getenv("FURRUN_SOURCE_DIR");
  AssetCatalogue catalogue(std::string(src ? src : ".") + "/content");
  InstallContentLoaders(world.world(), catalogue);
  InstallSpriteAtlasLoader(catalogue);
  auto prefab = catalogue.LoadAs<PrefabAsset>("ui/demo_hud.prefab");
  ASSERT_TRUE(prefab.ok()) << prefab.error();
  // Instantiated without a parent, and the test makes no canvas of its own, so the layout checked
  // below has to come from the prefab itself.
  GameObject* hud = world->Instantiate(*prefab.value()->root());
  world.Step();
  auto* caption = hud->transform().Find("LevelText")->gameObject().GetComponent<Text>();
  EXPECT_EQ(caption->text, "关卡 1");
  engine::Rect top = caption->rectTransform().worldRect();
  EXPECT_FLOAT_EQ(top.y + top.height, 960 - 45) << "60 reference units below the top at scale 0.75";
  // The path goes down two levels, to the "Fill" child of "FurBar".
  auto* fill = hud->transform().Find("FurBar/Fill")->gameObject().GetComponent<Image>();
  EXPECT_EQ(fill->type, Image::Type::Filled);
  EXPECT_EQ(fill->sprite()->name(), "bar_fill");
  auto* start = hud->transform().Find("StartButton")->gameObject().GetComponent<Button>();
  ASSERT_NE(start, nullptr);
  auto hits = UISystem::Current()->eventSystem().RaycastAll({270, 150});
  // An empty result must end the test here, because front() on an empty container is undefined.
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits.front().gameObject.get(), &start->gameObject())
      << "its label lets the pointer through to it";
}

}  // namespace
}  // namespace engine::ui_test
