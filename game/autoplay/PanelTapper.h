#pragma once
// What the autopilot does at the end of a level: it finds the result panel that is up, sees which of
// its buttons a finger could press now, picks one the way a player would and taps its rectangle.
#include <optional>

#include "engine/core/Math.h"

namespace engine {
class Button;
class Selectable;
class World;
}  // namespace engine

namespace game::autoplay {

/// The settlement, the failure panel, and the new-skin offer the unlock bar makes when it fills.
enum class PanelKind { Settle, Fail, Unlock };
/// A button of a result panel: the plain next/restart, the ad group's "watch" and its "no thanks".
enum class PanelTap { None, Next, Sure, Cancel };

/// Which buttons of the panel a tap would press right now.
struct LiveButtons {
  bool next = false;
  bool sure = false;
  bool cancel = false;
};

/// The player's mind at a panel: its style, one roll (0..1) made when the panel appeared, and
/// whether it has already revived on this level.
struct TapMind {
  bool sloppy = false;
  float roll = 0;
  bool revivedThisLevel = false;
};

/// A decent player watches the ad for the multiplier or the new skin now and then (a low roll), else
/// takes the plain path; on a failure it revives once per level, then gives up with the cross. A
/// sloppy one presses any live button. None means wait.
PanelTap ChooseTap(PanelKind kind, const LiveButtons& live, const TapMind& mind);

/// A result panel that is up, with its buttons as a finger would find them.
struct PanelSight {
  PanelKind kind = PanelKind::Settle;
  int total = 0;  // the gold the panel shows as its total
  LiveButtons live;
  engine::Vec2 next{0}, sure{0}, cancel{0};  // screen points that hit each live button
};

/// The topmost active panel of the world (a result panel before a standalone unlock offer), or nothing.
std::optional<PanelSight> LookAtPanels(engine::World& world);

/// The screen point where `button` is the topmost thing a tap hits (the UI's own hit test), or
/// nothing when it is hidden, locked, covered or shrunk to nothing.
std::optional<engine::Vec2> TapPoint(const engine::Selectable& button);

}  // namespace game::autoplay
