#pragma once
// The finale choice under the action chooser's pointer, and the photo panel's numbers.
#include <string>

namespace game {

/// Finale actions as the runner numbers them.
enum class FinaleAction { Dance = 1, Kiss = 2, Photo = 3 };

struct ActionChoice {
  /// Bands of the pointer's z angle (degrees): above kDanceAbove dances, below kPhotoBelow takes the
  /// photo, the band between (both limits included) kisses.
  static constexpr float kDanceAbove = 11.2f;
  static constexpr float kPhotoBelow = -9.5f;

  /// `degrees` brought into (-180, 180].
  static float SignedAngle(float degrees);
  /// The action for a pointer at `zDegrees` (any turn; it is brought into (-180, 180] first).
  static FinaleAction At(float zDegrees);
  /// The photo panel's likes ("150k") and comments (likes x factor with two decimals, "7.50k").
  static std::string LikesText(int likes);
  static std::string CommentsText(int likes, float factor);
};

}  // namespace game
