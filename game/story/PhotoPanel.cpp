/*
 * Draws new random numbers on each enable and writes them to whichever labels are assigned.
 */
#include "game/story/PhotoPanel.h"

#include "engine/core/Random.h"
#include "engine/core/TypeOf.h"
#include "game/story/ActionChoice.h"

namespace game {

ENGINE_DEFINE_COMPONENT(PhotoPanel)

void PhotoPanel::OnEnable() { UpdateText(); }

void PhotoPanel::UpdateText() {
  const int likes = engine::Random::Range(100, 200);
  const float factor = engine::Random::Range(0.03f, 0.1f);
  if (likeNumText) likeNumText->text = ActionChoice::LikesText(likes);
  // Uses the same draw of likes: 150 with factor 0.05 gives "7.50k".
  if (commentNumText) commentNumText->text = ActionChoice::CommentsText(likes, factor);
}

}  // namespace game
