/*
 * Keeps the gold label in step with the gold in the user model: it subscribes in Awake, shows the
 * current amount in Start and unsubscribes in OnDestroy.
 */
#include "game/boot/User.h"

#include "engine/core/TypeOf.h"
#include "game/boot/BigNumber.h"
#include "game/boot/UserModel.h"

namespace game {

ENGINE_DEFINE_COMPONENT(User)

void User::Awake() {
  subscription_ = UserModel::OnGoldChange.Subscribe([this](int gold) { OnChangeGold(gold); });
}

void User::Start() { OnChangeGold(UserModel::Instance().Gold()); }

void User::OnDestroy() {
  // The handler captures this, so it must be gone before the component is.
  if (subscription_) UserModel::OnGoldChange.Unsubscribe(subscription_);
  subscription_ = 0;
}

void User::OnChangeGold(int gold) {
  if (engine::Text* label = goldText.get()) label->text = BigNumber(gold, 0, 1000).ToString();
}

}  // namespace game
