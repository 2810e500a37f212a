#pragma once
// What the skin and prop screens share: the list laid out in rows from its first item, the toggle
// backgrounds from the UI atlas, showing a named child, and the price label's "not enough gold" flash.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Toggle.h"

namespace game {

class UserModel;

struct ShopScreen {
  /// Row pitches of a list: `columns` items a row, `pitchX` apart, rows `pitchY` apart.
  struct Grid {
    int columns = 1;
    float pitchX = 0;
    float pitchY = 0;
  };

  /// Lays out `count` items: the template (the descendant named `templateName` of `screen`) is item 0,
  /// copies of it go under the descendant "Content", which grows to hold the rows. Returns the items'
  /// toggles in order (empty, with an error line naming the screen, when the template or the content
  /// is missing).
  static std::vector<engine::Ref<engine::Toggle>> LayOut(engine::Transform& screen,
                                                         const std::string& templateName, int count,
                                                         Grid grid, float& contentHeight);
  /// Item i's local position on the grid, for template position `first` and item height `h`.
  static engine::Vec2 ItemPosition(engine::Vec2 first, float h, int i, Grid grid);
  /// The content height for `count` items of height `h`.
  static float ContentHeight(float h, int count, Grid grid);

  /// Shows or hides the descendant `name` of `item` when it has one.
  static void ShowChild(engine::Transform& item, const char* name, bool on);
  /// The descendant "Background" of `item` shows `spriteName` from `atlas`.
  static void SetBackground(engine::Transform& item, const std::shared_ptr<engine::SpriteAtlas>& atlas,
                            const char* spriteName);
  /// The descendant `name` of `item` shows `spriteName` from `atlas`; an empty name disables the image.
  static void SetIcon(engine::Transform& item, const char* name,
                      const std::shared_ptr<engine::SpriteAtlas>& atlas, const std::string& spriteName);
  /// Not enough gold: the button's label "Text" turns red and back to white, and stretches to 1.5 times
  /// its height and back, 0.3 s each way; the tweens belong to `owner`.
  static void PlayPriceFeedback(engine::Component& owner, engine::Button& button);
  /// Sells an item for `price` gold: with too little gold, plays the price feedback on `button` (when
  /// set) and returns false; otherwise `own` unlocks it and the gold is paid in one settings-store
  /// transaction, so a stop never leaves it paid and not owned or owned and not paid.
  static bool Buy(engine::Component& owner, engine::Button* button, int price,
                  const std::function<void(UserModel&)>& own);
  /// The label "Text" of `button` reads `text`.
  static void SetButtonText(engine::Button& button, const std::string& text);
};

}  // namespace game
