/*
 * Turns a pointer angle into a finale action and formats the photo panel's two numbers.
 */
#include "game/story/ActionChoice.h"

#include <cmath>
#include <cstdio>

namespace game {

float ActionChoice::SignedAngle(float degrees) {
  float a = std::fmod(degrees, 360.0f);
  // fmod keeps the sign and the range is half open: 350 becomes -10, which is a photo, and -180
  // becomes 180.
  if (a <= -180) a += 360;
  if (a > 180) a -= 360;
  return a;
}

FinaleAction ActionChoice::At(float zDegrees) {
  const float a = SignedAngle(zDegrees);
  if (a < kPhotoBelow) return FinaleAction::Photo;
  if (a > kDanceAbove) return FinaleAction::Dance;
  return FinaleAction::Kiss;
}

std::string ActionChoice::LikesText(int likes) { return std::to_string(likes) + "k"; }

std::string ActionChoice::CommentsText(int likes, float factor) {
  char text[48];
  std::snprintf(text, sizeof text, "%.2fk", static_cast<double>(likes) * static_cast<double>(factor));
  return text;
}

}  // namespace game
