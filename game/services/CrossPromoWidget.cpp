/*
 * Ties the publisher's cross-promotion to this component's enabled state; in a world without
 * services both handlers do nothing.
 */
#include "game/services/CrossPromoWidget.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeOf.h"
#include "sdk/Services.h"

namespace game {

ENGINE_DEFINE_COMPONENT(CrossPromoWidget)

void CrossPromoWidget::OnEnable() {
  if (auto* s = sdk::Services::Of(gameObject().world())) s->publisher().ShowCrossPromo();
}

void CrossPromoWidget::OnDisable() {
  if (auto* s = sdk::Services::Of(gameObject().world())) s->publisher().HideCrossPromo();
}

}  // namespace game
