#pragma once
// A stand-in for the runner: starts on the first touch outside the UI, runs straight ahead and wins
// once it has run `finishDistance`; tests can also make it die. It records what the level flow asks
// of it.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/level/LevelSeams.h"

namespace leveltest {

class StandInRunner : public engine::Component, public game::LevelRunner {
  ENGINE_COMPONENT(StandInRunner, engine::Component)

 public:
  enum class State { None, Running, Idle, Dead, Win };
  State state = State::None;
  float speed = 10;
  float finishDistance = 1e9f;
  float run = 0;
  float furPer = 0.2f;
  int reinits = 0;
  int moveOperateType = 0;
  std::vector<std::string> skins;
  std::vector<int> sounds;

  void Die() { state = State::Dead; }
  void Win() { state = State::Win; }

  engine::Transform& RunnerTransform() override { return transform(); }
  bool IsWin() const override { return state == State::Win; }
  bool IsDead() const override { return state == State::Dead; }
  void ReInit() override {
    ++reinits;
    state = State::None;
    run = 0;
  }
  void SetCamera(engine::Camera*, engine::VirtualCamera*) override {}
  void SetSkin(const Table::SkinInfoCfg& skin) override { skins.push_back(skin.model); }
  void UpdateFurMaterial() override {}
  float GetFurPer() const override { return furPer; }
  void PlaySound(game::RunnerSound sound) override { sounds.push_back(game::SoundIndex(sound)); }
  void SetMoveOperateType(int type) override { moveOperateType = type; }
  void SetFriction(bool) override {}
  void StandIdle() override { state = State::Idle; }

  void Awake() override;
  void Update() override;
};

}  // namespace leveltest
