/*
 * Turns one strand into a stump and a short-lived flying copy. A trigger contact with the blade
 * leads to Cut, which stops the strand's collisions and sway, swaps its look, launches the tip
 * through LaunchTip and reports one strand to the scene's RunSceneTips, if there is one. Start has
 * to look up the collider and the animator first, or Cut has nothing to switch off.
 */
#include "game/runner/tools/Hair.h"

#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/TypeOf.h"
#include "engine/physics/Rigidbody.h"
#include "game/level/FindSeam.h"
#include "game/runner/tools/RunSceneSeams.h"

namespace game {

ENGINE_DEFINE_COMPONENT(Hair)

void Hair::Start() {
  capsuleCollider = GetComponent<engine::CapsuleCollider>();
  animator = GetComponent<engine::Animator>();
  // Strands side by side must not sway in step.
  if (animator) animator->SetFloat("random", engine::Random::Range(0.1f, 0.9f));
}

void Hair::OnTriggerEnter(engine::Collider* other) {
  if (other && other->gameObject().CompareTag("Razor")) Cut();
}

void Hair::Cut() {
  // The flag is set before anything else, so a further contact or call neither launches a second
  // tip nor credits the strand twice.
  if (cut_) return;
  cut_ = true;
  if (capsuleCollider) capsuleCollider->SetEnabled(false);
  if (animator) animator->SetEnabled(false);
  if (effect) {
    effect->gameObject().SetActive(true);
    effect->Play();
  }
  if (changeMesh && material) changeMesh->SetSharedMaterial(material.shared());
  gameObject().SetLayer(engine::Layers::NameToLayer("NoCollison"));
  LaunchTip();
  if (auto* scene = FindSeam<RunSceneTips>(gameObject().world())) scene->ShowTips(1);
  if (topHair) topHair->gameObject().SetActive(false);
}

void Hair::LaunchTip() {
  engine::World& world = gameObject().world();
  const std::string tipName = topHair ? topHair->gameObject().name() : std::string();
  // The whole strand is copied under the same parent and then reduced to the child named like
  // topHair; only direct children are compared.
  engine::GameObject* copy = world.Instantiate(gameObject(), transform().parent());
  copy->transform().SetLocalPosition(transform().localPosition());
  copy->SetLayer(engine::Layers::NameToLayer("NoCollison"));
  for (engine::Transform* child : copy->transform().children())
    child->gameObject().SetActive(child->gameObject().name() == tipName);
  // The flying tip is only a look: nothing of the strand's behaviour goes with it.
  for (engine::Component* c :
       std::vector<engine::Component*>{copy->GetComponent<engine::CapsuleCollider>(),
                                       copy->GetComponent<engine::Animator>(), copy->GetComponent<Hair>()})
    if (c) world.Destroy(c);
  auto* body = copy->AddComponent<engine::Rigidbody>();
  // The push goes up and towards negative z, with a random spread so that neighbouring tips do not
  // fly alike.
  body->AddForce({0, engine::Random::Range(4.5f, 6.5f), engine::Random::Range(-2.5f, -1.5f)},
                 engine::ForceMode::Impulse);
  body->AddTorque({engine::Random::Range(8.0f, 11.0f), 0, engine::Random::Range(-3.0f, 5.5f)},
                  engine::ForceMode::Impulse);
  world.Destroy(copy, 0.8f);
}

}  // namespace game
