/*
 * Splits the box in two along the blade's plane when an attacking runner's blade touches it.
 * Triggers and collisions both end in Touch, where a shield contact puts the runner into the
 * attack and a slice contact cuts only during one. Cut slices the mesh in local space, and
 * MakeHalf builds each piece from the box's own transform and materials before the box is
 * destroyed.
 */
#include "game/runner/track/Box.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeOf.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshSlicer.h"
#include "engine/render/Renderer.h"
#include "game/runner/Player.h"

namespace game {

ENGINE_DEFINE_COMPONENT(Box)

bool Box::IsCuttable() const {
  auto* filter = GetComponent<engine::MeshFilter>();
  return filter && filter->drawnMesh() && !filter->drawnMesh()->indices.empty() &&
         GetComponent<engine::MeshRenderer>();
}

void Box::Start() {
  if (!IsCuttable()) ReportNoMesh();
}

void Box::ReportNoMesh() {
  if (reported_) return;
  reported_ = true;
  engine::Log::Error(
      "Box '" + engine::ObjectPath(gameObject()) +
      "': no mesh to cut (it needs a MeshFilter with a mesh and a MeshRenderer); it stays whole");
}

void Box::OnTriggerEnter(engine::Collider* other) {
  if (other) Touch(*other);
}

void Box::OnCollisionEnter(const engine::Collision& collision) {
  if (collision.collider) Touch(*collision.collider);
}

void Box::Touch(engine::Collider& other) {
  const engine::GameObject& go = other.gameObject();
  Player* runner = go.GetComponentInParent<Player>();
  if (go.CompareTag("PlayerShield")) {
    // A shield collider need not sit under the runner; the world's player is used then.
    if (!runner) runner = Player::ins(gameObject().world());
    if (runner && runner->m_state != Actor::State::Dead)
      runner->SetUpperBodyState(Actor::UpperBodyState::Attack);
  } else if (go.CompareTag("Slice") && runner && runner->upperBodyState == Actor::UpperBodyState::Attack) {
    Cut(other.transform().position(), other.transform().right());
  }
}

bool Box::Cut(const engine::Vec3& point, const engine::Vec3& normal) {
  // Several contacts can arrive before the destroyed box is gone, and each piece must be made
  // once.
  if (cut_ || isDestroying() || gameObject().isDestroying()) return false;
  if (!IsCuttable()) {
    ReportNoMesh();
    return false;
  }
  // The plane in the box's own space; a normal goes by the transposed matrix under any scale.
  const engine::Mat4& toWorld = transform().localToWorldMatrix();
  engine::Vec3 localPoint = transform().InverseTransformPoint(point);
  // For a box scaled by 2 along x, the world normal (1, 1, 0) becomes (2, 1, 0) here; the inverse
  // matrix would tilt it the other way, to (0.5, 1, 0).
  engine::Vec3 localNormal = glm::transpose(glm::mat3(toWorld)) * normal;
  engine::MeshSlice slice =
      engine::SliceMesh(*GetComponent<engine::MeshFilter>()->drawnMesh(), localPoint, localNormal);
  // A plane that misses the mesh leaves cut_ unset, so a later contact can still cut.
  if (!slice.cut()) return false;
  cut_ = true;
  engine::Vec3 push = engine::math::Normalize(normal) * kCutImpulse;
  MakeHalf(slice.upper, "_upper", push);
  MakeHalf(slice.lower, "_lower", -push);
  // Destroyed last, because MakeHalf still reads the box's name, layer, pose and materials.
  gameObject().world().Destroy(&gameObject());
  return true;
}

void Box::MakeHalf(std::shared_ptr<engine::Mesh> mesh, const std::string& suffix,
                   const engine::Vec3& impulse) {
  engine::Transform& tf = transform();
  engine::GameObject* half = gameObject().world().CreateGameObject(gameObject().name() + suffix, tf.parent());
  half->SetLayer(gameObject().layer());
  // Same parent and same local pose, so the halves appear exactly where the box stood.
  half->transform().SetLocalPositionAndRotation(tf.localPosition(), tf.localRotation());
  half->transform().SetLocalScale(tf.localScale());
  // The box's own slots for its faces, its first material for the cut (the last sub-mesh).
  const auto& slots = GetComponent<engine::MeshRenderer>()->sharedMaterials();
  std::vector<std::shared_ptr<engine::Material>> mats;
  // With 3 sub-meshes and slots A and B, the faces take A and B and the cut takes A. With slot A
  // alone, the index is clamped and all three take A.
  int faces = mesh->subMeshCount() - 1;
  for (int i = 0; i < faces; ++i) {
    if (!slots.empty())
      mats.push_back(slots[std::min<std::size_t>(static_cast<std::size_t>(i), slots.size() - 1)].shared());
  }
  if (!slots.empty()) mats.push_back(slots.front().shared());
  // The points must be read before the mesh is moved into the filter below.
  auto points = engine::DistinctPositions(*mesh);
  half->AddComponent<engine::MeshFilter>([&](engine::MeshFilter& f) { f.SetSharedMesh(std::move(mesh)); });
  half->AddComponent<engine::MeshRenderer>(
      [&](engine::MeshRenderer& r) { r.SetSharedMaterials(std::move(mats)); });
  half->AddComponent<engine::Rigidbody>();
  half->AddComponent<engine::MeshCollider>([&](engine::MeshCollider& c) {
    c.convex = true;
    c.points = std::move(points);
  });
  // Both halves get an equal push in opposite directions along the cut normal, which drives them
  // apart.
  half->GetComponent<engine::Rigidbody>()->AddForce(impulse, engine::ForceMode::Impulse);
}

}  // namespace game
