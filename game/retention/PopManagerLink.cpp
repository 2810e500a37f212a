/*
 * Forwards the level flow's pop-up calls to the PopManager of the world this component lives in;
 * the link itself holds no state.
 */
#include "game/retention/PopManagerLink.h"

#include "engine/core/TypeOf.h"
#include "engine/core/World.h"
#include "game/retention/PopManager.h"

namespace game {

ENGINE_DEFINE_COMPONENT(PopManagerLink)

void PopManagerLink::Init() { PopManager::Instance(gameObject().world()).Init(); }

void PopManagerLink::CheckPopView() { PopManager::Instance(gameObject().world()).CheckPopView(); }

void PopManagerLink::ShowSignPanel() { PopManager::Instance(gameObject().world()).ShowSignPanel(); }

}  // namespace game
