/*
 * Adds the story manager, chat, love-story path, action selector and photo panel to the caller's
 * registry, one Add call per component class.
 */
#include "game/story/StoryTypes.h"

#include "game/story/PhotoPanel.h"
#include "game/story/StoryManager.h"
#include "game/story/UIActionSelector.h"
#include "game/story/UILoveStory.h"
#include "game/story/UIStoryChat.h"

namespace game {

void RegisterStoryTypes(engine::TypeRegistry& types) {
  types.Add<StoryManager>();
  types.Add<UIStoryChat>();
  types.Add<UILoveStory>();
  types.Add<UIActionSelector>();
  types.Add<PhotoPanel>();
}

}  // namespace game
