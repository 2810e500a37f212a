/*
 * Moves fur units between a tape and the runner as the runner rolls past evenly spaced points.
 * Start prepares the pieces and switches the component off; the runner's roll switches it on, and
 * Update then passes units until furCount reaches 0 and it switches itself off again.
 */
#include "game/runner/Tape.h"

#include "engine/core/TypeOf.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "game/level/FurLook.h"
#include "game/runner/Player.h"

namespace game {

ENGINE_DEFINE_COMPONENT(Tape)

float Tape::TransferPoint(int tapeFurPer, int remaining) {
  // Spread the units evenly from -3.7 to 2.2 along the tape (one unit alone moves at 2.2).
  if (tapeFurPer <= 1) return 2.2f;
  // With 5 units the spacing is 1.475: remaining 5 gives -3.7, 3 gives -0.75 and 1 gives 2.2.
  return -5.9f / static_cast<float>(tapeFurPer - 1) * static_cast<float>(remaining - 1) + 2.2f;
}

void Tape::Start() {
  if (furParentTf) {
    auto filters = furParentTf->gameObject().GetComponentsInChildren<engine::MeshFilter>(true);
    if (!filters.empty()) {
      std::shared_ptr<engine::Mesh> mesh = filters.front()->sharedMesh();
      for (engine::MeshFilter* f : filters) f->SetSharedMesh(mesh);
    }
    if (std::shared_ptr<engine::Material> fur = FurLook::Of(gameObject().world()).GetFurMaterial()) {
      for (auto* r : furParentTf->gameObject().GetComponentsInChildren<engine::Renderer>(true))
        r->SetSharedMaterial(fur);
    }
    // A pulling tape starts clean; the runner's fur sticks to it as it rolls through.
    if (type == TapeType::RemoveFur) {
      for (engine::Transform* piece : furParentTf->children()) piece->gameObject().SetActive(false);
    }
  }
  SetEnabled(false);
}

void Tape::Update() {
  Player* runner = Player::ins(gameObject().world());
  if (!runner || !furParentTf) return;
  if (furCount == -1) furCount = runner->tapeFurPer;
  const float z = furParentTf->InverseTransformPoint(runner->transform().position()).z;
  // Read before the transfer below, so pieces passed in the frame that takes the last fur still
  // appear.
  const bool hasFur = runner->furManager && runner->furManager->GetFurPer() > 0;
  UpdatePieces(z, hasFur);
  // At most one unit moves per frame; if the runner passes several points at once, the rest follow
  // in later frames.
  if (furCount > 0 && z > TransferPoint(runner->tapeFurPer, furCount)) {
    if (type == TapeType::RemoveFur) {
      if (runner->furManager) runner->furManager->RemoveFur(1 / runner->furPerBase, false, false);
      runner->ShowTips(-1);
    } else {
      runner->AddFur(1, true);
      runner->ShowTips(1);
    }
    --furCount;
    if (furCount == 0) SetEnabled(false);
  }
}

void Tape::UpdatePieces(float z, bool runnerHasFur) {
  if (type == TapeType::RemoveFur && !runnerHasFur) return;
  for (engine::Transform* piece : furParentTf->children()) {
    // Both values are in the parent's space, so this picks the pieces the runner has already
    // passed.
    if (piece->localPosition().z < z) piece->gameObject().SetActive(type == TapeType::RemoveFur);
  }
}

}  // namespace game
