#pragma once
// What every track tool does to the runner: find it from a contact, take fur units off and credit
// them to the score, the scripted stop (boarding with the touch shield) and the run that follows.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Tweens.h"
#include "game/runner/Player.h"

namespace engine {
class Collider;
}

namespace game::tools {

/// One error line: the tool `component` lacks `what` and does nothing.
void ReportInert(const engine::Component& component, const std::string& what);
/// The runner behind `other` when the collider is tagged "Player" and its run goes on, else null.
Player* RunnerOf(engine::Collider* other);
/// Whether the runner has a fur component with any fur shown.
bool HasFur(const Player& player);
/// Units of `per` fur fraction, rounded up (a single cut piece still counts as one unit).
int UnitsUp(const Player& player, float per);
/// Takes `units` whole fur units off the body (not random, no effect) and credits them to the score.
void RemoveUnits(Player& player, int units);
/// Credits `units` removed units to the score (positive = fur removed) and shows the tip.
void CreditUnits(Player& player, int units);
/// Plays `sound` in the runner's voice.
void PlaySexSound(Player& player, RunnerSound sound);
/// Fires `trigger` on the runner's animator.
void RunnerTrigger(Player& player, const std::string& trigger);
/// Whether the run has ended for the runner (dead or won): a tool's pending step must not revive it.
bool IsOver(const Player& player);
/// Stops the runner for a scripted scene: `Boarding`, no velocity, touch shield on.
void BeginBoarding(Player& player);
/// Ends a scripted scene: shield off, body dynamic again, `Running` and the "run" trigger (the state
/// stays when the run has ended meanwhile).
void EndBoarding(Player& player);
/// Where the runner stands under `from`: the "Ground" hit of a ray along `down` (2 long), or `from`'s
/// x and z at the runner's height when nothing is hit.
engine::Vec3 GroundTarget(const Player& player, const engine::Vec3& from, const engine::Vec3& down);
/// The start of a tool's scripted scene: the runner boards and, kinematic, walks at its own speed to the
/// ground under `from` (below the tool's up). Returns the tool's new sequence (it dies with the tool),
/// with the walk appended.
engine::Sequence WalkOnto(Player& player, engine::Component& tool, const engine::Vec3& from);

}  // namespace game::tools
