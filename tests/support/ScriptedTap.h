#pragma once
// A tap as a player makes it, through the world's finger input: down at a screen point on the next
// frame, up two frames later.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "tests/support/TestWorld.h"

namespace testing_support {

/// Queues the tap and steps the four frames it takes.
inline void ScriptedTap(TestWorld& world, float x, float y) {
  const int frame = world->time().frameCount;
  const std::string at = " " + std::to_string(x) + " " + std::to_string(y) + "\n";
  const std::string script =
      "f" + std::to_string(frame + 1) + " down 0" + at + "f" + std::to_string(frame + 3) + " up 0" + at;
  auto parsed = engine::ScriptedInput::Parse(script, "tap");
  ASSERT_TRUE(parsed.ok()) << parsed.error();
  engine::InputSystem::Of(world.world())
      ->AddSource(std::make_unique<engine::ScriptedInput>(std::move(*parsed)));
  world.Step(4);
}

}  // namespace testing_support
