#pragma once
// A tape across the track: rolling through it either pulls fur off the runner (the fur then sticks to
// the tape) or hands the fur lying on it over to the runner, one unit at each transfer point.
#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace game {

class Tape : public engine::Component {
  ENGINE_COMPONENT(Tape, engine::Component)
 public:
  enum class TapeType { AddFur = 0, RemoveFur = 1 };

  TapeType type = TapeType::RemoveFur;
  /// Units still to move; -1 until the runner's roll starts it.
  int furCount = -1;
  /// Parent of the fur pieces lying on the tape; its local z runs along the tape.
  engine::Ref<engine::Transform> furParentTf;
  /// Where the runner starts rolling.
  engine::Ref<engine::Transform> startRollPosTf;

  void Start() override;
  void Update() override;

  /// Switches the per-frame transfer on or off (the runner's roll switches it on).
  void SetTransferOn(bool on) { SetEnabled(on); }
  /// The local z along the tape past which unit number `remaining` (counting down) moves.
  static float TransferPoint(int tapeFurPer, int remaining);

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("type", &Tape::type);
    f.Add("furCount", &Tape::furCount);
    f.Add("furParentTf", &Tape::furParentTf);
    f.Add("startRollPosTf", &Tape::startRollPosTf);
  }

 private:
  void UpdatePieces(float z, bool runnerHasFur);
};

}  // namespace game
