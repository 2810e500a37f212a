/*
 * Moves a finale character along the track and swaps fur with the runner on contact. Start picks
 * the sex and model first, because the animator and fur manager that the later steps use come from
 * that model, and then chooses a circle, a patrol or standing still. The circle is driven by
 * Update through an unseen marker, the patrol by a looping tween sequence. Touching the runner
 * stops either movement and switches the collider off, so the trade happens once.
 */
#include "game/results/Npc.h"

#include "engine/core/Time.h"
#include "engine/core/TypeOf.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/level/GameController.h"
#include "game/profile/UserModel.h"
#include "game/runner/ActorFurManager.h"
#include "game/runner/Player.h"

namespace game {

ENGINE_DEFINE_COMPONENT(Npc)

bool Npc::SexForSelectedSkin() {
  // Without a controller, or with a skin id outside the table, the answer is false, which selects
  // the female model.
  GameController* c = GameController::ins();
  int id = UserModel::Instance().SelectSkinId();
  if (!c || id < 0 || id >= static_cast<int>(c->skinInfoCfgs.size())) return false;
  return !c->skinInfoCfgs[static_cast<std::size_t>(id)].isMan;
}

void Npc::Start() {
  m_modleTf.reset();
  m_collider = GetComponent<engine::Collider>();
  // Forced, because isMan starts out true and a plain call for a male would return before any
  // model was shown.
  SetSex(SexForSelectedSkin(), true);
  if (aroundTf) {
    center = aroundTf->position();
    // Replaces the configured distance with the real gap to the centre, so the NPC circles from
    // where it was placed.
    distance = glm::length(transform().position() - center);
    // The marker is a sibling of the NPC rather than a child, so moving the NPC to it each frame
    // does not push it along as well.
    engine::GameObject* marker = gameObject().world().CreateGameObject("AroundTf", transform().parent());
    marker->transform().SetPosition(transform().position());
    tempAroundTf = &marker->transform();
    // Needed even though SetSex can fire "run": that call came before the radius was known and
    // skips the trigger while distance is 0.
    FireTrigger("run");
  } else if (distance > 0) {
    StartPatrol();
    FireTrigger("run");
  }
  if (isRemoveFur && m_actorFurManager) {
    m_actorFurManager->initFurCountRandomMin = 0;
    m_actorFurManager->initFurCountRandomMax = 0;
  }
}

// One loop is out, half turn, back, half turn. With a distance of 10 and a speed of 5 each leg
// takes 2 s, so a loop lasts 4.4 s. The turns add 180 degrees each on the node, so a loop ends
// facing the way it began, and the NPC's own forward axis stays as it was. Without a node the
// turns are left out.
void Npc::StartPatrol() {
  engine::Transform& t = transform();
  engine::Vec3 from = t.position();
  engine::Vec3 to = from + distance * t.forward();
  float leg = speed > 0 ? distance / speed : 0;
  engine::Ref<engine::Transform> node = nodeTf;
  auto halfTurn = [node]() {
    return engine::tween::LocalRotate(*node, {0, 180, 0}, 0.2f, engine::RotateMode::LocalAxisAdd);
  };
  m_sequence = engine::tween::NewSequence(this);
  m_sequence.Append(engine::tween::Move(t, to, leg).SetEase(engine::Ease::Linear));
  if (node) m_sequence.Append(halfTurn());
  m_sequence.Append(engine::tween::Move(t, from, leg).SetEase(engine::Ease::Linear));
  if (node) m_sequence.Append(halfTurn());
  m_sequence.SetLoops(-1);
}

void Npc::Update() {
  if (!tempAroundTf || distance <= 0) return;
  // Walking speed over radius gives radians per second, and 57.29578 turns them into degrees:
  // speed 5 on a radius of 5 is about 57.3 degrees a second. The check above keeps a zero radius
  // out of the division.
  float degrees = engine::Time::deltaTime() * (speed / distance) * 57.29578f;
  tempAroundTf->RotateAround(center, engine::math::kUp, degrees);
  engine::Vec3 toCenter = center - tempAroundTf->position();
  // The walking tangent: the way to the centre turned a quarter to the left.
  engine::Vec3 tangent = engine::math::AngleAxis(-90, engine::math::kUp) * toCenter;
  // A tangent shorter than about 0.0001 cannot be normalised reliably, so the NPC then keeps its
  // facing.
  if (glm::dot(tangent, tangent) > 1e-8f) transform().SetForward(glm::normalize(tangent));
  transform().SetPosition(tempAroundTf->position());
}

void Npc::SetSex(bool isManValue, bool isForce) {
  if (isManValue == isMan && !isForce) return;
  isMan = isManValue;
  if (m_modleTf) m_modleTf->gameObject().SetActive(false);
  const char* name = isMan ? "nan" : "nv";
  // Models are looked up by the names MakeModel gives them, so the two places must agree.
  engine::Transform* model = nodeTf ? nodeTf->Find(name) : nullptr;
  if (!model) model = MakeModel(isMan);
  if (!model) return;
  m_modleTf = model;
  model->gameObject().SetActive(true);
  m_animator = model->gameObject().GetComponentInChildren<engine::Animator>(true);
  m_actorFurManager = model->gameObject().GetComponentInChildren<ActorFurManager>(true);
  if (distance > 0) FireTrigger("run");
}

engine::Transform* Npc::MakeModel(bool male) {
  const engine::Ref<engine::GameObject>& tmpl = male ? maleModel : femaleModel;
  if (!tmpl) {
    engine::Log::Error("Npc '" + gameObject().name() + "': no " + (male ? "male" : "female") +
                       " model template");
    return nullptr;
  }
  engine::World& world = gameObject().world();
  // Taken from the template because the copy is renamed to "nan" or "nv" below, while the fur
  // layout goes by the template's name.
  std::string modelName = tmpl->name();
  engine::GameObject* made = world.Instantiate(*tmpl, &transform(), [&modelName](engine::GameObject& copy) {
    if (auto* fur = copy.GetComponent<ActorFurManager>()) fur->layoutModel = modelName;
  });
  if (!made) return nullptr;
  made->SetName(male ? "nan" : "nv");
  engine::Transform& m = made->transform();
  if (!nodeTf) {
    // The pivot is created under the first model at zero offset, so it starts exactly on the model
    // before it moves up to the NPC. Later models are placed at zero below it and so stand on the
    // same spot.
    engine::GameObject* node = world.CreateGameObject("node", &m);
    node->transform().SetLocalPosition(engine::Vec3(0));
    node->transform().SetLocalRotation(engine::math::Identity());
    node->transform().SetParent(&transform(), true);
    nodeTf = &node->transform();
    m.SetParent(nodeTf.get(), true);
  } else {
    m.SetParent(nodeTf.get(), false);
    m.SetLocalPosition(engine::Vec3(0));
    m.SetLocalRotation(engine::math::Identity());
  }
  return &m;
}

void Npc::FireTrigger(const char* trigger) {
  if (m_animator) m_animator->SetTrigger(trigger);
}

void Npc::OnTriggerEnter(engine::Collider* other) {
  if (!other || !other->gameObject().CompareTag("Player")) return;
  Player* player = other->gameObject().GetComponentInParent<Player>();
  if (!player) player = Player::ins(gameObject().world());
  if (!player) return;
  if (tempAroundTf) {
    gameObject().world().Destroy(&tempAroundTf->gameObject());
    // Clearing the reference is what makes Update return early and ends the circle.
    tempAroundTf.reset();
  }
  if (m_collider) m_collider->SetEnabled(false);
  FireTrigger("behit");
  m_sequence.Kill(false);
  if (m_modleTf) engine::tween::LookAt(*m_modleTf, player->transform().position(), 0.2f);
  player->SetState(Actor::State::Behit);
  // The same amount serves both directions. A taker removes it as a share of furPerBase, for
  // example 20 of 100 is 0.2, with the cast keeping the division from being cut to a whole number.
  int n = player->npcFurPer;
  if (isRemoveFur) {
    if (player->furManager)
      player->furManager->RemoveFur(static_cast<float>(n) / player->furPerBase, false, true);
    player->ShowTips(-n);
    player->PlaySound(RunnerSound::Blip);
    if (m_actorFurManager) m_actorFurManager->AddFur(1.0f, true);
    player->PlayParticleEffect(0);
  } else {
    player->AddFur(n, true);
    player->ShowTips(n);
    player->PlaySexSound(RunnerSound::FurGrown);
    if (m_actorFurManager) m_actorFurManager->RemoveFur(1.0f, false, true);
    player->PlayParticleEffect(1);
  }
}

// The patrol loops without end, so it has to be stopped here.
void Npc::OnDestroy() { m_sequence.Kill(false); }

}  // namespace game
