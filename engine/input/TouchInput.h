#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/input/InputSource.h"

namespace engine {

/// Touches of a touch screen as fingers. The platform names each touch by its own id (any number, reused
/// freely once lifted); each touch takes the lowest free finger number while it lasts. Touches past the
/// tenth at once are ignored until they lift. The window feeds it events in screen pixels (origin lower
/// left); FingerInput polls it.
class TouchInput : public InputSource {
 public:
  void Down(std::int64_t id, Vec2 position);
  /// Moves of a touch that is not down (an ignored eleventh one) are dropped.
  void Moved(std::int64_t id, Vec2 position);
  /// A lift, or a touch the platform cancelled (a system gesture took it): the finger lifts where it is.
  void Up(std::int64_t id, Vec2 position);
  /// The screen lost every touch (focus lost): each held finger lifts where it was last.
  void CancelAll();
  int held() const;

  void Poll(int frame, double unscaledTime, std::vector<RawTouch>& out) override;

 private:
  struct Slot {
    bool used = false;
    std::int64_t id = 0;
    Vec2 last{0.0f};
  };
  int Find(std::int64_t id) const;

  std::array<Slot, kMaxFingers> slots_{};
  std::vector<RawTouch> pending_;
};

}  // namespace engine
