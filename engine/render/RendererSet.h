#pragma once
// The enabled renderers of one world, owned by its render system. Each renderer remembers its slot,
// so switching thousands of fur strands on and off costs the same per strand however many there are.
#include <cstddef>
#include <vector>

namespace engine {

class Renderer;

class RendererSet {
 public:
  RendererSet() = default;
  ~RendererSet();
  RendererSet(const RendererSet&) = delete;
  RendererSet& operator=(const RendererSet&) = delete;

  /// Adds `r` (nothing when it is already in this set; it leaves any other set first).
  void Add(Renderer& r);
  /// Removes `r` when it is in this set, moving the last one into its slot.
  void Remove(Renderer& r);
  bool Contains(const Renderer& r) const;
  /// In no particular order, but the same for the same sequence of adds and removes.
  const std::vector<Renderer*>& all() const { return items_; }

 private:
  std::vector<Renderer*> items_;
};

}  // namespace engine
