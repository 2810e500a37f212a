/*
 * Subscribes to the world's profile in Awake and draws the current balance once in Start, so the
 * label is right before the first change is emitted.
 */
#include "game/profile/User.h"

#include "engine/core/TypeOf.h"
#include "game/common/BigNumber.h"
#include "game/profile/UserModel.h"

namespace game {

ENGINE_DEFINE_COMPONENT(User)

void User::Awake() {
  UserModel::Instance(gameObject().world()).OnGoldChange.Connect(this, [this](int gold) {
    OnChangeGold(gold);
  });
}

void User::Start() { OnChangeGold(UserModel::Instance(gameObject().world()).Gold()); }

void User::OnChangeGold(int gold) {
  if (engine::Text* label = goldText.get()) label->text = BigNumber(gold, 0, 1000).ToString();
}

}  // namespace game
